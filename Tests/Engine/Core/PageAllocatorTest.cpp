/*
 * Exercises an allocator that carves fixed-size objects out of pages: its counters, error codes,
 * fill patterns, block headers, debugging walks and heap mode. Config builds the settings and
 * CodeOf turns a thrown exception into a number to compare. Allocate takes a free object or makes
 * a new page, Free chains the object back, and FreeEmptyPages returns pages with nothing in use.
 * Many checks read or write the raw bytes around an object, so they depend on the order of header,
 * pad, object and pad.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "Engine/Core/PageAllocator.h"

namespace
{
// Bigger than a pointer, so a freed object has bytes left beyond the link stored at its start.
struct Object
{
    double a;
    int b[3];
};

PageAllocatorConfig Config(unsigned perPage, unsigned maxPages, bool debug, unsigned pad = 0,
                           BlockHeaderKind header = BlockHeaderKind::None, unsigned alignment = 0)
{
    PageAllocatorConfig config;
    config.objectsPerPage = perPage;
    config.maxPages = maxPages;
    config.debugChecks = debug;
    config.padBytes = pad;
    config.headerKind = header;
    config.alignment = alignment;
    return config;
}

// Gives -1 when nothing is thrown. Exceptions of other types pass through and fail the test.
int CodeOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const OAException& error)
    {
        return error.GetCode();
    }
    return -1;
}

TEST(PageAllocator, HandsOutDistinctObjectsAndKeepsStatistics)
{
    PageAllocator allocator(sizeof(Object), Config(3, 2, true, 4, BlockHeaderKind::Basic));
    // The constructor already makes the first page, so three objects are free before any Allocate.
    EXPECT_EQ(allocator.GetStats().pagesInUse, 1u);
    EXPECT_EQ(allocator.GetStats().freeObjects, 3u);

    std::set<void*> seen;
    std::vector<void*> objects;
    // The first page holds three objects, so the fourth call makes the second page; 6 - 5 leaves
    // one free.
    for (int i = 0; i < 5; ++i)
    {
        void* object = allocator.Allocate();
        EXPECT_TRUE(seen.insert(object).second);
        // The whole object is usable without touching the pads.
        std::memset(object, 0x11, sizeof(Object));
        objects.push_back(object);
    }
    EXPECT_EQ(allocator.GetStats().pagesInUse, 2u);
    EXPECT_EQ(allocator.GetStats().objectsInUse, 5u);
    EXPECT_EQ(allocator.GetStats().freeObjects, 1u);
    allocator.Free(objects[0]);
    allocator.Free(objects[1]);
    void* again = allocator.Allocate();
    // Either freed object will do; the test does not depend on the order of reuse.
    EXPECT_TRUE(again == objects[0] || again == objects[1]);

    const PageAllocatorStats& stats = allocator.GetStats();
    EXPECT_EQ(stats.allocations, 6u);
    EXPECT_EQ(stats.deallocations, 2u);
    EXPECT_EQ(stats.objectsInUse, 4u);
    // The peak stays at 5, although two frees and one more allocation leave 4 in use.
    EXPECT_EQ(stats.mostObjects, 5u);
    EXPECT_EQ(stats.objectSize, sizeof(Object));
    // A page is one next-page pointer followed by three blocks of header (5 bytes), left pad,
    // object and right pad. With 8-byte pointers and a 24-byte Object that is 8 + 3 * 37 = 119.
    EXPECT_EQ(stats.pageSize, sizeof(void*) + 3 * (5 + 4 + sizeof(Object) + 4));
    // No block is reported, so filling the objects to their full size did not touch a pad.
    EXPECT_EQ(allocator.ValidatePages([](const void*, std::size_t) {}), 0u);
}

TEST(PageAllocator, ErrorCodes)
{
    struct Case
    {
        const char* name;
        BlockHeaderKind header;
        int expected;
        // Receives the allocator and its two live objects, and does the one thing that should
        // raise the expected code.
        std::function<void(PageAllocator&, std::vector<char*>&)> misuse;
    };
    const Case cases[] = {
        {"NoMorePages", BlockHeaderKind::None, OAException::kNoPages,
         [](PageAllocator& a, std::vector<char*>&) { a.Allocate(); }},
        {"NotInAnyPage", BlockHeaderKind::Basic, OAException::kBadBoundary,
         [](PageAllocator& a, std::vector<char*>&) {
             static Object outside;
             a.Free(&outside);
         }},
        {"OffBoundary", BlockHeaderKind::Basic, OAException::kBadBoundary,
         [](PageAllocator& a, std::vector<char*>& o) { a.Free(o[0] + 1); }},
        {"OnAPad", BlockHeaderKind::None, OAException::kBadBoundary,
         [](PageAllocator& a, std::vector<char*>& o) { a.Free(o[0] - 2); }},
        {"TwiceWithHeader", BlockHeaderKind::Basic, OAException::kMultipleFree,
         [](PageAllocator& a, std::vector<char*>& o) {
             // The first Free is valid; the code must come from the second.
             a.Free(o[0]);
             a.Free(o[0]);
         }},
        {"TwiceWithExtendedHeader", BlockHeaderKind::Extended, OAException::kMultipleFree,
         [](PageAllocator& a, std::vector<char*>& o) {
             a.Free(o[1]);
             a.Free(o[1]);
         }},
        {"TwiceWithExternalHeader", BlockHeaderKind::External, OAException::kMultipleFree,
         [](PageAllocator& a, std::vector<char*>& o) {
             a.Free(o[1]);
             a.Free(o[1]);
         }},
        {"TwiceWithoutHeader", BlockHeaderKind::None, OAException::kMultipleFree,
         [](PageAllocator& a, std::vector<char*>& o) {
             a.Free(o[1]);
             a.Free(o[1]);
         }},
        {"WrittenPastTheEnd", BlockHeaderKind::Basic, OAException::kCorruptedBlock,
         [](PageAllocator& a, std::vector<char*>& o) {
             // Index sizeof(Object) is the first byte of the right pad. Free compares the pads
             // with their pattern, so the damage is reported there and not at the write.
             o[0][sizeof(Object)] = 0;
             a.Free(o[0]);
         }},
        {"WrittenBeforeTheStart", BlockHeaderKind::None, OAException::kCorruptedBlock,
         [](PageAllocator& a, std::vector<char*>& o) {
             // Index -1 is the last byte of the left pad.
             o[1][-1] = 0;
             a.Free(o[1]);
         }},
    };
    for (const Case& c : cases)
    {
        // One page of two objects, both handed out below, so NoMorePages fails on its first extra
        // Allocate. A fresh allocator for each case keeps one misuse from affecting the next.
        PageAllocator allocator(sizeof(Object), Config(2, 1, true, 2, c.header));
        std::vector<char*> objects = {static_cast<char*>(allocator.Allocate("first")),
                                      static_cast<char*>(allocator.Allocate("second"))};
        EXPECT_EQ(CodeOf([&] { c.misuse(allocator, objects); }), c.expected) << c.name;
    }
}

TEST(PageAllocator, OutOfMemoryForAPageThatCannotExist)
{
    // Half the range of size_t times four objects does not fit in size_t, so the page size cannot
    // be represented. The exception leaves the constructor, since that is where the first page is
    // made.
    const std::size_t huge = std::numeric_limits<std::size_t>::max() / 2;
    EXPECT_EQ(CodeOf([&] { PageAllocator allocator(huge, Config(4, 0, false)); }), OAException::kNoMemory);
    try
    {
        PageAllocator allocator(huge, Config(4, 0, false));
    }
    catch (const OAException& error)
    {
        // The message names the step that failed as well as carrying the code.
        EXPECT_NE(std::string(error.what()).find("AllocateNewPage"), std::string::npos);
    }
}

TEST(PageAllocator, DebugPatternsMarkEachState)
{
    PageAllocator allocator(sizeof(Object), Config(2, 1, true, 2, BlockHeaderKind::None, 8));
    // The page exists from construction on, so its bytes can be looked at through this pointer
    // after later calls.
    const auto* page = static_cast<const unsigned char*>(allocator.GetPageList());
    auto* object = static_cast<unsigned char*>(allocator.Allocate());
    // With 8-byte pointers, the link and the 2-byte pad take 10 bytes, so 6 alignment bytes bring
    // the first object to offset 16.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % 8, 0u);
    EXPECT_EQ(object[0], PageAllocator::kAllocatedPattern);
    EXPECT_EQ(object[sizeof(Object) - 1], PageAllocator::kAllocatedPattern);
    EXPECT_EQ(object[-1], PageAllocator::kPadPattern);
    // The pads are two bytes wide, so this is the last byte of the right pad.
    EXPECT_EQ(object[sizeof(Object) + 1], PageAllocator::kPadPattern);
    // The left alignment after the next-page pointer.
    EXPECT_EQ(page[sizeof(void*)], PageAllocator::kAlignmentPattern);

    auto* other = static_cast<unsigned char*>(allocator.Allocate());
    // The second object must be aligned too, which needs filler between the blocks as well as at
    // the start of the page.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(other) % 8, 0u);
    allocator.Free(object);
    // The first bytes chain the free object; the rest shows it was freed.
    EXPECT_EQ(object[sizeof(void*)], PageAllocator::kFreedPattern);
    EXPECT_EQ(object[sizeof(Object) - 1], PageAllocator::kFreedPattern);
    allocator.Free(other);
}

TEST(PageAllocator, HeadersRecordUseAndLabels)
{
    PageAllocator basic(sizeof(Object), Config(2, 1, true, 0, BlockHeaderKind::Basic));
    auto* object = static_cast<unsigned char*>(basic.Allocate());
    // With no pad configured, the header ends right where the object begins.
    const unsigned char* header = object - basic.GetHeaderSize();
    std::uint32_t number = 0;
    // Copied with memcpy because a 5-byte header leaves the number at addresses that may not be
    // aligned.
    std::memcpy(&number, header, sizeof number);
    EXPECT_EQ(number, 1u);
    // The byte after the 4-byte number is the in-use flag: 1 while handed out, 0 after Free.
    EXPECT_EQ(header[4], 1);
    basic.Free(object);
    EXPECT_EQ(header[4], 0);

    PageAllocator extended(sizeof(Object), Config(1, 1, true, 0, BlockHeaderKind::Extended));
    // With a single object in the only page, each round gets the same block again. Its 16-bit use
    // counter therefore has to survive Free and reach 3.
    for (int use = 1; use <= 3; ++use)
    {
        auto* again = static_cast<unsigned char*>(extended.Allocate());
        std::uint16_t uses = 0;
        std::memcpy(&uses, again - extended.GetHeaderSize(), sizeof uses);
        EXPECT_EQ(uses, use);
        extended.Free(again);
    }

    PageAllocator external(sizeof(Object), Config(2, 1, true, 0, BlockHeaderKind::External));
    auto* labelled = static_cast<unsigned char*>(external.Allocate("enemy"));
    MemBlockInfo* info = nullptr;
    // An external header is only a pointer; the flag, label and number live in a separate record.
    std::memcpy(&info, labelled - external.GetHeaderSize(), sizeof info);
    // A fatal check, so the test stops before reading through a null pointer.
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->inUse);
    EXPECT_EQ(info->label, "enemy");
    EXPECT_EQ(info->allocationNumber, 1u);
    // One object is left in use: the allocator's destructor frees its record.
    external.Allocate();
}

TEST(PageAllocator, DumpValidateAndFreeEmptyPages)
{
    // The tests below reach three pages, so a maxPages of 0 does not stop the allocator from
    // growing.
    PageAllocator allocator(sizeof(Object), Config(2, 0, true, 1, BlockHeaderKind::Basic));
    std::vector<void*> objects;
    for (int i = 0; i < 6; ++i)
        objects.push_back(allocator.Allocate());
    EXPECT_EQ(allocator.GetStats().pagesInUse, 3u);

    // Empty the page of the first two objects and one object of another page.
    allocator.Free(objects[0]);
    // Pages fill one after another, so objects 0 and 1 share a page, which is now empty; object 4
    // leaves its page half used.
    allocator.Free(objects[1]);
    allocator.Free(objects[4]);
    std::set<const void*> dumped;
    EXPECT_EQ(allocator.DumpMemoryInUse([&](const void* object, std::size_t size) {
        dumped.insert(object);
        EXPECT_EQ(size, sizeof(Object));
    }),
              3u);
    EXPECT_EQ(dumped, (std::set<const void*>{objects[2], objects[3], objects[5]}));

    // The pad is a single byte here, and this overwrites the one to the right of object 3.
    static_cast<char*>(objects[3])[sizeof(Object)] = 0;
    std::vector<const void*> corrupted;
    EXPECT_EQ(allocator.ValidatePages([&](const void* object, std::size_t) { corrupted.push_back(object); }), 1u);
    EXPECT_EQ(corrupted, std::vector<const void*>{objects[3]});
    // The byte is put back because freeing object 3 further down would otherwise raise the
    // corruption error.
    static_cast<unsigned char*>(objects[3])[sizeof(Object)] = PageAllocator::kPadPattern;

    EXPECT_EQ(allocator.FreeEmptyPages(), 1u);
    EXPECT_EQ(allocator.GetStats().pagesInUse, 2u);
    // Three objects were free and two went with their page. They must also leave the free list, or
    // a later Allocate could return memory of a page that is gone.
    EXPECT_EQ(allocator.GetStats().freeObjects, 1u);
    // The remaining free object is the one of a kept page, and the freed page's are gone.
    EXPECT_EQ(allocator.Allocate(), objects[4]);
    // The free list is empty after object 4 was taken, so this makes a third page.
    void* fresh = allocator.Allocate();
    EXPECT_EQ(allocator.GetStats().pagesInUse, 3u);
    allocator.Free(fresh);
    for (int i : {2, 3, 4, 5})
        allocator.Free(objects[static_cast<std::size_t>(i)]);
    // With the rest freed all three pages are empty, so the page list ends up null and no free
    // objects remain.
    EXPECT_EQ(allocator.FreeEmptyPages(), 3u);
    EXPECT_EQ(allocator.GetPageList(), nullptr);
    EXPECT_EQ(allocator.GetStats().freeObjects, 0u);
}

TEST(PageAllocator, HeapModeCountsButUsesNoPages)
{
    PageAllocatorConfig config = Config(2, 1, true);
    // The limit of one page with two objects would make the third Allocate fail in page mode; in
    // heap mode it has no effect, while the counters still work.
    config.useHeap = true;
    PageAllocator allocator(sizeof(Object), config);
    EXPECT_EQ(allocator.GetPageList(), nullptr);
    void* a = allocator.Allocate();
    void* b = allocator.Allocate();
    void* c = allocator.Allocate();
    EXPECT_EQ(allocator.GetStats().objectsInUse, 3u);
    EXPECT_EQ(allocator.GetStats().pagesInUse, 0u);
    for (void* object : {a, b, c})
        allocator.Free(object);
    EXPECT_EQ(allocator.GetStats().deallocations, 3u);
}

TEST(PageAllocator, SmallObjectsStillChainAndNullIsIgnored)
{
    // A one-byte object cannot hold the pointer that links free objects, so blocks must be made
    // large enough for it. Four distinct addresses show that they do not overlap.
    PageAllocator allocator(1, Config(4, 1, false));
    std::set<void*> seen;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(seen.insert(allocator.Allocate()).second);
    // Freeing null neither throws nor counts as a deallocation.
    allocator.Free(nullptr);
    EXPECT_EQ(allocator.GetStats().deallocations, 0u);
}
} // namespace
