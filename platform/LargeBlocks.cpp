/*
 * Gives large blocks their own private anonymous mappings, rounded up to whole 2 MB pages, aligned
 * to 2 MB and marked for huge pages; smaller blocks, and every block when PlainHeap is set, come
 * from operator new. Allocate and Release must be given the same byte count, because that count
 * alone decides between heap and mapping and sets the length unmapped.
 */
#include "platform/LargeBlocks.h"
#include "platform/LargeBlocksSeam.h"
#include "platform/PlainHeap.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace LargeBlocks {
namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

// Rounds up to a multiple of 2 MB: 300 KB gives 2 MB, 2 MB plus one byte gives 4 MB; a size near
// the top wraps round to a smaller one, which Allocate rejects.
std::size_t Mapped(std::size_t bytes) { return (bytes + HugePage - 1) & ~(HugePage - 1); }

// The sanitizers watch the heap, not a mapping of our own.
bool OwnMapping(std::size_t bytes) { return !PlainHeap && bytes >= MinBytes; }

std::atomic<std::size_t> Mappings{0};

} // namespace

void* MapAligned(std::size_t bytes, std::size_t align)
{
    // Map one alignment more and keep the aligned part.
    if (bytes > SIZE_MAX - align) throw std::bad_alloc();
    const std::size_t span = bytes + align;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    // The start is rounded up to the alignment and the unused head and tail are unmapped, leaving
    // exactly bytes from an aligned address.
    const std::uintptr_t aligned = (start + align - 1) & ~(align - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t end = aligned + bytes;
    if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
    return reinterpret_cast<void*>(aligned);
}

void* Allocate(std::size_t bytes)
{
    if (!OwnMapping(bytes)) return ::operator new(bytes);
    // A huge page needs an aligned range.
    const std::size_t size = Mapped(bytes);
    if (size < bytes) throw std::bad_alloc();
    void* block = MapAligned(size, HugePage);
    madvise(block, size, MADV_HUGEPAGE);
    // The count only rises; Release does not lower it.
    Mappings.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void Release(void* block, std::size_t bytes) noexcept
{
    if (!block) return;
    if (!OwnMapping(bytes)) {
        ::operator delete(block);
        return;
    }
    munmap(block, Mapped(bytes));
}

std::size_t MappedCount() noexcept { return Mappings.load(std::memory_order_relaxed); }

} // namespace LargeBlocks
