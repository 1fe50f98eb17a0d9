#pragma once

#include <utility>
#include <vector>

namespace Pelkin::Shop {

/// A map that iterates in insertion order. Lookups are linear: shops have a
/// handful of pages.
template <typename K, typename V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    /// The value under `key`, or null.
    V* find(const K& key) {
        for (Entry& e : entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* find(const K& key) const { return const_cast<OrderedMap*>(this)->find(key); }
    bool contains(const K& key) const { return find(key) != nullptr; }
    /// Adds `key` at the end (or replaces its value in place) and returns the value.
    V& insert(const K& key, V value) {
        if (V* existing = find(key)) return *existing = std::move(value);
        entries.emplace_back(key, std::move(value));
        return entries.back().second;
    }
    /// Keeps only the entries for which `keep(key, value)` holds, in order.
    template <typename Predicate>
    void retain(Predicate keep) {
        std::vector<Entry> kept;
        for (Entry& e : entries)
            if (keep(e.first, e.second)) kept.push_back(std::move(e));
        entries = std::move(kept);
    }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<Entry> entries;
};

}  // namespace Pelkin::Shop
