// Memory for the cells of grid rows.
//
// A table's rows are many and alike: one heap block per row costs a walk of
// the heap's bins per row and, in a new table, a fresh page from the system
// every few rows. Rows instead take their blocks from large slabs, one run
// of slabs per block size; a slab goes back to the system once its last row
// is gone. Blocks too large for a slab come from the heap.
#pragma once

#include <cstddef>

namespace GridCellSlabs {

// Blocks up to this size come from slabs; larger ones from the heap.
constexpr std::size_t MaxBlockBytes = 4096;

// The size of a whole slab, and how many emptied ones stay in the resident
// size for the next table: 32 MB, so a table of half a million short
// cells dropped and built again (a reload) writes into pages it mostly
// has, while a gone large table leaves well under 64 MB behind.
constexpr std::size_t SlabBytes = std::size_t(2) << 20;
constexpr std::size_t SpareSlabs = 16;

void* Allocate(std::size_t bytes);
void Release(void* block, std::size_t bytes) noexcept;

// Hands the heap's freed pages back to the system: called once a large
// table is gone, whose long texts came from the heap.
void ReturnFreedHeap() noexcept;

// Slabs held now, empty spares included, and emptied slabs whose pages went
// back to the system but whose ranges stay mapped (for tests of the give-back).
std::size_t SlabCount();
std::size_t LazySlabCount();

} // namespace GridCellSlabs
