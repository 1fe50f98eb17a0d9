#pragma once

#include <functional>

/// Hands work from the SDK's threads to the main thread.
class MainThreadExecutor {
public:
    /// Runs `work` on the main thread at the start of a later frame, also when called on the main thread
    /// (callers rely on never being re-entered). Safe from any thread.
    static void Execute(std::function<void()> work);
};
