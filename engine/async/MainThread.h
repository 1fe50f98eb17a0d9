#pragma once

#include <functional>

namespace engine {

/// The one way into the main thread from other threads.
class MainThread {
public:
    /// Queues `work` to run on the main thread at the start of the next frame.
    /// Safe from any thread; work posted while the queue drains waits a frame.
    static void Post(std::function<void()> work);
    /// Runs everything posted so far; the frame loop calls it once per frame.
    static void drain();
    /// Whether the caller is on the main thread (the thread that first drained
    /// or called markCurrentThread).
    static bool isMainThread();
    /// Declares the calling thread the main thread; the application does it at start-up.
    static void markCurrentThread();
    /// Drops everything queued (shutdown and tests).
    static void clear();
};

}  // namespace engine
