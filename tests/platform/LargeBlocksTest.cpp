// Large blocks: mapped on their own from the threshold on, aligned for huge
// pages, whole and writable, and gone from the process when released; a
// vector on the allocator keeps its items through growth across the threshold.
#include "platform/LargeBlocks.h"
#include "platform/PlainHeap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

// Whether every page of [p, p + bytes) is mapped in the process.
bool Mapped(const void* p, std::size_t bytes)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(p) & ~(page - 1);
    std::vector<unsigned char> resident((bytes + page - 1) / page + 1);
    return mincore(reinterpret_cast<void*>(from), bytes, resident.data()) == 0;
}

TEST(LargeBlocks, ABlockFromTheThresholdOnIsItsOwnAlignedMappingAndGoesBack)
{
    if (PlainHeap) GTEST_SKIP() << "under a sanitizer large blocks come from the heap";
    for (const std::size_t bytes : {LargeBlocks::MinBytes, LargeBlocks::MinBytes + 1, 3 * HugePage + 12345}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<unsigned char*>(LargeBlocks::Allocate(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % HugePage, 0u);
        std::memset(block, 0x5a, bytes);
        EXPECT_EQ(block[0], 0x5a);
        EXPECT_EQ(block[bytes - 1], 0x5a);
        EXPECT_TRUE(Mapped(block, bytes));
        LargeBlocks::Release(block, bytes);
        EXPECT_FALSE(Mapped(block, bytes)) << "a released block's pages go back at once";
    }
}

TEST(LargeBlocks, SmallBlocksAndVectorsAcrossTheThresholdKeepTheirItems)
{
    void* small = LargeBlocks::Allocate(100);
    ASSERT_NE(small, nullptr);
    std::memset(small, 1, 100);
    LargeBlocks::Release(small, 100);
    LargeBlocks::Release(nullptr, LargeBlocks::MinBytes);   // nothing to give back

    LargeBlocks::Vector<int> list;
    const int n = int(3 * LargeBlocks::MinBytes / sizeof(int));
    for (int i = 0; i < n; ++i) list.push_back(i);
    LargeBlocks::Vector<int> copy = list;
    list.resize(std::size_t(n) / 2);
    list.shrink_to_fit();
    ASSERT_EQ(int(list.size()), n / 2);
    for (int i = 0; i < n / 2; i += 997) ASSERT_EQ(list[std::size_t(i)], i);
    ASSERT_EQ(int(copy.size()), n);
    EXPECT_EQ(std::accumulate(copy.begin(), copy.end(), 0LL), (long long)(n) * (n - 1) / 2);
}

} // namespace
