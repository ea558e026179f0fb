#pragma once
// The tests' view of the large blocks (LargeBlocks.h): whether a step kept
// its lists or took fresh ones.

#include <cstddef>

namespace LargeBlocks {

// The blocks Allocate has mapped on their own so far.
std::size_t MappedCount() noexcept;

} // namespace LargeBlocks
