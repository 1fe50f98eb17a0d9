#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

/// Identifies one subscription to an SdkEvent; 0 is never handed out.
using SdkSubscriptionId = std::uint64_t;

/// A multicast event that may be raised on any thread while other threads subscribe and unsubscribe: the ad
/// mediation delivers its callbacks on its own threads. Handlers run on the raising thread, outside the lock,
/// in subscription order. A handler removed while a raise is under way on another thread may still get that
/// one call; it never gets a call from a raise that starts after unsubscribe returned.
template <typename... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds `handler`; keep the id to remove it again. Safe from any thread.
    SdkSubscriptionId subscribe(Handler handler) {
        std::lock_guard lock(mutex);
        const SdkSubscriptionId id = ++lastId;
        auto next = std::make_shared<List>(*handlers);
        next->push_back(std::make_shared<const Entry>(Entry{id, std::move(handler)}));
        handlers = std::move(next);
        return id;
    }
    /// Removes a subscription; unknown ids are ignored. Safe from any thread.
    void unsubscribe(SdkSubscriptionId id) {
        std::lock_guard lock(mutex);
        auto next = std::make_shared<List>(*handlers);
        std::erase_if(*next, [id](const auto& e) { return e->id == id; });
        handlers = std::move(next);
    }
    /// Calls every subscriber with `args` on the calling thread.
    void raise(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(mutex);
            snapshot = handlers;
        }
        for (const auto& entry : *snapshot) entry->handler(args...);
    }
    /// Number of live subscriptions.
    std::size_t size() const {
        std::lock_guard lock(mutex);
        return handlers->size();
    }
    /// Removes every subscription (tests and shutdown).
    void clear() {
        std::lock_guard lock(mutex);
        handlers = std::make_shared<List>();
    }

private:
    struct Entry {
        SdkSubscriptionId id;
        Handler handler;
    };
    using List = std::vector<std::shared_ptr<const Entry>>;

    mutable std::mutex mutex;
    // Copy-on-write: a raise walks an immutable snapshot, so handlers may run without holding the lock.
    std::shared_ptr<const List> handlers = std::make_shared<List>();
    SdkSubscriptionId lastId = 0;
};
