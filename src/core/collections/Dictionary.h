#pragma once

#include "core/collections/OrderedHashTable.h"

#include <functional>
#include <stdexcept>
#include <utility>

namespace Core {

// A hash map that enumerates in insertion order, except that an entry added after removals
// takes the place of the most recently removed entry. Use it wherever the order of a map can be
// observed ("the first entry", "in map order").
template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class Dictionary {
    struct KeyOf {
        const K& operator()(const std::pair<const K, V>& entry) const { return entry.first; }
    };
    using Table = Detail::OrderedHashTable<std::pair<const K, V>, K, KeyOf, Hash, KeyEqual>;

public:
    using value_type = std::pair<const K, V>;
    using iterator = typename Table::template Iterator<false>;
    using const_iterator = typename Table::template Iterator<true>;

    Dictionary() = default;
    explicit Dictionary(int capacity) {
        _table.Reserve(capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
    }

    int Count() const { return static_cast<int>(_table.Count()); }
    bool IsEmpty() const { return _table.Count() == 0; }

    bool ContainsKey(const K& key) const { return _table.Find(key) != nullptr; }

    // The value under the key, or null.
    V* TryGetValue(const K& key) {
        value_type* entry = _table.Find(key);
        return entry ? &entry->second : nullptr;
    }
    const V* TryGetValue(const K& key) const {
        const value_type* entry = _table.Find(key);
        return entry ? &entry->second : nullptr;
    }

    // The value under the key; a missing key throws std::out_of_range.
    V& At(const K& key) {
        if (V* value = TryGetValue(key)) {
            return *value;
        }
        throw std::out_of_range("Dictionary: key not found");
    }
    const V& At(const K& key) const { return const_cast<Dictionary*>(this)->At(key); }

    // The value under the key, inserted default-constructed when absent.
    V& operator[](const K& key) {
        return _table
            .Insert(key, std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple())
            .first->second;
    }

    // Enters or replaces the value; a replaced entry keeps its place in the order.
    void Set(const K& key, V value) {
        auto [entry, inserted] = _table.Insert(key, std::piecewise_construct, std::forward_as_tuple(key),
                                               std::forward_as_tuple(std::move(value)));
        if (!inserted) {
            entry->second = std::move(value);
        }
    }

    // Enters the value when the key is absent; returns whether it did.
    bool TryAdd(const K& key, V value) {
        return _table
            .Insert(key, std::piecewise_construct, std::forward_as_tuple(key),
                    std::forward_as_tuple(std::move(value)))
            .second;
    }

    // Enters the value; a key that is already present throws std::invalid_argument.
    void Add(const K& key, V value) {
        if (!TryAdd(key, std::move(value))) {
            throw std::invalid_argument("Dictionary: key already present");
        }
    }

    bool Remove(const K& key) { return _table.Erase(key); }
    void Clear() { _table.Clear(); }
    void Reserve(int capacity) { _table.Reserve(capacity > 0 ? static_cast<std::size_t>(capacity) : 0); }

    iterator begin() { return _table.begin(); }
    iterator end() { return _table.end(); }
    const_iterator begin() const { return _table.begin(); }
    const_iterator end() const { return _table.end(); }

private:
    Table _table;
};

} // namespace Core
