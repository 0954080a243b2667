// What the C library's allocator holds, for looking into the game's memory. While
// ORBRISK_MALLOC_STATS names a file, the engine rewrites that file every few seconds with one
// line of these figures, so a soak can lay them beside the process's resident memory.
#pragma once

#include <cstddef>
#include <string>

struct AllocatorStats
{
    std::size_t inUse = 0;        // bytes handed out and not yet freed (heap blocks and mapped blocks)
    std::size_t heapBytes = 0;    // bytes the allocator's heaps got from the system (all its arenas)
    std::size_t heapFree = 0;     // of those, bytes free for reuse
    std::size_t mappedBytes = 0;  // bytes in blocks large enough to get their own mapping
    std::size_t topFree = 0;      // free bytes at the top of the main heap, which a trim could return

    static AllocatorStats Now();
    // "in-use <bytes> heap <bytes> heap-free <bytes> mapped <bytes> top-free <bytes>"
    std::string Line() const;
};

// Gives the pages of freed memory inside the allocator's heaps back to the system (all arenas).
// The heap only shrinks from its top by itself, so a level's teardown, whose blocks lie between
// ones that stay, would otherwise stay resident until the same sizes are asked for again.
void ReturnFreedMemoryToSystem();

// The file named by ORBRISK_MALLOC_STATS, or empty when it is unset.
std::string AllocatorStatsFileFromEnvironment();

// Writes `stats.Line()` to `path` in place of what it held (a temporary file renamed over it, so
// a reader never sees half a line). False when the file cannot be written.
bool WriteAllocatorStats(const std::string& path, const AllocatorStats& stats);
