// Hands out fixed-size objects from pages of memory allocated a few objects at a time, with
// optional debug checks that catch bad frees, double frees and writes past an object.
//
// A page is laid out as: a pointer to the next page, left alignment bytes, then per object a
// header, pad bytes, the object, pad bytes and (between objects) alignment bytes. Free objects are
// chained through their first bytes. With debug checks on, memory carries fill patterns
// (kUnallocatedPattern and the others below) and Free verifies the pointer and the pad bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

// The error of the page allocator: a code and a message naming the failing operation.
class OAException : public std::exception
{
public:
    enum Code : int
    {
        kNoMemory = 0,       // the system had no memory for a page or a header record
        kNoPages = 1,        // the page limit is reached
        kBadBoundary = 2,    // a freed pointer is not the start of an object of any page
        kMultipleFree = 3,   // an object was freed twice
        kCorruptedBlock = 4, // the pad bytes around an object were overwritten
    };

    OAException(int code, const std::string& message) : m_code(code), m_message(message) {}
    int GetCode() const { return m_code; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    int m_code;
    std::string m_message;
};

// The record of an object with an external header.
struct MemBlockInfo
{
    bool inUse = false;
    std::string label;
    unsigned allocationNumber = 0;
};

enum class BlockHeaderKind
{
    None,     // no header
    Basic,    // allocation number and in-use flag
    Extended, // a count of how often the object was handed out, then as Basic
    External, // a pointer to a MemBlockInfo allocated separately
};

struct PageAllocatorConfig
{
    bool useHeap = false;            // hand every object out from the general heap instead
    unsigned objectsPerPage = 4;
    unsigned maxPages = 3;           // 0 means no limit
    bool debugChecks = false;
    unsigned padBytes = 0;           // on each side of every object
    BlockHeaderKind headerKind = BlockHeaderKind::None;
    unsigned alignment = 0;          // of every object's address; 0 or 1 means none
};

struct PageAllocatorStats
{
    std::size_t objectSize = 0;
    std::size_t pageSize = 0;
    unsigned freeObjects = 0;
    unsigned objectsInUse = 0;
    unsigned pagesInUse = 0;
    unsigned mostObjects = 0; // the most objects in use at once
    unsigned allocations = 0;
    unsigned deallocations = 0;
};

class PageAllocator
{
public:
    static constexpr unsigned char kUnallocatedPattern = 0xAA;
    static constexpr unsigned char kAllocatedPattern = 0xBB;
    static constexpr unsigned char kFreedPattern = 0xCC;
    static constexpr unsigned char kPadPattern = 0xDD;
    static constexpr unsigned char kAlignmentPattern = 0xEE;

    // Objects of objectSize bytes (at least 1). The first page is allocated at once, unless the
    // heap is used.
    PageAllocator(std::size_t objectSize, const PageAllocatorConfig& config);
    PageAllocator(const PageAllocator&) = delete;
    PageAllocator& operator=(const PageAllocator&) = delete;
    ~PageAllocator();

    // label is kept only with external headers.
    void* Allocate(const char* label = nullptr);
    // A null pointer is ignored.
    void Free(void* object);

    using BlockCallback = std::function<void(const void* object, std::size_t size)>;
    // Calls back for every object in use; returns their count.
    unsigned DumpMemoryInUse(const BlockCallback& callback) const;
    // Calls back for every object whose pad bytes were overwritten; returns their count.
    unsigned ValidatePages(const BlockCallback& callback) const;
    // Returns the pages that hold no object in use to the system; returns their count.
    unsigned FreeEmptyPages();

    const PageAllocatorConfig& GetConfig() const { return m_config; }
    const PageAllocatorStats& GetStats() const { return m_stats; }
    // The newest page; each page starts with the pointer to the next.
    const void* GetPageList() const { return m_pages; }
    std::size_t GetHeaderSize() const { return m_headerSize; }

private:
    void AllocateNewPage();
    unsigned char* FirstObject(unsigned char* page) const;
    unsigned char* HeaderOf(unsigned char* object) const { return object - m_config.padBytes - m_headerSize; }
    unsigned char* FindPage(const unsigned char* address) const;
    bool IsOnFreeList(const unsigned char* object) const;
    bool IsInUse(unsigned char* object) const;
    bool PadsIntact(const unsigned char* object) const;
    void MarkAllocated(unsigned char* object, const char* label);
    void MarkFreed(unsigned char* object);
    template <class Visit>
    void ForEachObject(Visit visit) const;

    PageAllocatorConfig m_config;
    PageAllocatorStats m_stats;
    std::size_t m_slotSize;       // the object's bytes, at least a pointer for the free chain
    std::size_t m_headerSize;
    std::size_t m_leftAlignment;  // bytes between the page's next pointer and the first header
    std::size_t m_interAlignment; // bytes between one object's pad and the next header
    std::size_t m_stride;         // from one header to the next
    std::size_t m_pageAlignment;
    unsigned char* m_pages = nullptr;
    unsigned char* m_freeList = nullptr;
};
