#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one subscription to an Event; 0 is never handed out.
using SubscriptionId = std::uint64_t;

/// A multicast notification. Subscribers are called in subscription order.
/// Subscribing or unsubscribing while the event is being raised is safe: a
/// subscriber removed meanwhile is not called any more, one added meanwhile is
/// first called by the next raise.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds `handler`; keep the id to remove it again.
    SubscriptionId subscribe(Handler handler) {
        const SubscriptionId id = ++lastId;
        handlers.push_back(std::make_unique<Entry>(Entry{id, std::move(handler)}));
        return id;
    }
    /// Removes a subscription; unknown ids are ignored.
    void unsubscribe(SubscriptionId id) {
        for (auto& entry : handlers)
            if (entry->id == id) {
                entry->id = 0;
                removedWhileRaising = raising > 0;
            }
        if (raising == 0) std::erase_if(handlers, [](const auto& e) { return e->id == 0; });
    }
    /// Calls every subscriber with `args`; with none, nothing happens.
    void raise(Args... args) {
        ++raising;
        const std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count; ++i)
            // Entries are heap-held and only freed after the outermost raise,
            // so a handler that unsubscribes itself keeps running safely.
            if (Entry& entry = *handlers[i]; entry.id != 0) entry.handler(args...);
        if (--raising == 0 && removedWhileRaising) {
            removedWhileRaising = false;
            std::erase_if(handlers, [](const auto& e) { return e->id == 0; });
        }
    }
    /// Number of live subscriptions.
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& e : handlers) n += e->id != 0;
        return n;
    }
    /// Removes every subscription.
    void clear() {
        for (auto& e : handlers) e->id = 0;
        if (raising == 0) handlers.clear();
        else removedWhileRaising = true;
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
    };
    std::vector<std::unique_ptr<Entry>> handlers;
    SubscriptionId lastId = 0;
    int raising = 0;
    bool removedWhileRaising = false;
};

}  // namespace engine
