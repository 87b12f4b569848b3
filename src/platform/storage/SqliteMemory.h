#pragma once

#include <cstddef>

// SQLite's own memory: a fixed arena taken once at start-up, cut into blocks of a few size
// classes that go back to a free list of their class when SQLite frees them. A flush allocates
// and frees the same few blocks every time, so after the first flushes it takes nothing from the
// heap. A request larger than the biggest class, or one the arena no longer holds, comes from
// malloc as before.
namespace Platform::Sqlite::Memory {

// Hands SQLite the arena, once, before its first use in the process. Answers false when SQLite
// had already started (someone opened a database first): it then keeps its default allocator.
bool Install();

struct Stats {
    std::size_t arenaBytes = 0;
    // Bytes of the arena cut into blocks so far (each block is reused once freed).
    std::size_t carvedBytes = 0;
    // Allocations SQLite made outside the arena (too large, or the arena full).
    std::size_t heapAllocations = 0;
    bool installed = false;
};
Stats Current();

} // namespace Platform::Sqlite::Memory
