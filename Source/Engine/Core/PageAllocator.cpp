/*
 * Carves pages into equal slots and runs them through one free list: a new page pushes its slots
 * onto it, Allocate pops the head and Free pushes the object back. The sizes worked out in the
 * constructor stay fixed afterwards, and the address calculations rest on them. The chains of
 * pages and of free objects live in the managed memory itself, so a link must be read before its
 * memory is filled or released. Heap mode bypasses pages, headers and checks and keeps only the
 * counts.
 */
#include "Engine/Core/PageAllocator.h"

#include <cstring>
#include <limits>
#include <new>

namespace
{
// Header layouts: Basic is the allocation number (4 bytes) and the in-use flag (1 byte); Extended
// puts a 2-byte hand-out count in front; External holds one pointer.
constexpr std::size_t kNumberBytes = sizeof(std::uint32_t);
constexpr std::size_t kFlagBytes = 1;
constexpr std::size_t kUseCountBytes = sizeof(std::uint16_t);
constexpr std::size_t kBasicHeaderSize = kNumberBytes + kFlagBytes;
constexpr std::size_t kExtendedHeaderSize = kUseCountBytes + kBasicHeaderSize;
constexpr std::size_t kExternalHeaderSize = sizeof(MemBlockInfo*);
constexpr std::size_t kPointerSize = sizeof(void*);

std::size_t HeaderSize(BlockHeaderKind kind)
{
    switch (kind)
    {
    case BlockHeaderKind::Basic:
        return kBasicHeaderSize;
    case BlockHeaderKind::Extended:
        return kExtendedHeaderSize;
    case BlockHeaderKind::External:
        return kExternalHeaderSize;
    case BlockHeaderKind::None:
        break;
    }
    return 0;
}

// Bytes to add to offset to reach a multiple of alignment.
std::size_t PadTo(std::size_t offset, std::size_t alignment)
{
    // The outer remainder turns a full alignment into 0: offset 16 with alignment 8 gives (8 - 0)
    // % 8 = 0, while offset 15 gives 1. Alignments 0 and 1 need no padding, and testing for them
    // first avoids a division by zero.
    return alignment > 1 ? (alignment - offset % alignment) % alignment : 0;
}

// Copies bytes instead of dereferencing, because links can sit at unaligned addresses: with 8-byte
// pointers, a basic header, no pads and no alignment, the first object starts at offset 8 + 5 =
// 13.
unsigned char* ReadPointer(const unsigned char* at)
{
    unsigned char* value = nullptr;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void WritePointer(unsigned char* at, const void* value) { std::memcpy(at, &value, sizeof value); }

MemBlockInfo* ReadInfo(const unsigned char* header)
{
    MemBlockInfo* info = nullptr;
    std::memcpy(&info, header, sizeof info);
    return info;
}

void WriteInfo(unsigned char* header, MemBlockInfo* info) { std::memcpy(header, &info, sizeof info); }

// Multiplication and addition that report an overflow instead of wrapping.
bool Multiply(std::size_t a, std::size_t b, std::size_t& result)
{
    // Divides rather than multiplies, so the test itself cannot wrap; a is compared with 0 first
    // because it is the divisor.
    if (a != 0 && b > std::numeric_limits<std::size_t>::max() / a)
        return false;
    result = a * b;
    return true;
}

bool Add(std::size_t a, std::size_t b, std::size_t& result)
{
    if (b > std::numeric_limits<std::size_t>::max() - a)
        return false;
    result = a + b;
    return true;
}
} // namespace

// Example with 8-byte pointers, 10-byte objects, a basic header of 5 bytes, 2 pad bytes, alignment
// 8 and 4 objects per page: the left alignment is PadTo(15, 8) = 1, the alignment between objects
// is PadTo(19, 8) = 5 and the stride is 24, so objects start at offsets 16, 40, 64 and 88.
PageAllocator::PageAllocator(std::size_t objectSize, const PageAllocatorConfig& config)
    : m_config(config),
      m_slotSize(objectSize < kPointerSize ? kPointerSize : objectSize),
      m_headerSize(HeaderSize(config.headerKind))
{
    const std::size_t alignment = config.alignment;
    const std::size_t pads = 2 * std::size_t{config.padBytes};
    // Every object's address is aligned: the first through the left alignment, the others
    // because the stride is a multiple of the alignment.
    m_leftAlignment = PadTo(kPointerSize + m_headerSize + config.padBytes, alignment);
    m_interAlignment = PadTo(m_headerSize + pads + m_slotSize, alignment);
    m_stride = m_headerSize + pads + m_slotSize + m_interAlignment;
    // Pages are allocated and released with this same value, as aligned operator new and operator
    // delete require.
    m_pageAlignment = alignment > alignof(std::max_align_t) ? alignment : alignof(std::max_align_t);

    m_stats.objectSize = objectSize;
    std::size_t objects = 0;
    std::size_t pageSize = 0;
    // The last object needs no alignment bytes after it, so one m_interAlignment comes off: 9 + 4
    // * 24 - 5 = 100 bytes in the example above. The test for zero objects comes first, since the
    // subtraction could wrap without it.
    const bool fits = config.objectsPerPage > 0 && Multiply(m_stride, config.objectsPerPage, objects) &&
                      Add(kPointerSize + m_leftAlignment, objects - m_interAlignment, pageSize);
    if (!fits)
        throw OAException(OAException::kNoMemory, "AllocateNewPage: the page size is out of range.");
    m_stats.pageSize = pageSize;

    // Heap mode leaves the page list empty, so the page walks and FreeEmptyPages find nothing to
    // do there.
    if (!config.useHeap)
        AllocateNewPage();
}

PageAllocator::~PageAllocator()
{
    // The records go before the pages, since the pointers to them are stored in the page headers.
    // Free objects hold a null pointer, which delete ignores, so this releases the records of
    // objects still in use.
    if (m_config.headerKind == BlockHeaderKind::External)
    {
        ForEachObject([this](unsigned char* object) { delete ReadInfo(HeaderOf(object)); });
    }
    while (m_pages != nullptr)
    {
        unsigned char* next = ReadPointer(m_pages);
        ::operator delete(m_pages, std::align_val_t(m_pageAlignment));
        m_pages = next;
    }
}

// Visits used and free objects alike, newest page first and by ascending address within a page.
// The link to the next page is read after the page's objects are visited, so visit must not
// release pages.
template <class Visit>
void PageAllocator::ForEachObject(Visit visit) const
{
    for (unsigned char* page = m_pages; page != nullptr; page = ReadPointer(page))
    {
        unsigned char* object = FirstObject(page);
        for (unsigned i = 0; i < m_config.objectsPerPage; ++i, object += m_stride)
            visit(object);
    }
}

unsigned char* PageAllocator::FirstObject(unsigned char* page) const
{
    return page + kPointerSize + m_leftAlignment + m_headerSize + m_config.padBytes;
}

void PageAllocator::AllocateNewPage()
{
    // With maxPages 3 the fourth page is refused; pages released by FreeEmptyPages no longer
    // count. Both exceptions here are thrown before any member changes.
    if (m_config.maxPages != 0 && m_stats.pagesInUse >= m_config.maxPages)
        throw OAException(OAException::kNoPages, "AllocateNewPage: the maximum number of pages is reached.");
    unsigned char* page = nullptr;
    try
    {
        page = static_cast<unsigned char*>(::operator new(m_stats.pageSize, std::align_val_t(m_pageAlignment)));
    }
    catch (const std::bad_alloc&)
    {
        throw OAException(OAException::kNoMemory, "AllocateNewPage: no system memory available.");
    }

    // The whole page is filled first and its parts are overwritten below, which leaves this
    // pattern in the alignment bytes alone.
    if (m_config.debugChecks)
    {
        std::memset(page, kAlignmentPattern, m_stats.pageSize);
    }
    WritePointer(page, m_pages);
    m_pages = page;
    ++m_stats.pagesInUse;

    // Pushing the objects in address order leaves the last one at the head: with 4 objects per
    // page, a new page hands out index 3 first, then 2, 1 and 0.
    unsigned char* object = FirstObject(page);
    for (unsigned i = 0; i < m_config.objectsPerPage; ++i, object += m_stride)
    {
        // Needed even without debug checks: IsInUse reads the flag or record pointer from here,
        // the extended count starts from this zero, and the destructor deletes whatever record
        // pointer it finds.
        std::memset(HeaderOf(object), 0, m_headerSize);
        if (m_config.debugChecks)
        {
            std::memset(object - m_config.padBytes, kPadPattern, m_config.padBytes);
            std::memset(object + m_slotSize, kPadPattern, m_config.padBytes);
            std::memset(object, kUnallocatedPattern, m_slotSize);
        }
        // Written after the fill, because the link occupies the object's first bytes.
        WritePointer(object, m_freeList);
        m_freeList = object;
        ++m_stats.freeObjects;
    }
}

void* PageAllocator::Allocate(const char* label)
{
    if (m_config.useHeap)
    {
        unsigned char* object = nullptr;
        try
        {
            object = new unsigned char[m_stats.objectSize];
        }
        catch (const std::bad_alloc&)
        {
            throw OAException(OAException::kNoMemory, "Allocate: no system memory available.");
        }
        ++m_stats.allocations;
        ++m_stats.objectsInUse;
        if (m_stats.objectsInUse > m_stats.mostObjects)
            m_stats.mostObjects = m_stats.objectsInUse;
        return object;
    }

    // If this throws, the exception reaches the caller with the counts and both chains unchanged.
    if (m_freeList == nullptr)
        AllocateNewPage();
    unsigned char* object = m_freeList;
    // The header is written before the object leaves the free list, so a failing header record
    // leaves the allocator as it was.
    ++m_stats.allocations;
    // MarkAllocated takes the allocation number from the count just raised, so the first object
    // gets number 1.
    try
    {
        MarkAllocated(object, label);
    }
    catch (...)
    {
        --m_stats.allocations;
        throw;
    }
    // The link must be read before the fill below overwrites it.
    m_freeList = ReadPointer(object);
    if (m_config.debugChecks)
        std::memset(object, kAllocatedPattern, m_slotSize);
    --m_stats.freeObjects;
    ++m_stats.objectsInUse;
    if (m_stats.objectsInUse > m_stats.mostObjects)
        m_stats.mostObjects = m_stats.objectsInUse;
    return object;
}

void PageAllocator::MarkAllocated(unsigned char* object, const char* label)
{
    unsigned char* header = HeaderOf(object);
    const auto number = static_cast<std::uint32_t>(m_stats.allocations);
    switch (m_config.headerKind)
    {
    case BlockHeaderKind::None:
        break;
    case BlockHeaderKind::Extended:
    {
        // Raises the count, then steps over its 2 bytes so that the basic case can write behind
        // it: the number lands at header offset 2 and the flag at offset 6.
        std::uint16_t uses = 0;
        std::memcpy(&uses, header, kUseCountBytes);
        ++uses;
        std::memcpy(header, &uses, kUseCountBytes);
        header += kUseCountBytes;
    }
        [[fallthrough]];
    case BlockHeaderKind::Basic:
        std::memcpy(header, &number, kNumberBytes);
        header[kNumberBytes] = 1;
        break;
    case BlockHeaderKind::External:
        // Either the record or its label can run out of memory. The header is written only once
        // the record is complete, so a failure leaves the null pointer that marks the object as
        // free.
        try
        {
            WriteInfo(header, new MemBlockInfo{true, label != nullptr ? label : "", number});
        }
        catch (const std::bad_alloc&)
        {
            throw OAException(OAException::kNoMemory, "MemBlockInfo: no system memory available.");
        }
        break;
    }
}

void PageAllocator::MarkFreed(unsigned char* object)
{
    unsigned char* header = HeaderOf(object);
    switch (m_config.headerKind)
    {
    case BlockHeaderKind::None:
        break;
    case BlockHeaderKind::Extended:
        header += kUseCountBytes; // the hand-out count stays
        [[fallthrough]];
    case BlockHeaderKind::Basic:
        std::memset(header, 0, kBasicHeaderSize);
        break;
    case BlockHeaderKind::External:
        // IsInUse reads the null written next as free, and it keeps the destructor from deleting
        // the record a second time.
        delete ReadInfo(header);
        WriteInfo(header, nullptr);
        break;
    }
}

void PageAllocator::Free(void* pointer)
{
    auto* object = static_cast<unsigned char*>(pointer);
    if (object == nullptr)
        return;
    if (m_config.useHeap)
    {
        delete[] object;
        ++m_stats.deallocations;
        --m_stats.objectsInUse;
        return;
    }

    // The checks come before any change, so a refused free leaves the header, the free list and
    // the counts as they were. Their order matters too: the header and pads can be read only once
    // the pointer is known to be the start of an object.
    if (m_config.debugChecks)
    {
        unsigned char* page = FindPage(object);
        if (page == nullptr)
            throw OAException(OAException::kBadBoundary, "Free: the pointer is not in any page.");
        const unsigned char* first = FirstObject(page);
        // The comparison with first precedes the cast, which would turn a negative distance into a
        // huge value. No upper test is needed: the page ends no later than where one more object
        // would start, so a multiple of the stride inside it is one of its objects.
        if (object < first || static_cast<std::size_t>(object - first) % m_stride != 0)
            throw OAException(OAException::kBadBoundary, "Free: the pointer is not on an object boundary.");
        if (!IsInUse(object))
            throw OAException(OAException::kMultipleFree, "Free: the object was already freed.");
        if (!PadsIntact(object))
            throw OAException(OAException::kCorruptedBlock, "Free: the pad bytes of the object were overwritten.");
    }

    MarkFreed(object);
    // The fill precedes the link, which it would otherwise destroy; the freed pattern is therefore
    // visible only behind the link.
    if (m_config.debugChecks)
        std::memset(object, kFreedPattern, m_slotSize);
    WritePointer(object, m_freeList);
    // The object freed last is the next one handed out.
    m_freeList = object;
    ++m_stats.freeObjects;
    --m_stats.objectsInUse;
    ++m_stats.deallocations;
}

unsigned char* PageAllocator::FindPage(const unsigned char* address) const
{
    // Addresses of different pages are compared only through std::less, which orders any
    // pointers; the page is found by containment, not by order.
    for (unsigned char* page = m_pages; page != nullptr; page = ReadPointer(page))
    {
        if (!std::less<const unsigned char*>()(address, page) &&
            std::less<const unsigned char*>()(address, page + m_stats.pageSize))
            return page;
    }
    return nullptr;
}

bool PageAllocator::IsOnFreeList(const unsigned char* object) const
{
    for (const unsigned char* free = m_freeList; free != nullptr; free = ReadPointer(free))
    {
        if (free == object)
            return true;
    }
    return false;
}

// With a header the answer takes one read; without one it takes a search of the free list, so
// DumpMemoryInUse then costs up to objects times free objects. The pointer must be the start of an
// object.
bool PageAllocator::IsInUse(unsigned char* object) const
{
    const unsigned char* header = HeaderOf(object);
    switch (m_config.headerKind)
    {
    case BlockHeaderKind::Basic:
        return header[kNumberBytes] != 0;
    case BlockHeaderKind::Extended:
        return header[kUseCountBytes + kNumberBytes] != 0;
    case BlockHeaderKind::External:
        return ReadInfo(header) != nullptr;
    case BlockHeaderKind::None:
        break;
    }
    return !IsOnFreeList(object);
}

bool PageAllocator::PadsIntact(const unsigned char* object) const
{
    for (unsigned i = 1; i <= m_config.padBytes; ++i)
    {
        // i = 1 tests the bytes that touch the slot, object[-1] and object[m_slotSize], and larger
        // values move outwards. With no pad bytes the loop does not run and the object counts as
        // intact.
        if (object[-static_cast<std::ptrdiff_t>(i)] != kPadPattern || object[m_slotSize + i - 1] != kPadPattern)
            return false;
    }
    return true;
}

unsigned PageAllocator::DumpMemoryInUse(const BlockCallback& callback) const
{
    unsigned count = 0;
    ForEachObject([&](unsigned char* object) {
        if (IsInUse(object))
        {
            callback(object, m_stats.objectSize);
            ++count;
        }
    });
    return count;
}

unsigned PageAllocator::ValidatePages(const BlockCallback& callback) const
{
    // Without debug checks the pads are not filled with kPadPattern, so comparing them would
    // report undamaged objects.
    if (!m_config.debugChecks || m_config.padBytes == 0)
        return 0;
    unsigned count = 0;
    ForEachObject([&](unsigned char* object) {
        if (!PadsIntact(object))
        {
            callback(object, m_stats.objectSize);
            ++count;
        }
    });
    return count;
}

unsigned PageAllocator::FreeEmptyPages()
{
    unsigned freed = 0;
    unsigned char* previous = nullptr; // the last page kept
    unsigned char* page = m_pages;
    while (page != nullptr)
    {
        // Read now, because the page may be gone by the end of this pass.
        unsigned char* const next = ReadPointer(page);
        bool empty = true;
        unsigned char* object = FirstObject(page);
        for (unsigned i = 0; i < m_config.objectsPerPage && empty; ++i, object += m_stride)
            empty = !IsInUse(object);
        if (!empty)
        {
            previous = page;
            page = next;
            continue;
        }

        // Unchain the page's objects from the free list, then the page from the page list.
        unsigned char* keptFree = nullptr;
        // Relinks the list in place and keeps its order: with A, B, C chained and B on this page,
        // A ends up linked to C. The page must still be on the page list here, since FindPage
        // searches that list; unlinked earlier, its objects would not match and would stay
        // chained.
        unsigned char* free = m_freeList;
        while (free != nullptr)
        {
            unsigned char* const nextFree = ReadPointer(free);
            if (FindPage(free) != page)
            {
                if (keptFree == nullptr)
                    m_freeList = free;
                else
                    WritePointer(keptFree, free);
                keptFree = free;
            }
            free = nextFree;
        }
        // Ends the chain explicitly, since the last object kept may still link to one on the page
        // being released.
        if (keptFree == nullptr)
            m_freeList = nullptr;
        else
            WritePointer(keptFree, nullptr);

        if (previous == nullptr)
            m_pages = next;
        else
            WritePointer(previous, next);
        ::operator delete(page, std::align_val_t(m_pageAlignment));
        --m_stats.pagesInUse;
        // An empty page has all its objects on the free list, so exactly objectsPerPage of them
        // disappear.
        m_stats.freeObjects -= m_config.objectsPerPage;
        ++freed;
        // previous stays as it is: the page it names now links directly to next.
        page = next;
    }
    return freed;
}
