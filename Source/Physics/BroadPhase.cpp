#include "Physics/BroadPhase.h"

#include <algorithm>
#include <utility>

// Boost 1.74's geometry code includes one of Boost's own deprecated headers, which announces
// itself on every build unless allowed.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include "Physics/AABB.h"
#include "Physics/Collider.h"
#include "Physics/RigidBody.h"

BOOST_GEOMETRY_REGISTER_POINT_2D(glm::vec2, float, boost::geometry::cs::cartesian, x, y)

namespace
{
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

// A static box longer than this many times the median length along the sweep axis is kept out
// of the static sweep list.
constexpr float kLargeStaticFactor = 8.0f;
// Small nodes keep searches logarithmic in the number of boxes.
constexpr std::size_t kMaxNodeElements = 16;

using IndexBox = bg::model::box<glm::vec2>;
using IndexSegment = bg::model::segment<glm::vec2>;
// Each entry is a copy of a box as it stood at the build, with the box itself; the box knows
// its current list position, which removals of other boxes shift.
using IndexValue = std::pair<IndexBox, const AABB*>;
using Tree = bgi::rtree<IndexValue, bgi::rstar<kMaxNodeElements>>;

IndexBox ToIndexBox(const AABB& box)
{
    return IndexBox(glm::vec2(box.GetMin()), glm::vec2(box.GetMax()));
}

ColliderRecord* RecordOf(const AABB& box)
{
    const Collider* const collider = box.GetCollider();
    return collider != nullptr ? collider->GetRecord() : nullptr;
}

// A box whose collider has no body, or a static one, moves only when code refits it.
bool IsStaticBox(const AABB& box)
{
    const Collider* const collider = box.GetCollider();
    const RigidBody* const body = collider != nullptr ? collider->GetBody() : nullptr;
    return body == nullptr || body->GetPhysType() == kPhysStatic;
}

template <class Predicate>
void CollectUnordered(const Tree& tree, const Predicate& predicate, std::vector<std::uint32_t>& out)
{
    tree.query(predicate, boost::make_function_output_iterator(
                              [&out](const IndexValue& value)
                              { out.push_back(static_cast<std::uint32_t>(value.second->GetListSlot())); }));
}
}  // namespace

struct BroadPhase::Index
{
    Tree staticTree;
    Tree movingTree;
    std::vector<IndexValue> scratch;
};

BroadPhase::BroadPhase() = default;

BroadPhase::~BroadPhase()
{
    for (AABB* box : m_boxes) box->SetListSlot(AABB::kNotListed);
}

void BroadPhase::Add(AABB* box)
{
    if (box->GetListSlot() != AABB::kNotListed)
        return;
    box->SetListSlot(static_cast<int>(m_boxes.size()));
    m_boxes.push_back(box);
    m_staticBounds.push_back(StaticBounds{0.0f, 0.0f, 0.0f, 0.0f, false});
    m_indexCurrent = false;
    m_movingSetCurrent = false;
    // It may be static: the next Classify looks.
    m_staticBoundsChanged = true;
}

void BroadPhase::Remove(AABB* box)
{
    const int slot = box->GetListSlot();
    if (slot == AABB::kNotListed || static_cast<std::size_t>(slot) >= m_boxes.size() || m_boxes[slot] != box)
        return;
    // Only a static box leaving changes the static tree; the others only shift list positions,
    // which the trees read from the boxes themselves.
    if (m_staticBounds[slot].indexed)
        m_staticCurrent = false;
    else
        m_movingSetCurrent = false;
    ++m_slotShifts;
    m_boxes.erase(m_boxes.begin() + slot);
    m_staticBounds.erase(m_staticBounds.begin() + slot);
    box->SetListSlot(AABB::kNotListed);
    for (std::size_t i = static_cast<std::size_t>(slot); i < m_boxes.size(); ++i)
        m_boxes[i]->SetListSlot(static_cast<int>(i));
    // The sweep lists keep the positions with the boxes: those after the box move down one.
    for (std::vector<MovingBounds>* list : {&m_moving, &m_staticSweep, &m_staticLarge})
    {
        for (MovingBounds& bounds : *list)
        {
            if (bounds.slot > static_cast<std::uint32_t>(slot))
                --bounds.slot;
        }
    }
    for (SweepFound& found : m_staticSweepFound)
    {
        if (found.slot > static_cast<std::uint32_t>(slot))
            --found.slot;
    }
    for (std::uint32_t& moving : m_movingSlots)
    {
        if (moving > static_cast<std::uint32_t>(slot))
            --moving;
    }
    m_indexCurrent = false;
}

void BroadPhase::Clear()
{
    ++m_slotShifts;
    for (AABB* box : m_boxes) box->SetListSlot(AABB::kNotListed);
    m_boxes.clear();
    m_staticBounds.clear();
    m_index.reset();
    m_moving.clear();
    m_movingSlots.clear();
    m_staticSweep.clear();
    m_staticSweepBounds.clear();
    m_staticSweepFound.clear();
    m_staticLarge.clear();
    m_indexCurrent = false;
    m_staticCurrent = false;
    m_movingSetCurrent = false;
    m_movingTreeCurrent = false;
}

void BroadPhase::Rebuild()
{
    Classify();
    RebuildMoving();
}

void BroadPhase::Classify()
{
    if (!m_index)
    {
        m_index = std::make_unique<Index>();
        m_staticCurrent = false;
    }
    std::vector<IndexValue>& values = m_index->scratch;

    // Static boxes: the tree stays unless one joined, left, turned dynamic or moved.
    const std::uint64_t kindChanges = RigidBody::GetKindChangeCount();
    const bool check = m_staticBoundsChanged || kindChanges != m_kindChanges;
    m_staticBoundsChanged = false;
    m_kindChanges = kindChanges;
    for (std::size_t i = 0; check && i < m_boxes.size() && m_staticCurrent; ++i)
    {
        const AABB& box = *m_boxes[i];
        const StaticBounds& bounds = m_staticBounds[i];
        if (IsStaticBox(box) != bounds.indexed)
            m_staticCurrent = false;
        else if (bounds.indexed && (bounds.minX != box.GetMin().x || bounds.minY != box.GetMin().y ||
                                    bounds.maxX != box.GetMax().x || bounds.maxY != box.GetMax().y))
            m_staticCurrent = false;
    }
    if (!m_staticCurrent)
    {
        values.clear();
        for (std::size_t i = 0; i < m_boxes.size(); ++i)
        {
            const AABB& box = *m_boxes[i];
            StaticBounds& bounds = m_staticBounds[i];
            bounds.indexed = IsStaticBox(box);
            if (!bounds.indexed)
                continue;
            bounds.minX = box.GetMin().x;
            bounds.minY = box.GetMin().y;
            bounds.maxX = box.GetMax().x;
            bounds.maxY = box.GetMax().y;
            values.emplace_back(ToIndexBox(box), &box);
        }
        // The range constructor bulk-loads (packs) the tree.
        m_index->staticTree = Tree(values.begin(), values.end());
        BuildStaticSweep();
        m_staticCurrent = true;
        ++m_staticBuilds;
        // The boxes that are not static are the moving set: it may have changed with them.
        m_movingSetCurrent = false;
    }
}

void BroadPhase::RebuildMoving()
{
    if (!m_index)
        Classify();
    if (!m_movingSetCurrent)
    {
        // The moving set changed: list it afresh and sweep along the axis it spreads most.
        m_moving.clear();
        m_movingSlots.clear();
        float low[2] = {0.0f, 0.0f};
        float high[2] = {0.0f, 0.0f};
        for (std::size_t i = 0; i < m_boxes.size(); ++i)
        {
            if (m_staticBounds[i].indexed)
                continue;
            const AABB& box = *m_boxes[i];
            const glm::vec2 centre(box.GetCentre());
            for (int axis = 0; axis < 2; ++axis)
            {
                low[axis] = m_moving.empty() ? centre[axis] : std::min(low[axis], centre[axis]);
                high[axis] = m_moving.empty() ? centre[axis] : std::max(high[axis], centre[axis]);
            }
            m_moving.push_back(
                MovingBounds{0.0f, 0.0f, 0.0f, 0.0f, static_cast<std::uint32_t>(i), &box, RecordOf(box)});
            m_movingSlots.push_back(static_cast<std::uint32_t>(i));
        }
        m_sweepAxis = (high[1] - low[1]) > (high[0] - low[0]) ? 1 : 0;
        m_movingSetCurrent = true;
    }
    SortMoving();
    m_movingTreeCurrent = false;
    m_indexCurrent = true;
}

void BroadPhase::BuildStaticSweep()
{
    // Static boxes of ordinary size go into a list sorted along the axis they spread most; the
    // few much longer than the others (a long floor, a wall) into a short list of their own, so
    // that they do not widen every sweep.
    m_staticSweep.clear();
    m_staticSweepBounds.clear();
    m_staticSweepFound.clear();
    m_staticLarge.clear();
    float low[2] = {0.0f, 0.0f};
    float high[2] = {0.0f, 0.0f};
    std::vector<float> extents[2];
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
    {
        if (!m_staticBounds[i].indexed)
            continue;
        const StaticBounds& bounds = m_staticBounds[i];
        const float centre[2] = {(bounds.minX + bounds.maxX) * 0.5f, (bounds.minY + bounds.maxY) * 0.5f};
        for (int axis = 0; axis < 2; ++axis)
        {
            low[axis] = extents[0].empty() ? centre[axis] : std::min(low[axis], centre[axis]);
            high[axis] = extents[0].empty() ? centre[axis] : std::max(high[axis], centre[axis]);
        }
        extents[0].push_back(bounds.maxX - bounds.minX);
        extents[1].push_back(bounds.maxY - bounds.minY);
    }
    if (extents[0].empty())
        return;
    m_staticAxis = (high[1] - low[1]) > (high[0] - low[0]) ? 1 : 0;
    const int a = m_staticAxis;
    std::vector<float>& along = extents[a];
    std::nth_element(along.begin(), along.begin() + along.size() / 2, along.end());
    const float ordinary = std::max(along[along.size() / 2], 0.0f) * kLargeStaticFactor;
    m_widestStatic = 0.0f;
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
    {
        const StaticBounds& s = m_staticBounds[i];
        if (!s.indexed)
            continue;
        const auto slot = static_cast<std::uint32_t>(i);
        ColliderRecord* const record = RecordOf(*m_boxes[i]);
        const MovingBounds bounds = a == 0 ? MovingBounds{s.minX, s.maxX, s.minY, s.maxY, slot, m_boxes[i], record}
                                           : MovingBounds{s.minY, s.maxY, s.minX, s.maxX, slot, m_boxes[i], record};
        if (bounds.maxA - bounds.minA > ordinary)
        {
            m_staticLarge.push_back(bounds);
            continue;
        }
        m_widestStatic = std::max(m_widestStatic, bounds.maxA - bounds.minA);
        m_staticSweep.push_back(bounds);
    }
    std::stable_sort(m_staticSweep.begin(), m_staticSweep.end(),
                     [](const MovingBounds& x, const MovingBounds& y) { return x.minA < y.minA; });
    m_staticSweepBounds.reserve(m_staticSweep.size());
    m_staticSweepFound.reserve(m_staticSweep.size());
    for (const MovingBounds& bounds : m_staticSweep)
    {
        m_staticSweepBounds.push_back(SweepBounds{bounds.minA, bounds.maxA, bounds.minB, bounds.maxB});
        m_staticSweepFound.push_back(SweepFound{bounds.record, bounds.slot});
    }
}

template <class Bounds>
std::size_t BroadPhase::LowerBound(const std::vector<Bounds>& list, float value, std::size_t& hint)
{
    // Widens a range [low, high] around the hint, doubling the step, until the entry before low
    // lies below value and the entry at high does not (or the list ends); the answer lies in it.
    const auto below = [&list, value](std::size_t i) { return list[i].minA < value; };
    const std::size_t size = list.size();
    std::size_t low = 0;
    std::size_t high = std::min(hint, size);
    if (high < size && below(high))
    {
        low = high + 1;
        for (std::size_t step = 1;; step *= 2)
        {
            high = low + step;
            if (high >= size)
            {
                high = size;
                break;
            }
            if (!below(high))
                break;
            low = high + 1;
        }
    }
    else
    {
        for (std::size_t step = 1;; step *= 2)
        {
            if (high < step)
            {
                low = 0;
                break;
            }
            if (below(high - step))
            {
                low = high - step + 1;
                break;
            }
            high -= step;
        }
    }
    const auto found = std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(low),
                                        list.begin() + static_cast<std::ptrdiff_t>(high), value,
                                        [](const Bounds& bounds, float x) { return bounds.minA < x; });
    hint = static_cast<std::size_t>(found - list.begin());
    return hint;
}

void BroadPhase::SortMoving()
{
    const int a = m_sweepAxis;
    const int b = 1 - a;
    m_widestMoving = 0.0f;
    for (MovingBounds& moving : m_moving)
    {
        const glm::vec3& low = moving.box->GetMin();
        const glm::vec3& high = moving.box->GetMax();
        moving.minA = low[a];
        moving.maxA = high[a];
        moving.minB = low[b];
        moving.maxB = high[b];
        m_widestMoving = std::max(m_widestMoving, moving.maxA - moving.minA);
    }
    // Insertion sort: the boxes moved a little since the last step, so few of them move far.
    for (std::size_t i = 1; i < m_moving.size(); ++i)
    {
        const MovingBounds moving = m_moving[i];
        std::size_t j = i;
        while (j > 0 && m_moving[j - 1].minA > moving.minA)
        {
            m_moving[j] = m_moving[j - 1];
            --j;
        }
        m_moving[j] = moving;
    }
}

void BroadPhase::EnsureMovingTree()
{
    if (m_movingTreeCurrent)
        return;
    std::vector<IndexValue>& values = m_index->scratch;
    values.clear();
    const int a = m_sweepAxis;
    for (const MovingBounds& moving : m_moving)
    {
        glm::vec2 low;
        glm::vec2 high;
        low[a] = moving.minA;
        high[a] = moving.maxA;
        low[1 - a] = moving.minB;
        high[1 - a] = moving.maxB;
        values.emplace_back(IndexBox(low, high), moving.box);
    }
    m_index->movingTree = Tree(values.begin(), values.end());
    m_movingTreeCurrent = true;
}

bool BroadPhase::IsIndexBuilt() const
{
    return m_index != nullptr;
}

void BroadPhase::EnsureIndex()
{
    if (!m_indexCurrent)
        Rebuild();
}

template <class Emit>
void BroadPhase::Search(const AABB& box, Emit emit)
{
    EnsureIndex();
    {
        const int a = m_staticAxis;
        const float minA = box.GetMin()[a];
        const float maxA = box.GetMax()[a];
        const float minB = box.GetMin()[1 - a];
        const float maxB = box.GetMax()[1 - a];
        for (const MovingBounds& large : m_staticLarge)
        {
            if (large.minA <= maxA && large.maxA >= minA && large.minB <= maxB && large.maxB >= minB)
                emit(large.slot, large.record);
        }
        const std::size_t count = m_staticSweepBounds.size();
        for (std::size_t i = LowerBound(m_staticSweepBounds, minA - m_widestStatic, m_staticHint);
             i < count && m_staticSweepBounds[i].minA <= maxA; ++i)
        {
            const SweepBounds& found = m_staticSweepBounds[i];
            if (found.maxA >= minA && found.minB <= maxB && found.maxB >= minB)
                emit(m_staticSweepFound[i].slot, m_staticSweepFound[i].record);
        }
    }

    // The sweep: every moving box that starts along the axis no earlier than the widest one
    // could and no later than the searched box ends, then the closed-interval test.
    const int a = m_sweepAxis;
    const float minA = box.GetMin()[a];
    const float maxA = box.GetMax()[a];
    const float minB = box.GetMin()[1 - a];
    const float maxB = box.GetMax()[1 - a];
    const float from = minA - m_widestMoving;
    auto moving = m_moving.begin() + static_cast<std::ptrdiff_t>(LowerBound(m_moving, from, m_movingHint));
    for (; moving != m_moving.end() && moving->minA <= maxA; ++moving)
    {
        if (moving->maxA >= minA && moving->minB <= maxB && moving->maxB >= minB)
            emit(moving->slot, moving->record);
    }
}

void BroadPhase::QueryBoxUnordered(const AABB& box, std::vector<std::uint32_t>& out)
{
    out.clear();
    Search(box, [&out](std::uint32_t slot, ColliderRecord* /*record*/) { out.push_back(slot); });
}

void BroadPhase::QueryBoxUnordered(const AABB& box, std::vector<std::uint32_t>& out,
                                   std::vector<ColliderRecord*>& records)
{
    out.clear();
    records.clear();
    Search(box,
           [&out, &records](std::uint32_t slot, ColliderRecord* record)
           {
               out.push_back(slot);
               records.push_back(record);
           });
}

void BroadPhase::QueryBox(const AABB& box, std::vector<std::uint32_t>& out)
{
    QueryBoxUnordered(box, out);
    std::sort(out.begin(), out.end());
}

void BroadPhase::QuerySegment(const glm::vec2& from, const glm::vec2& to, std::vector<std::uint32_t>& out)
{
    EnsureIndex();
    EnsureMovingTree();
    out.clear();
    const auto predicate = bgi::intersects(IndexSegment(from, to));
    CollectUnordered(m_index->staticTree, predicate, out);
    CollectUnordered(m_index->movingTree, predicate, out);
    std::sort(out.begin(), out.end());
}

void BroadPhase::QueryPoint(const glm::vec2& point, std::vector<std::uint32_t>& out)
{
    EnsureIndex();
    EnsureMovingTree();
    // The index finds boxes that hold the point on their edges too; the strict test follows.
    out.clear();
    auto strictly = [&](const IndexValue& value)
    {
        const glm::vec2& low = value.first.min_corner();
        const glm::vec2& high = value.first.max_corner();
        if (low.x < point.x && point.x < high.x && low.y < point.y && point.y < high.y)
            out.push_back(static_cast<std::uint32_t>(value.second->GetListSlot()));
    };
    m_index->staticTree.query(bgi::intersects(point), boost::make_function_output_iterator(strictly));
    m_index->movingTree.query(bgi::intersects(point), boost::make_function_output_iterator(strictly));
    std::sort(out.begin(), out.end());
}
