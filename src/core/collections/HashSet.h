#pragma once

#include "core/collections/OrderedHashTable.h"

#include <functional>

namespace Core {

// A hash set with the enumeration order of Dictionary: insertion order, except that an item
// added after removals takes the place of the most recently removed item.
template <class T, class Hash = std::hash<T>, class KeyEqual = std::equal_to<T>>
class HashSet {
    struct KeyOf {
        const T& operator()(const T& item) const { return item; }
    };
    using Table = Detail::OrderedHashTable<T, T, KeyOf, Hash, KeyEqual>;

public:
    using value_type = T;
    using const_iterator = typename Table::template Iterator<true>;
    using iterator = const_iterator;

    HashSet() = default;
    explicit HashSet(int capacity) { _table.Reserve(capacity > 0 ? static_cast<std::size_t>(capacity) : 0); }

    int Count() const { return static_cast<int>(_table.Count()); }
    bool IsEmpty() const { return _table.Count() == 0; }

    // Returns whether the item was absent.
    bool Add(const T& item) { return _table.Insert(item, item).second; }
    bool Remove(const T& item) { return _table.Erase(item); }
    bool Contains(const T& item) const { return _table.Find(item) != nullptr; }
    void Clear() { _table.Clear(); }

    const_iterator begin() const { return _table.begin(); }
    const_iterator end() const { return _table.end(); }

private:
    Table _table;
};

} // namespace Core
