#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Platform/AllocatorStats.h"

namespace
{
// This process's resident memory in bytes.
double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0.0, resident = 0.0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}
}  // namespace

// Freed blocks below one that stays are not given back by free() itself (the heap shrinks only
// from its top); returning them brings the resident memory down.
TEST(AllocatorStats, FreedMemoryBelowALiveBlockGoesBackToTheSystem)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps its own heap";
#endif
    constexpr std::size_t kBlocks = 10000, kBlockBytes = 4000;  // 40 MB of level-sized blocks
    std::vector<char*> blocks;
    blocks.reserve(kBlocks);
    for (std::size_t i = 0; i < kBlocks; ++i)
    {
        blocks.push_back(static_cast<char*>(std::malloc(kBlockBytes)));
        for (std::size_t at = 0; at < kBlockBytes; at += 512)
            blocks.back()[at] = 1;  // touched, so resident
    }
    char* const pin = static_cast<char*>(std::malloc(kBlockBytes));
    pin[0] = 1;
    const AllocatorStats held = AllocatorStats::Now();
    for (char* block : blocks)
        std::free(block);
    const AllocatorStats freed = AllocatorStats::Now();
    EXPECT_GE(held.inUse - freed.inUse, kBlocks * kBlockBytes);
    EXPECT_GE(freed.heapFree, kBlocks * kBlockBytes);

    const double before = ResidentBytes();
    ReturnFreedMemoryToSystem();
    const double after = ResidentBytes();
    std::free(pin);
    EXPECT_GT(before - after, 30e6) << "resident " << before << " -> " << after;
}

// The figures' line, and the file the soak reads: written whole, replacing what it held.
TEST(AllocatorStats, TheStatsFileHoldsOneLineOfTheFigures)
{
    AllocatorStats stats;
    stats.inUse = 1;
    stats.heapBytes = 2;
    stats.heapFree = 3;
    stats.mappedBytes = 4;
    stats.topFree = 5;
    EXPECT_EQ(stats.Line(), "in-use 1 heap 2 heap-free 3 mapped 4 top-free 5");

    const std::string path = ::testing::TempDir() + "allocator-stats.txt";
    ASSERT_TRUE(WriteAllocatorStats(path, AllocatorStats::Now()));
    ASSERT_TRUE(WriteAllocatorStats(path, stats));
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, stats.Line() + "\n");
    std::remove(path.c_str());
    EXPECT_FALSE(WriteAllocatorStats("", stats));
    EXPECT_FALSE(WriteAllocatorStats("/nonexistent-folder/stats.txt", stats));
}
