/*
 * Recycles the memory of deleted states through one free list per 16-byte size class. Delete
 * pushes a block onto its list and new pops it, both under one mutex; an empty list or an
 * oversized request falls back to the global heap. Under address sanitizer both operators simply
 * forward to the heap.
 */
#include "core/states/State.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HOTEL_STATE_FREE_LISTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOTEL_STATE_FREE_LISTS 0
#endif
#endif
#ifndef HOTEL_STATE_FREE_LISTS
#define HOTEL_STATE_FREE_LISTS 1
#endif

namespace Core {

#if HOTEL_STATE_FREE_LISTS
namespace {

// Sizes in steps of 16 bytes up to 1 KiB; larger states use the heap directly.
constexpr std::size_t Step = 16;
constexpr std::size_t Classes = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    std::mutex mutex;
    std::array<FreeBlock*, Classes> heads{};
};

FreeLists& Lists() {
    // Never destroyed: states deleted during static destruction still find their list.
    static FreeLists* lists = new FreeLists();
    return *lists;
}

// 1 to 16 bytes give class 0, 17 gives 1, 1024 gives 63; 1025 gives 64, past the last list.
std::size_t ClassOf(std::size_t size) {
    return (size + Step - 1) / Step - 1;
}

} // namespace

void* State::operator new(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (size == 0 || sizeClass >= Classes) {
        return ::operator new(size);
    }
    FreeLists& lists = Lists();
    {
        const std::lock_guard lock(lists.mutex);
        if (FreeBlock* block = lists.heads[sizeClass]) {
            lists.heads[sizeClass] = block->next;
            return block;
        }
    }
    // Takes the full class size (40 bytes become 48), so any later state of this class fits the
    // block.
    return ::operator new((sizeClass + 1) * Step);
}

void State::operator delete(void* p, std::size_t size) noexcept {
    if (p == nullptr) {
        return;
    }
    // The virtual destructor makes size that of the deleted object's real type, so the class
    // matches the one used in new.
    const std::size_t sizeClass = ClassOf(size);
    if (size == 0 || sizeClass >= Classes) {
        ::operator delete(p);
        return;
    }
    FreeLists& lists = Lists();
    const std::lock_guard lock(lists.mutex);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = lists.heads[sizeClass];
    lists.heads[sizeClass] = block;
}
#else
void* State::operator new(std::size_t size) {
    return ::operator new(size);
}

void State::operator delete(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
#endif

} // namespace Core
