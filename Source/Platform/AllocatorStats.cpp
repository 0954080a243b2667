/*
 * Takes a snapshot of the C library's heap figures, formats it as one text line and replaces a
 * file with that line. The figures exist only with glibc 2.33 or later; elsewhere every field
 * keeps its zero. The trim call is separate and needs any glibc.
 */
#include "Platform/AllocatorStats.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

AllocatorStats AllocatorStats::Now()
{
    AllocatorStats stats;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    // Glibc counts mapped blocks apart from arena blocks, so both are added: 1000 bytes in arenas
    // and 4000 mapped give 5000 in use.
    stats.inUse = info.uordblks + info.hblkhd;
    stats.heapBytes = info.arena;
    stats.heapFree = info.fordblks;
    stats.mappedBytes = info.hblkhd;
    stats.topFree = info.keepcost;
#endif
    return stats;
}

void ReturnFreedMemoryToSystem()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::string AllocatorStats::Line() const
{
    char line[200];
    std::snprintf(line, sizeof line, "in-use %zu heap %zu heap-free %zu mapped %zu top-free %zu", inUse, heapBytes,
                  heapFree, mappedBytes, topFree);
    return line;
}

std::string AllocatorStatsFileFromEnvironment()
{
    const char* value = std::getenv("ORBRISK_MALLOC_STATS");
    return value != nullptr ? std::string(value) : std::string();
}

bool WriteAllocatorStats(const std::string& path, const AllocatorStats& stats)
{
    if (path.empty())
        return false;
    const std::string temporary = path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr)
        return false;
    const std::string line = stats.Line() + "\n";
    const bool written = std::fputs(line.c_str(), file) >= 0;
    // The file is closed even after a failed write, and a failing close, where buffered output can
    // first meet a full disk, also prevents the rename.
    if (std::fclose(file) != 0 || !written)
        return false;
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}
