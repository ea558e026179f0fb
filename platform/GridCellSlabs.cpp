#include "platform/GridCellSlabs.h"
#include "platform/LargeBlocks.h"
#include "platform/PlainHeap.h"

#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <thread>
#include <vector>

namespace GridCellSlabs {
namespace {

// Every slab starts on a boundary of SlabBytes, so a block finds its slab
// from its own address. A class's first slab is short and grows page by
// page, as small tables need; the slabs after it are whole and asked for in
// large pages, as only large tables reach them.
constexpr std::size_t FirstSlabBytes = std::size_t(256) << 10;
// Past the SpareSlabs spares, an emptied slab's pages go back to the system
// at once: a table that is gone must not stay in the resident size (pages
// merely offered back count there until the system runs short). Its address
// range stays mapped, so a large table built again takes the ranges back
// without a map and two trims per slab; past a table of some million cells
// (1 GB of ranges) they are unmapped outright.
constexpr std::size_t MaxLazyWhole = 512;
constexpr std::size_t Granule = 16;
constexpr std::size_t MaxBlock = MaxBlockBytes;
constexpr std::size_t Classes = MaxBlock / Granule + 1;

struct Slab {
    std::size_t Class = 0;
    std::size_t Bytes = 0;
    std::size_t Live = 0;
    void* Free = nullptr;   // freed blocks, each holding the next one's address
    char* Bump = nullptr;   // never handed out from here on
    char* End = nullptr;
    bool Listed = false;   // in its class's list of slabs with room
};
constexpr std::size_t HeaderBytes = (sizeof(Slab) + Granule - 1) / Granule * Granule;

struct Run {
    Slab* Current = nullptr;
    std::vector<Slab*> Partial;   // other slabs of the class with freed blocks
    std::size_t Slabs = 0;
};

// A row is made or dropped per table row, nearly always on one thread and
// never held long: a flag taken with one exchange and given back with a
// plain store costs a fraction of a mutex's two locked steps per row.
class SpinLock {
public:
    void lock() noexcept
    {
        while (FTaken.exchange(true, std::memory_order_acquire))
            while (FTaken.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() noexcept { FTaken.store(false, std::memory_order_release); }

private:
    std::atomic<bool> FTaken{false};
};

struct Pool {
    SpinLock Lock;
    std::array<Run, Classes> Runs;
    // Emptied slabs are kept, up to SpareSlabs whole ones: a table dropped
    // and built again, as a reload does, or a row added and deleted over
    // and over, does not ask the system for its memory (and have it
    // cleared) each time.
    Slab* SpareFirst = nullptr;
    std::vector<Slab*> SpareWhole;
    std::vector<Slab*> LazyWhole;   // given back lazily; their contents may be gone
    std::size_t Count = 0;
};

Pool& ThePool()
{
    // Never destroyed: rows of grids that outlive static destruction still
    // give their blocks back here.
    static Pool* pool = new Pool;
    return *pool;
}

bool Full(const Slab& s, std::size_t size)
{
    return !s.Free && std::size_t(s.End - s.Bump) < size;
}

Slab* MapSlab(std::size_t bytes)
{
    void* slab = LargeBlocks::MapAligned(bytes, SlabBytes);
    if (bytes == SlabBytes) madvise(slab, bytes, MADV_HUGEPAGE);
    return static_cast<Slab*>(slab);
}

Slab* NewSlab(Pool& pool, std::size_t cls)
{
    Run& run = pool.Runs[cls];
    Slab* s = nullptr;
    // A whole spare serves a first slab too: its pages are in already,
    // while a short slab would take them one by one.
    const bool spare = !pool.SpareWhole.empty() || !pool.LazyWhole.empty();
    const std::size_t bytes = run.Slabs == 0 && !spare ? FirstSlabBytes : SlabBytes;
    if (bytes == SlabBytes && !pool.SpareWhole.empty()) {
        s = pool.SpareWhole.back();
        pool.SpareWhole.pop_back();
    } else if (bytes == SlabBytes && !pool.LazyWhole.empty()) {
        s = pool.LazyWhole.back();
        pool.LazyWhole.pop_back();
    } else if (bytes == FirstSlabBytes && pool.SpareFirst) {
        s = std::exchange(pool.SpareFirst, nullptr);
    } else {
        s = MapSlab(bytes);
        ++pool.Count;
    }
    *s = Slab{};
    s->Class = cls;
    s->Bytes = bytes;
    s->Bump = reinterpret_cast<char*>(s) + HeaderBytes;
    s->End = reinterpret_cast<char*>(s) + bytes;
    ++run.Slabs;
    return s;
}

void DropSlab(Pool& pool, Slab* s)
{
    Run& run = pool.Runs[s->Class];
    --run.Slabs;
    if (run.Current == s) run.Current = nullptr;
    if (s->Bytes == SlabBytes && pool.SpareWhole.size() < SpareSlabs) {
        pool.SpareWhole.push_back(s);
        return;
    }
    if (s->Bytes == FirstSlabBytes && !pool.SpareFirst) {
        pool.SpareFirst = s;
        return;
    }
    // The header is written again when the slab is reused, so nothing in it
    // needs to survive the system taking the pages back.
    if (s->Bytes == SlabBytes && pool.LazyWhole.size() < MaxLazyWhole
        && madvise(s, s->Bytes, MADV_DONTNEED) == 0) {
        pool.LazyWhole.push_back(s);
        return;
    }
    munmap(s, s->Bytes);
    --pool.Count;
}

} // namespace

void* Allocate(std::size_t bytes)
{
#ifdef QUILLMER_PLAIN_HEAP
    return ::operator new(bytes);
#else
    if (bytes == 0 || bytes > MaxBlock) return ::operator new(bytes);
    const std::size_t size = (bytes + Granule - 1) / Granule * Granule;
    const std::size_t cls = size / Granule;
    Pool& pool = ThePool();
    std::lock_guard guard(pool.Lock);
    Run& run = pool.Runs[cls];
    Slab* s = run.Current;
    if (!s || Full(*s, size)) {
        if (!run.Partial.empty()) {
            s = run.Partial.back();
            run.Partial.pop_back();
            s->Listed = false;
        } else {
            s = NewSlab(pool, cls);
        }
        run.Current = s;
    }
    void* block = nullptr;
    if (s->Free) {
        block = s->Free;
        s->Free = *static_cast<void**>(block);
    } else {
        block = s->Bump;
        s->Bump += size;
    }
    ++s->Live;
    return block;
#endif
}

void Release(void* block, std::size_t bytes) noexcept
{
#ifdef QUILLMER_PLAIN_HEAP
    ::operator delete(block);
#else
    if (!block) return;
    if (bytes == 0 || bytes > MaxBlock) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard guard(pool.Lock);
    auto* s = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(SlabBytes - 1));
    Run& run = pool.Runs[s->Class];
    *static_cast<void**>(block) = s->Free;
    s->Free = block;
    --s->Live;
    if (s->Live == 0) {
        if (s->Listed) run.Partial.erase(std::find(run.Partial.begin(), run.Partial.end(), s));
        DropSlab(pool, s);
        return;
    }
    if (s != run.Current && !s->Listed) {
        run.Partial.push_back(s);
        s->Listed = true;
    }
#endif
}

void ReturnFreedHeap() noexcept
{
#if defined(__GLIBC__) && !defined(QUILLMER_PLAIN_HEAP)
    // The heap keeps what is freed below its top, and anything allocated
    // after a table holds the top: freed texts would stay resident.
    malloc_trim(0);
#endif
}

std::size_t SlabCount()
{
    Pool& pool = ThePool();
    std::lock_guard guard(pool.Lock);
    return pool.Count - pool.LazyWhole.size();
}

std::size_t LazySlabCount()
{
    Pool& pool = ThePool();
    std::lock_guard guard(pool.Lock);
    return pool.LazyWhole.size();
}

} // namespace GridCellSlabs
