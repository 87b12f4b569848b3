/*
 * Serves SQLite's allocation callbacks from one arena, carving blocks from its front and reusing
 * freed ones through a free list per size class, with malloc as the fallback. A header in front of
 * each block records its origin, so Release and SizeOf need only the pointer. One mutex guards the
 * carving offset, the free lists and the heap counter. A carved block keeps its class for good:
 * blocks are not split, merged or given back to the uncarved part.
 */
#include "platform/storage/SqliteMemory.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Platform::Sqlite::Memory {

namespace {

// 8 MiB of address space; only the pages SQLite touches become resident.
constexpr std::size_t ArenaBytes = std::size_t{8} << 20;
// Classes of 32 bytes to 64 KiB, doubling. A page of the page cache (4 KiB and its header) is
// one block of the 8 KiB class.
constexpr int ClassCount = 12;
constexpr std::size_t SmallestClass = 32;
// 32 << 11 = 65536 bytes, the payload of the last class without its header.
constexpr std::size_t LargestClass = SmallestClass << (ClassCount - 1);
// Every block starts with a header of 8 bytes, so the memory handed out stays 8-aligned.
constexpr std::size_t HeaderBytes = 8;
constexpr std::uint32_t HeapBlock = 0xffffffffu;

struct Header {
    std::uint32_t sizeClass; // HeapBlock for memory from malloc
    std::uint32_t heapBytes; // the size asked for, for memory from malloc
};
static_assert(sizeof(Header) == HeaderBytes);

// The link of a free block lies in its payload, which even the smallest class has room for. The
// header in front stays intact, so the block still knows its class when it is handed out again.
struct FreeBlock {
    FreeBlock* next;
};

struct Arena {
    std::mutex mutex;
    unsigned char* begin = nullptr;
    // Offset of the first uncarved byte; it only grows, since freed blocks go to the lists.
    std::size_t used = 0;
    std::array<FreeBlock*, ClassCount> free{};
    std::size_t heapAllocations = 0;
    bool installed = false;
    bool tried = false;
};

Arena& TheArena() {
    static Arena arena;
    return arena;
}

constexpr std::size_t ClassBytes(int sizeClass) {
    return SmallestClass << sizeClass;
}

// Finds the smallest class that holds the size: 100 bytes pass 32 and 64 and stop at 128, class 2.
// The caller must first rule out sizes above LargestClass, or the result would index past the free
// lists.
int ClassOf(std::size_t bytes) {
    int sizeClass = 0;
    while (ClassBytes(sizeClass) < bytes) {
        ++sizeClass;
    }
    return sizeClass;
}

Header* HeaderOf(void* p) {
    return reinterpret_cast<Header*>(static_cast<unsigned char*>(p) - HeaderBytes);
}

// Called with the arena's mutex held, which protects the counter. The counter is a running total
// that Release does not lower.
void* HeapAllocate(Arena& arena, std::size_t bytes) {
    void* block = std::malloc(HeaderBytes + bytes);
    if (block == nullptr) {
        return nullptr;
    }
    ++arena.heapAllocations;
    auto* header = static_cast<Header*>(block);
    header->sizeClass = HeapBlock;
    header->heapBytes = static_cast<std::uint32_t>(bytes);
    return static_cast<unsigned char*>(block) + HeaderBytes;
}

void* Allocate(int bytes) {
    if (bytes <= 0) {
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(bytes);
    Arena& arena = TheArena();
    const std::lock_guard lock(arena.mutex);
    if (size > LargestClass) {
        return HeapAllocate(arena, size);
    }
    const int sizeClass = ClassOf(size);
    // A reused block needs no header work, because the class written when it was carved still
    // holds.
    if (FreeBlock* block = arena.free[sizeClass]) {
        arena.free[sizeClass] = block->next;
        return block;
    }
    const std::size_t blockBytes = HeaderBytes + ClassBytes(sizeClass);
    // A 100-byte request carves 8 + 128 = 136 bytes. Every carved size is a multiple of 8, which
    // keeps the next header aligned.
    if (arena.used + blockBytes > ArenaBytes) {
        return HeapAllocate(arena, size);
    }
    auto* header = reinterpret_cast<Header*>(arena.begin + arena.used);
    arena.used += blockBytes;
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    header->heapBytes = 0;
    return reinterpret_cast<unsigned char*>(header) + HeaderBytes;
}

void Release(void* p) {
    if (p == nullptr) {
        return;
    }
    Header* header = HeaderOf(p);
    if (header->sizeClass == HeapBlock) {
        std::free(header);
        return;
    }
    Arena& arena = TheArena();
    const std::lock_guard lock(arena.mutex);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = arena.free[header->sizeClass];
    arena.free[header->sizeClass] = block;
}

// For an arena block this is the capacity of its class, not the size asked for: a 100-byte request
// reports 128.
int SizeOf(void* p) {
    if (p == nullptr) {
        return 0;
    }
    const Header* header = HeaderOf(p);
    return static_cast<int>(header->sizeClass == HeapBlock ? header->heapBytes
                                                           : ClassBytes(static_cast<int>(header->sizeClass)));
}

// Takes no lock itself: Allocate and Release each lock the mutex, which is not recursive, so
// holding it here would deadlock.
void* Reallocate(void* p, int bytes) {
    if (p == nullptr) {
        return Allocate(bytes);
    }
    if (bytes <= 0) {
        Release(p);
        return nullptr;
    }
    const int old = SizeOf(p);
    // A heap block moves even when it shrinks, which lets it return to the arena once the new size
    // fits a class.
    if (HeaderOf(p)->sizeClass != HeapBlock && bytes <= old) {
        return p; // still fits its block
    }
    void* next = Allocate(bytes);
    if (next == nullptr) {
        return nullptr; // SQLite keeps the old block
    }
    std::memcpy(next, p, static_cast<std::size_t>(old < bytes ? old : bytes));
    Release(p);
    return next;
}

// Tells SQLite the size a request really gets: 100 becomes 128, while 65537 is above the classes
// and only rounds up to 65544, a multiple of 8.
int Roundup(int bytes) {
    if (bytes <= 0) {
        return 0;
    }
    const auto size = static_cast<std::size_t>(bytes);
    if (size > LargestClass) {
        return static_cast<int>((size + 7) & ~std::size_t{7});
    }
    return static_cast<int>(ClassBytes(ClassOf(size)));
}

int Init(void*) {
    return SQLITE_OK;
}
void Shutdown(void*) {}

} // namespace

bool Install() {
    Arena& arena = TheArena();
    const std::lock_guard lock(arena.mutex);
    if (arena.tried) {
        return arena.installed;
    }
    // Set before anything can fail, so a failed attempt is not repeated and later calls give the
    // same answer.
    arena.tried = true;
    arena.begin = static_cast<unsigned char*>(std::malloc(ArenaBytes));
    if (arena.begin == nullptr) {
        return false;
    }
    static const sqlite3_mem_methods methods{&Allocate, &Release, &Reallocate, &SizeOf,
                                             &Roundup,  &Init,    &Shutdown,   nullptr};
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) {
        // SQLite is running already and keeps its own allocator.
        std::free(arena.begin);
        arena.begin = nullptr;
        return false;
    }
    arena.installed = true;
    return true;
}

Stats Current() {
    Arena& arena = TheArena();
    const std::lock_guard lock(arena.mutex);
    return Stats{ArenaBytes, arena.used, arena.heapAllocations, arena.installed};
}

} // namespace Platform::Sqlite::Memory
