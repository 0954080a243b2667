// The broad phase: the list of every registered collider's bounding box, in the order the boxes
// joined, and a spatial index over them for box, segment and point searches.
//
// The index has two parts. Boxes whose collider never moves by itself (no body, or a static one)
// sit in a tree of their own that is bulk-loaded only when the static set changes: a static box
// joins or leaves, turns dynamic, or its bounds differ from the ones the tree holds (code moved
// or resized it; the collider's shape update reports that). The step searches the same static
// boxes through a copy sorted along their main axis. The moving boxes are copied at every step
// (Rebuild) into a list sorted along one axis, which the step's searches sweep; the list stays
// nearly sorted from step to step, so keeping it sorted costs little. Other searches (rays,
// points) read the static tree and a tree of the moving copies, bulk-loaded at the first such
// search after a step. The index is rebuilt whenever a search
// finds the list changed since the last build, so a search never returns a box that has left.
// Public searches report list positions, sorted, so that callers visit boxes in list order
// whatever the index's inner layout; the step's own search skips that sort, because the order in
// which one searching box meets its candidates does not change the result.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

class AABB;
class Collider;
struct ColliderRecord;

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
    // Brings the index up to the listed boxes as they stand: the moving list always, the static
    // tree only when the static set or a static box's bounds changed.
    void Rebuild();
    // The two halves of Rebuild, for the step, which refits the moving boxes in between: the
    // static part, which also settles which boxes move; then the moving part.
    void Classify();
    void RebuildMoving();
    // A static box's bounds changed (its collider's shape update tells): Classify checks them.
    void NoteStaticBoundsChanged() { m_staticBoundsChanged = true; }
    // Whether the box at the list position sat in the static tree at the last Classify.
    bool IsStaticSlot(std::size_t slot) const { return m_staticBounds[slot].indexed; }
    // The list positions of the boxes that are not static, ascending, while they are the same
    // set as at the last Rebuild; null when that set may have changed since.
    const std::vector<std::uint32_t>* GetMovingSlots() const
    {
        return m_movingSetCurrent ? &m_movingSlots : nullptr;
    }

    // List positions of the boxes that intersect the box (closed intervals), ascending.
    void QueryBox(const AABB& box, std::vector<std::uint32_t>& out);
    // The same positions in the index's order (static boxes first), for callers that do not
    // depend on the order.
    void QueryBoxUnordered(const AABB& box, std::vector<std::uint32_t>& out);
    // The same, with the record of each found box's collider beside its position (null for a
    // box without a collider).
    void QueryBoxUnordered(const AABB& box, std::vector<std::uint32_t>& out, std::vector<ColliderRecord*>& records);
    // List positions of the boxes that the segment meets (a start inside counts), ascending.
    void QuerySegment(const glm::vec2& from, const glm::vec2& to, std::vector<std::uint32_t>& out);
    // List positions of the boxes whose interior strictly holds the point, ascending.
    void QueryPoint(const glm::vec2& point, std::vector<std::uint32_t>& out);

    const std::vector<AABB*>& GetBoxes() const { return m_boxes; }
    // Counts the times listed boxes' positions changed (a box left, or the list was emptied):
    // a position noted while the count stays is still the box's.
    std::uint64_t GetSlotShifts() const { return m_slotShifts; }
    std::size_t GetBoxCount() const { return m_boxes.size(); }
    bool IsIndexBuilt() const;
    // How often the static tree has been bulk-loaded since the broad phase began (for tests and
    // the benchmark).
    std::uint64_t GetStaticBuildCount() const { return m_staticBuilds; }

private:
    struct Index;
    // The bounds a static box had when the static tree was built.
    struct StaticBounds
    {
        float minX, minY, maxX, maxY;
        bool indexed;  // the box is in the static tree
    };

    // A moving box as the last build copied it, along the sweep axis (a) and the other one (b).
    struct MovingBounds
    {
        float minA, maxA, minB, maxB;
        std::uint32_t slot;  // the box's list position, kept with the list
        const AABB* box;
        // The record of the box's collider, so that a search hands it out without reading the
        // box; it stays while the box is listed (a collider's record moves only when it joins or
        // leaves a world).
        ColliderRecord* record;
    };
    // The bounds alone, which the static sweep scans: a search reads the rest of an entry only
    // for a box it finds.
    struct SweepBounds
    {
        float minA, maxA, minB, maxB;
    };
    // What a search hands out for a static box it finds, by the same index: a few neighbouring
    // finds share a line.
    struct SweepFound
    {
        ColliderRecord* record;
        std::uint32_t slot;
    };
    template <class Emit>
    void Search(const AABB& box, Emit emit);
    // The first position of the sorted list whose minA is not below value, as std::lower_bound
    // finds it, searched outwards from hint (the previous search's answer). The step's searches
    // come in list order, which follows the level, so each starts near where the one before
    // ended: the search reads a few neighbouring entries, whatever the length of the list.
    template <class Bounds>
    static std::size_t LowerBound(const std::vector<Bounds>& list, float value, std::size_t& hint);

    void EnsureIndex();
    // The tree over the moving copies, for the public searches.
    void EnsureMovingTree();
    void SortMoving();
    void BuildStaticSweep();

    std::vector<AABB*> m_boxes;
    std::vector<StaticBounds> m_staticBounds;  // by list position
    std::unique_ptr<Index> m_index;
    bool m_indexCurrent = false;
    bool m_staticCurrent = false;
    // Classify compares every box with what the static tree holds only when a static box's
    // bounds or any body's kind may have changed since the last time.
    bool m_staticBoundsChanged = true;
    std::uint64_t m_kindChanges = 0;
    // The moving boxes, sorted by minA; the list order is kept between steps while no box
    // joins, leaves or changes kind.
    std::vector<MovingBounds> m_moving;
    std::vector<std::uint32_t> m_movingSlots;  // the same boxes by list position
    std::size_t m_movingHint = 0;
    bool m_movingSetCurrent = false;
    bool m_movingTreeCurrent = false;
    int m_sweepAxis = 0;
    float m_widestMoving = 0.0f;  // the largest maxA - minA of the list
    // The step's copy of the static tree: a list sorted along m_staticAxis and the long boxes.
    std::vector<MovingBounds> m_staticSweep;
    std::vector<SweepBounds> m_staticSweepBounds;  // the same entries' bounds, by the same index
    std::vector<SweepFound> m_staticSweepFound;    // and their positions and records
    std::vector<MovingBounds> m_staticLarge;
    std::size_t m_staticHint = 0;
    int m_staticAxis = 0;
    float m_widestStatic = 0.0f;
    std::uint64_t m_staticBuilds = 0;
    std::uint64_t m_slotShifts = 0;
};
