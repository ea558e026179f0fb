// Memory for the cells of grid rows.
//
// A table's rows are many and alike: one heap block per row costs a walk of
// the heap's bins per row and, in a new table, a fresh page from the system
// every few rows. Rows instead take their blocks from large slabs, one run
// of slabs per block size; a slab goes back to the system once its last row
// is gone. Blocks too large for a slab come from the heap.
#pragma once

#include <chrono>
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

// Emptied slabs past the spares stay in the resident size until none of
// them has been emptied or taken for this long, then their pages go back to
// the system together: a large table dropped and another built at once, as
// a program reading one file after another does, writes into pages it has
// instead of having the system clear hundreds of megabytes afresh, however
// long its build takes. A gone table leaves the resident size within that
// time once the program stops dropping and building tables.
constexpr std::chrono::milliseconds KeepEmptiedFor{3000};

void* Allocate(std::size_t bytes);
void Release(void* block, std::size_t bytes) noexcept;

// Hands the heap's freed pages back to the system: called once a large
// table is gone, whose long texts came from the heap.
void ReturnFreedHeap() noexcept;

// For tests of the give-back: slabs held now, empty spares and emptied slabs
// not given back yet included; emptied slabs whose pages went back to the
// system but whose ranges stay mapped; emptied slabs still to go back.
std::size_t SlabCount();
std::size_t LazySlabCount();
std::size_t PendingSlabCount();

// For tests: how long emptied slabs stay before they go back, in place of
// KeepEmptiedFor.
void SetKeepEmptiedFor(std::chrono::milliseconds keep);

} // namespace GridCellSlabs
