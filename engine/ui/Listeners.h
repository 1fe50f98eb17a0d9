#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A list of callbacks with ids. Adding or removing inside a call is safe:
/// removed callbacks are skipped, added ones run from the next call on.
template <typename... Args>
class Listeners {
public:
    using Callback = std::function<void(Args...)>;

    /// Adds a callback; the id removes it again.
    int add(Callback callback) {
        entries.push_back({++lastId, std::move(callback)});
        return lastId;
    }
    void remove(int id) {
        for (auto& e : entries)
            if (e.id == id) e.callback = nullptr;
        if (depth == 0) compact();
    }
    void clear() {
        for (auto& e : entries) e.callback = nullptr;
        if (depth == 0) compact();
    }
    bool empty() const {
        for (const auto& e : entries)
            if (e.callback) return false;
        return true;
    }
    /// Calls every callback in the order they were added.
    void invoke(Args... args) {
        ++depth;
        const std::size_t n = entries.size();
        for (std::size_t i = 0; i < n; ++i)
            if (entries[i].callback) {
                auto copy = entries[i].callback;  // survives a remove inside the call
                copy(args...);
            }
        if (--depth == 0) compact();
    }

private:
    struct Entry {
        int id;
        Callback callback;
    };
    void compact() {
        std::erase_if(entries, [](const Entry& e) { return !e.callback; });
    }
    std::vector<Entry> entries;
    int lastId = 0;
    int depth = 0;
};

}  // namespace engine
