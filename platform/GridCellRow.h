// A row's cells: one block from the cell slabs, held by a pointer and two
// 32-bit counts.
//
// A table keeps one handle per row, so the list of a million rows is 16 MB
// rather than a vector's 24, and whatever moves rows about (sorting, hiding,
// inserting, deleting) moves two words per row. The size stays in the handle:
// a cell is found, and its address asked for ahead, from the row list alone.
#pragma once

#include "platform/GridCellSlabs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

// FItems is a block from GridCellSlabs with room for FCapacity cells, of which the first FSize are
// constructed and the rest are raw memory. Each growth goes through Reallocate and each release
// through Free, which hands back Bytes(FCapacity), the byte count the block was asked for, so
// Release sends it back to the slab or heap it came from.
template <class T>
class TGridCellRow {
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    // The widest row whose block still comes from a slab.
    static constexpr size_type MostInSlab = GridCellSlabs::MaxBlockBytes / sizeof(T);

    TGridCellRow() noexcept = default;
    TGridCellRow(TGridCellRow&& other) noexcept
        : FItems(std::exchange(other.FItems, nullptr)), FSize(std::exchange(other.FSize, 0)),
          FCapacity(std::exchange(other.FCapacity, 0))
    {
    }
    // The copy is sized to the source's size, not its capacity, and an empty source allocates
    // nothing.
    TGridCellRow(const TGridCellRow& other)
    {
        if (other.empty()) return;
        Reallocate(other.size());
        std::uninitialized_copy(other.begin(), other.end(), begin());
        // Reallocate kept this row's old size of zero, so the size is set only once the cells
        // exist.
        FSize = other.FSize;
    }
    TGridCellRow& operator=(TGridCellRow&& other) noexcept
    {
        if (this != &other) {
            // Freeing first means the swap leaves the source empty instead of handing it this
            // row's old cells.
            Free();
            swap(other);
        }
        return *this;
    }
    TGridCellRow& operator=(const TGridCellRow& other)
    {
        if (this != &other) {
            // Copy, then swap: if a cell's copy throws, this row is untouched, and the old block
            // is freed when the copy goes out of scope.
            TGridCellRow copy(other);
            swap(copy);
        }
        return *this;
    }
    ~TGridCellRow() { Free(); }

    size_type size() const noexcept { return FSize; }
    size_type capacity() const noexcept { return FCapacity; }
    bool empty() const noexcept { return FSize == 0; }
    T* data() noexcept { return FItems; }
    const T* data() const noexcept { return FItems; }
    iterator begin() noexcept { return FItems; }
    iterator end() noexcept { return FItems + FSize; }
    const_iterator begin() const noexcept { return FItems; }
    const_iterator end() const noexcept { return FItems + FSize; }
    T& operator[](size_type i) noexcept { return FItems[i]; }
    const T& operator[](size_type i) const noexcept { return FItems[i]; }
    T& back() noexcept { return FItems[FSize - 1]; }

    void reserve(size_type n)
    {
        if (n > capacity()) Reallocate(n);
    }

    void resize(size_type n)
    {
        const size_type had = size();
        if (n == had) return;
        // Growth at least doubles: with 3 cells, resize(4) reallocates for 6. New cells are
        // value-initialized; shrinking destroys the tail but keeps the capacity.
        if (n > capacity()) Reallocate(std::max(n, 2 * had));
        if (n > had) std::uninitialized_value_construct(FItems + had, FItems + n);
        else std::destroy(FItems + n, FItems + had);
        FSize = std::uint32_t(n);
    }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        // Built first: an argument may be one of this row's own cells.
        T item(std::forward<Args>(args)...);
        // Capacity goes 0, 1, 2, 4, 8 as cells are appended one by one.
        if (size() == capacity()) Reallocate(std::max<size_type>(1, 2 * size()));
        T* at = ::new (static_cast<void*>(FItems + FSize)) T(std::move(item));
        ++FSize;
        return *at;
    }
    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }

    // The item is taken by value, so a cell of this same row passed in is copied before the
    // reallocation can move it.
    iterator insert(const_iterator pos, T item)
    {
        const size_type at = size_type(pos - begin());
        if (size() == capacity()) Reallocate(std::max<size_type>(1, 2 * size()));
        T* items = FItems;
        const size_type n = size();
        // With 3 cells in room for 4, inserting at 1 move-constructs cell 2 into raw slot 3,
        // shifts cell 1 to slot 2 by assignment, then assigns the item to slot 1; slot n is
        // constructed, not assigned, as it holds no object yet.
        if (at == n) {
            ::new (static_cast<void*>(items + n)) T(std::move(item));
        } else {
            ::new (static_cast<void*>(items + n)) T(std::move(items[n - 1]));
            std::move_backward(items + at, items + n - 1, items + n);
            items[at] = std::move(item);
        }
        ++FSize;
        return items + at;
    }

    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        T* items = FItems;
        const size_type from = size_type(first - items), to = size_type(last - items);
        if (from == to) return items + from;
        const size_type n = size();
        // Erasing [1,3) of 5 cells moves cells 3 and 4 into slots 1 and 2, destroys the moved-from
        // cells in slots 3 and 4 and leaves 3 cells; capacity stays.
        std::move(items + to, items + n, items + from);
        std::destroy(items + n - (to - from), items + n);
        FSize = std::uint32_t(n - (to - from));
        return items + from;
    }

    void clear() noexcept
    {
        if (empty()) return;
        std::destroy(begin(), end());
        FSize = 0;
    }

    void swap(TGridCellRow& other) noexcept
    {
        std::swap(FItems, other.FItems);
        std::swap(FSize, other.FSize);
        std::swap(FCapacity, other.FCapacity);
    }

private:
    static size_type Bytes(size_type n) { return n * sizeof(T); }

    void Reallocate(size_type n)
    {
        T* to = static_cast<T*>(GridCellSlabs::Allocate(Bytes(n)));
        // Cells move before Free destroys the moved-from originals and releases the old block;
        // Free zeroes the counts, so the size is put back afterwards.
        std::uninitialized_move(begin(), end(), to);
        const std::uint32_t had = FSize;
        Free();
        FItems = to;
        FSize = had;
        FCapacity = std::uint32_t(n);
    }

    void Free() noexcept
    {
        // A row that never allocated has no block to hand back.
        if (!FItems) return;
        std::destroy(begin(), end());
        GridCellSlabs::Release(FItems, Bytes(FCapacity));
        FItems = nullptr;
        FSize = FCapacity = 0;
    }

    T* FItems = nullptr;
    std::uint32_t FSize = 0, FCapacity = 0;
};
