#pragma once

#include <cstddef>

namespace RenderTest {

// Heap allocations made by this test program so far (every operator new is counted).
std::size_t AllocationCount();

} // namespace RenderTest
