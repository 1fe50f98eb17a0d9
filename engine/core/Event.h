#pragma once

#include <cstdint>
#include <functional>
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
        handlers.push_back({id, std::move(handler)});
        return id;
    }
    /// Removes a subscription; unknown ids are ignored.
    void unsubscribe(SubscriptionId id) {
        for (Entry& entry : handlers)
            if (entry.id == id) {
                entry.id = 0;
                removedWhileRaising = raising > 0;
            }
        if (raising == 0) std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
    }
    /// Calls every subscriber with `args`; with none, nothing happens.
    void raise(Args... args) {
        ++raising;
        const std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count; ++i)
            if (handlers[i].id != 0) {
                // Copy: the handler may unsubscribe itself and the list may grow.
                Handler handler = handlers[i].handler;
                handler(args...);
            }
        if (--raising == 0 && removedWhileRaising) {
            removedWhileRaising = false;
            std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
        }
    }
    /// Number of live subscriptions.
    std::size_t size() const {
        std::size_t n = 0;
        for (const Entry& e : handlers) n += e.id != 0;
        return n;
    }
    /// Removes every subscription.
    void clear() {
        for (Entry& e : handlers) e.id = 0;
        if (raising == 0) handlers.clear();
        else removedWhileRaising = true;
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
    };
    std::vector<Entry> handlers;
    SubscriptionId lastId = 0;
    int raising = 0;
    bool removedWhileRaising = false;
};

}  // namespace engine
