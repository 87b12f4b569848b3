#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace Core::Detail {

// The storage behind Dictionary and HashSet: an array of entries in insertion order plus hash
// chains into it. A removed entry is put on a free list, and the next insertion takes the most
// recently freed entry, so enumeration order is insertion order except that an entry added after
// removals fills the hole of the last removal.
//
// Iterators hold the table and an index, so they stay usable while entries are added or removed
// during the enumeration (the entry under an iterator must not be removed while it is read).
template <class Item, class Key, class KeyOf, class Hash, class KeyEqual>
class OrderedHashTable {
public:
    template <bool Const>
    class Iterator {
    public:
        using Table = std::conditional_t<Const, const OrderedHashTable, OrderedHashTable>;
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const Item&, Item&>;
        using pointer = std::conditional_t<Const, const Item*, Item*>;

        Iterator() = default;
        Iterator(Table* table, std::size_t index) : _table(table), _index(index) { SkipFree(); }
        operator Iterator<true>() const { return Iterator<true>(_table, _index); }

        reference operator*() const { return *_table->_slots[_index].item; }
        pointer operator->() const { return &*_table->_slots[_index].item; }
        Iterator& operator++() {
            ++_index;
            SkipFree();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._index == b._index; }

    private:
        void SkipFree() {
            while (_table != nullptr && _index < _table->_slots.size() && !_table->_slots[_index].item) {
                ++_index;
            }
            if (_table == nullptr || _index >= _table->_slots.size()) {
                _index = End;
            }
        }

        Table* _table = nullptr;
        std::size_t _index = End;
    };

    static constexpr std::size_t End = static_cast<std::size_t>(-1);

    OrderedHashTable() = default;

    std::size_t Count() const { return _slots.size() - _freeCount; }

    void Reserve(std::size_t capacity) {
        _slots.reserve(capacity);
        if (capacity > _buckets.size()) {
            Rehash(capacity);
        }
    }

    Item* Find(const Key& key) {
        const std::int32_t i = IndexOf(key, Hash{}(key));
        return i < 0 ? nullptr : &*_slots[static_cast<std::size_t>(i)].item;
    }
    const Item* Find(const Key& key) const { return const_cast<OrderedHashTable*>(this)->Find(key); }

    // Inserts an item made from args when the key is absent; returns the item and whether it is new.
    template <class... Args>
    std::pair<Item*, bool> Insert(const Key& key, Args&&... args) {
        const std::size_t hash = Hash{}(key);
        const std::int32_t found = IndexOf(key, hash);
        if (found >= 0) {
            return {&*_slots[static_cast<std::size_t>(found)].item, false};
        }
        std::size_t index;
        if (_freeCount > 0) {
            index = static_cast<std::size_t>(_freeList);
            _freeList = _slots[index].next;
            --_freeCount;
        } else {
            if (_slots.size() >= _buckets.size()) {
                Rehash(_buckets.empty() ? 4 : _buckets.size() * 2);
            }
            index = _slots.size();
            _slots.emplace_back();
        }
        Slot& slot = _slots[index];
        slot.item.emplace(std::forward<Args>(args)...);
        slot.hash = hash;
        std::int32_t& head = _buckets[BucketOf(hash)];
        slot.next = head;
        head = static_cast<std::int32_t>(index);
        return {&*slot.item, true};
    }

    bool Erase(const Key& key) {
        const std::size_t hash = Hash{}(key);
        if (_buckets.empty()) {
            return false;
        }
        std::int32_t* link = &_buckets[BucketOf(hash)];
        while (*link >= 0) {
            const auto index = static_cast<std::size_t>(*link);
            Slot& slot = _slots[index];
            if (slot.hash == hash && KeyEqual{}(KeyOf{}(*slot.item), key)) {
                *link = slot.next;
                slot.item.reset();
                slot.next = _freeList;
                _freeList = static_cast<std::int32_t>(index);
                ++_freeCount;
                return true;
            }
            link = &slot.next;
        }
        return false;
    }

    void Clear() {
        _slots.clear();
        std::fill(_buckets.begin(), _buckets.end(), -1);
        _freeList = -1;
        _freeCount = 0;
    }

    Iterator<false> begin() { return Iterator<false>(this, 0); }
    Iterator<false> end() { return Iterator<false>(); }
    Iterator<true> begin() const { return Iterator<true>(this, 0); }
    Iterator<true> end() const { return Iterator<true>(); }

private:
    struct Slot {
        std::size_t hash = 0;
        // The next entry of the same hash chain, or the next free entry once removed.
        std::int32_t next = -1;
        std::optional<Item> item;
    };

    std::size_t BucketOf(std::size_t hash) const {
        // Fibonacci hashing spreads keys whose hashes differ only in high or aligned bits.
        const std::uint64_t mixed = static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed >> (64 - _bucketBits));
    }

    std::int32_t IndexOf(const Key& key, std::size_t hash) const {
        if (_buckets.empty()) {
            return -1;
        }
        for (std::int32_t i = _buckets[BucketOf(hash)]; i >= 0;
             i = _slots[static_cast<std::size_t>(i)].next) {
            const Slot& slot = _slots[static_cast<std::size_t>(i)];
            if (slot.hash == hash && KeyEqual{}(KeyOf{}(*slot.item), key)) {
                return i;
            }
        }
        return -1;
    }

    void Rehash(std::size_t minimum) {
        unsigned bits = 2;
        while ((std::size_t{1} << bits) < minimum) {
            ++bits;
        }
        _bucketBits = bits;
        _buckets.assign(std::size_t{1} << bits, -1);
        // Only live entries are chained; free entries keep their free-list links.
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            Slot& slot = _slots[i];
            if (slot.item) {
                std::int32_t& head = _buckets[BucketOf(slot.hash)];
                slot.next = head;
                head = static_cast<std::int32_t>(i);
            }
        }
    }

    std::vector<Slot> _slots;
    std::vector<std::int32_t> _buckets;
    unsigned _bucketBits = 0;
    std::int32_t _freeList = -1;
    std::size_t _freeCount = 0;
};

} // namespace Core::Detail
