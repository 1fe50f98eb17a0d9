#pragma once

#include "engine/async/Background.h"

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <utility>

namespace engine {

/// Content made once per run (procedural pictures, meshes) that need not be made on the critical path of
/// start-up: start() begins making it on a worker thread, get() waits for it (or, if it was never started,
/// makes it on the calling thread). The maker must touch no engine state but its own result: no scene, no
/// UI atlas, no GL, no engine::Random. start() and get() belong to the main thread.
template <typename T>
class Prepared {
public:
    explicit Prepared(std::function<T()> make) : maker(std::move(make)) {}
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared() {
        // A deferred maker that nobody waited for is dropped unrun.
        if (pending.valid() && pending.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            pending.wait();
    }

    /// Begins making the value on a worker thread, unless it is made or being made.
    void start() {
        if (value || pending.valid()) return;
        pending = startInBackground(maker);
    }
    /// Whether start() or get() ran.
    bool started() const { return value || pending.valid(); }
    /// The value, once made: waits for the worker, or makes it here when start() was never called.
    const T& get() {
        if (!value) value.emplace(pending.valid() ? pending.get() : maker());
        return *value;
    }

private:
    std::function<T()> maker;
    std::future<T> pending;
    std::optional<T> value;
};

}  // namespace engine
