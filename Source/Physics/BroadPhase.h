// The broad phase: the list of every registered collider's bounding box, in the order the boxes
// joined, and a spatial index over them for box, segment and point searches.
//
// The index is rebuilt by bulk loading, once per physics step (Rebuild) and whenever a search
// finds the list changed since the last build, so a search never returns a box that has left.
// Searches report list positions, sorted, so that callers visit boxes in list order whatever
// the index's inner layout.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

class AABB;

class BroadPhase
{
public:
    BroadPhase();
    ~BroadPhase();
    BroadPhase(const BroadPhase&) = delete;
    BroadPhase& operator=(const BroadPhase&) = delete;

    // Appends the box unless it is listed already.
    void Add(AABB* box);
    // Takes the box out of the list at once; nothing when it is not listed.
    void Remove(AABB* box);
    // Empties the list and drops the index.
    void Clear();
    // Rebuilds the index over the listed boxes as they stand.
    void Rebuild();

    // List positions of the boxes that intersect the box (closed intervals), ascending.
    void QueryBox(const AABB& box, std::vector<std::uint32_t>& out);
    // List positions of the boxes that the segment meets (a start inside counts), ascending.
    void QuerySegment(const glm::vec2& from, const glm::vec2& to, std::vector<std::uint32_t>& out);
    // List positions of the boxes whose interior strictly holds the point, ascending.
    void QueryPoint(const glm::vec2& point, std::vector<std::uint32_t>& out);

    const std::vector<AABB*>& GetBoxes() const { return m_boxes; }
    std::size_t GetBoxCount() const { return m_boxes.size(); }
    bool IsIndexBuilt() const;

private:
    struct Index;

    void EnsureIndex();

    std::vector<AABB*> m_boxes;
    std::unique_ptr<Index> m_index;
    bool m_indexCurrent = false;
};
