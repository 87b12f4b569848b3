#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace Core {

// A first-in first-out queue in one ring buffer that keeps its capacity: taking from the front
// and adding at the back, as a pool does with its idle objects, allocates only when the queue
// holds more than it ever has (the buffer then doubles). Iterates from the front to the back.
template <class T>
class RingQueue {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const RingQueue* queue, std::size_t index) : _queue(queue), _index(index) {}
        reference operator*() const { return (*_queue)[_index]; }
        pointer operator->() const { return &(*_queue)[_index]; }
        const_iterator& operator++() {
            ++_index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++_index;
            return before;
        }
        bool operator==(const const_iterator& other) const { return _index == other._index; }

    private:
        const RingQueue* _queue = nullptr;
        std::size_t _index = 0;
    };

    bool empty() const { return _size == 0; }
    std::size_t size() const { return _size; }
    std::size_t capacity() const { return _slots.size(); }

    // The i-th element from the front.
    const T& operator[](std::size_t i) const { return _slots[(_head + i) % _slots.size()]; }
    T& front() { return _slots[_head]; }
    const T& front() const { return _slots[_head]; }
    T& back() { return _slots[(_head + _size - 1) % _slots.size()]; }
    const T& back() const { return _slots[(_head + _size - 1) % _slots.size()]; }

    // Makes room for `count` elements at least, so that the queue takes no memory until it holds more.
    void reserve(std::size_t count) {
        while (_slots.size() < count) {
            Grow();
        }
    }

    void push_back(T value) {
        if (_size == _slots.size()) {
            Grow();
        }
        _slots[(_head + _size) % _slots.size()] = std::move(value);
        ++_size;
    }
    void pop_front() {
        _slots[_head] = T{};
        _head = (_head + 1) % _slots.size();
        --_size;
    }
    // Empties the queue; the buffer is kept.
    void clear() {
        for (std::size_t i = 0; i < _size; ++i) {
            _slots[(_head + i) % _slots.size()] = T{};
        }
        _head = 0;
        _size = 0;
    }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, _size}; }

private:
    void Grow() {
        std::vector<T> grown(_slots.empty() ? 8 : _slots.size() * 2);
        for (std::size_t i = 0; i < _size; ++i) {
            grown[i] = std::move(_slots[(_head + i) % _slots.size()]);
        }
        _slots = std::move(grown);
        _head = 0;
    }

    std::vector<T> _slots;
    std::size_t _head = 0;
    std::size_t _size = 0;
};

} // namespace Core
