// Blocks of a quarter megabyte and more (a large table's row list, a sort's
// key lists, a filter's hidden rows), each mapped on its own and asked for in
// huge pages.
//
// A list of a million entries written for the first time waits on the system
// for every 4 KB page it touches: thousands of waits, each slower the busier
// the machine. In 2 MB pages the same list costs a handful, and its pages go
// back to the system the moment the block is released.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace LargeBlocks {

// Smaller blocks come from the heap, as any other. From a quarter megabyte
// on, the block is rounded up to whole huge pages, less than one more than
// asked for. A first touch of a fresh 4 KB page costs about a twelfth of a
// whole huge page's (measured on a loaded virtual machine: some 20 us against
// 0.25 ms), so a list of 64 pages already waits five times as long in small
// pages; a first filter over a hundred thousand rows spent half its time so,
// on lists of 200 KB to 1 MB. Below this the rounding would more than
// eightfold a small table's lists.
constexpr std::size_t MinBytes = std::size_t(1) << 18;

// A range of `bytes` starting on a multiple of `align` (a power of two),
// mapped on its own and given back with munmap; std::bad_alloc when none is.
void* MapAligned(std::size_t bytes, std::size_t align);

void* Allocate(std::size_t bytes);
void Release(void* block, std::size_t bytes) noexcept;

// A standard allocator whose large blocks come from Allocate.
template <class T>
struct TAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = TAllocator<U>;
    };
    TAllocator() = default;
    template <class U>
    TAllocator(const TAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Release(p, n * sizeof(T)); }
};

template <class T, class U>
bool operator==(const TAllocator<T>&, const TAllocator<U>&) noexcept
{
    return true;
}

// A list that may grow to an entry per row of a large table.
template <class T>
using Vector = std::vector<T, TAllocator<T>>;

} // namespace LargeBlocks
