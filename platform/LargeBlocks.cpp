#include "platform/LargeBlocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUILLMER_PLAIN_LARGE_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUILLMER_PLAIN_LARGE_BLOCKS 1
#endif
#endif

namespace LargeBlocks {
namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

std::size_t Mapped(std::size_t bytes) { return (bytes + HugePage - 1) & ~(HugePage - 1); }

bool OwnMapping(std::size_t bytes)
{
#if defined(QUILLMER_PLAIN_LARGE_BLOCKS)
    (void)bytes;
    return false;   // the sanitizers watch the heap, not a mapping of our own
#else
    return bytes >= MinBytes;
#endif
}

} // namespace

void* Allocate(std::size_t bytes)
{
    if (!OwnMapping(bytes)) return ::operator new(bytes);
    // A huge page needs an aligned range: map one page more, keep the aligned part.
    const std::size_t size = Mapped(bytes);
    if (size < bytes || size > SIZE_MAX - HugePage) throw std::bad_alloc();
    void* raw = mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + HugePage - 1) & ~(HugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t end = aligned + size;
    if (start + size + HugePage > end) munmap(reinterpret_cast<void*>(end), start + size + HugePage - end);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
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

} // namespace LargeBlocks
