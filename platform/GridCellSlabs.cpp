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
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <new>
#include <optional>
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
// once the emptied ones stayed unused for KeepEmptiedFor: a table that is gone must not
// stay in the resident size (pages merely offered back count there until the
// system runs short). Its address range stays mapped, so a large table built
// later takes the ranges back without a map and two trims per slab; past a
// table of some million cells (1 GB of ranges) they are unmapped outright.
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

using Clock = std::chrono::steady_clock;

struct Pool {
    SpinLock Lock;
    std::array<Run, Classes> Runs;
    // Emptied slabs are kept, up to SpareSlabs whole ones: a table dropped
    // and built again, as a reload does, or a row added and deleted over
    // and over, does not ask the system for its memory (and have it
    // cleared) each time.
    Slab* SpareFirst = nullptr;
    std::vector<Slab*> SpareWhole;
    std::deque<Slab*> Emptied;   // past the spares, oldest first, still resident
    // When a slab last went into Emptied or came out of it for a table: the
    // emptied slabs go back together once they have all stayed unused for
    // Keep since then. A large table's teardown, or the build of the next
    // one taking them slab by slab, may outlast Keep; counted from each
    // slab's own emptying, the first ones would go back while the next table
    // still takes them, and it would have the system clear them afresh.
    Clock::time_point LastUse;
    std::vector<Slab*> LazyWhole;      // given back lazily; their contents may be gone
    std::size_t Giving = 0;            // taken from Emptied, not yet given back
    std::size_t Count = 0;
    std::chrono::milliseconds Keep = KeepEmptiedFor;

    // The emptied slabs go back on a thread of their own, so that they go
    // even if the program does nothing more, and a table's teardown does not
    // wait on the system. Taken before Lock, never while holding it.
    std::mutex GiverMutex;
    std::condition_variable Giver;
    bool GiverCalled = false;
    bool GiverStarted = false;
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
    const bool spare = !pool.SpareWhole.empty() || !pool.Emptied.empty() || !pool.LazyWhole.empty();
    const std::size_t bytes = run.Slabs == 0 && !spare ? FirstSlabBytes : SlabBytes;
    if (bytes == SlabBytes && !pool.SpareWhole.empty()) {
        s = pool.SpareWhole.back();
        pool.SpareWhole.pop_back();
    } else if (bytes == SlabBytes && !pool.Emptied.empty()) {
        s = pool.Emptied.back();
        pool.Emptied.pop_back();
        pool.LastUse = Clock::now();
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

// Gives an emptied whole slab's pages back; called with no lock held. The
// header is written again when the slab is reused, so nothing in it needs
// to survive the system taking the pages back.
void GiveBack(Pool& pool, Slab* s) noexcept
{
    const bool cleared = madvise(s, SlabBytes, MADV_DONTNEED) == 0;
    {
        std::lock_guard guard(pool.Lock);
        --pool.Giving;
        if (cleared && pool.LazyWhole.size() < MaxLazyWhole) {
            pool.LazyWhole.push_back(s);
            return;
        }
        --pool.Count;
    }
    munmap(s, SlabBytes);
}

// Takes the emptied slabs out of the list, to be given back, once they have
// stayed unused their time by `now`; `next` is when the ones left are due.
std::vector<Slab*> TakeDue(Pool& pool, Clock::time_point now, std::optional<Clock::time_point>& next)
{
    std::vector<Slab*> due;
    std::lock_guard guard(pool.Lock);
    next.reset();
    if (pool.Emptied.empty()) return due;
    if (pool.LastUse + pool.Keep > now) {
        next = pool.LastUse + pool.Keep;
        return due;
    }
    due.assign(pool.Emptied.begin(), pool.Emptied.end());
    pool.Emptied.clear();
    pool.Giving += due.size();
    return due;
}

void GiveBackLoop(Pool& pool)
{
    std::unique_lock giver(pool.GiverMutex);
    for (;;) {
        pool.Giver.wait(giver, [&] { return pool.GiverCalled; });
        pool.GiverCalled = false;
        for (;;) {
            std::optional<Clock::time_point> next;
            const std::vector<Slab*> due = TakeDue(pool, Clock::now(), next);
            if (!due.empty()) {
                giver.unlock();
                for (Slab* s : due) GiveBack(pool, s);
                giver.lock();
                continue;
            }
            // Slabs emptied meanwhile are due later than the oldest one.
            if (!next) break;
            pool.Giver.wait_until(giver, *next);
        }
    }
}

// Called without Lock once a slab is emptied into a list that was empty,
// or when the time to keep them changes.
void CallGiver(Pool& pool) noexcept
{
    {
        std::lock_guard giver(pool.GiverMutex);
        pool.GiverCalled = true;
        if (!pool.GiverStarted) {
            try {
                std::thread(GiveBackLoop, std::ref(pool)).detach();
                pool.GiverStarted = true;
            } catch (...) {
            }
        }
        if (pool.GiverStarted) {
            pool.Giver.notify_one();
            return;
        }
    }
    // No thread to be had: the slabs go back at once, as they must go.
    std::optional<Clock::time_point> next;
    for (Slab* s : TakeDue(pool, Clock::time_point::max(), next)) GiveBack(pool, s);
}

// Returns whether the giver must be called.
bool DropSlab(Pool& pool, Slab* s)
{
    Run& run = pool.Runs[s->Class];
    --run.Slabs;
    if (run.Current == s) run.Current = nullptr;
    if (s->Bytes == SlabBytes && pool.SpareWhole.size() < SpareSlabs) {
        pool.SpareWhole.push_back(s);
        return false;
    }
    if (s->Bytes == FirstSlabBytes && !pool.SpareFirst) {
        pool.SpareFirst = s;
        return false;
    }
    if (s->Bytes == SlabBytes) {
        pool.Emptied.push_back(s);
        pool.LastUse = Clock::now();
        return pool.Emptied.size() == 1;
    }
    munmap(s, s->Bytes);
    --pool.Count;
    return false;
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
    bool callGiver = false;
    {
        std::lock_guard guard(pool.Lock);
        auto* s = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(SlabBytes - 1));
        Run& run = pool.Runs[s->Class];
        *static_cast<void**>(block) = s->Free;
        s->Free = block;
        --s->Live;
        if (s->Live == 0) {
            if (s->Listed) run.Partial.erase(std::find(run.Partial.begin(), run.Partial.end(), s));
            callGiver = DropSlab(pool, s);
        } else if (s != run.Current && !s->Listed) {
            run.Partial.push_back(s);
            s->Listed = true;
        }
    }
    if (callGiver) CallGiver(pool);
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

std::size_t PendingSlabCount()
{
    Pool& pool = ThePool();
    std::lock_guard guard(pool.Lock);
    return pool.Emptied.size() + pool.Giving;
}

void SetKeepEmptiedFor(std::chrono::milliseconds keep)
{
    Pool& pool = ThePool();
    {
        std::lock_guard guard(pool.Lock);
        pool.Keep = keep;
    }
    CallGiver(pool);
}

} // namespace GridCellSlabs
