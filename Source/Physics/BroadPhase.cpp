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
    m_boxes.erase(m_boxes.begin() + slot);
    m_staticBounds.erase(m_staticBounds.begin() + slot);
    box->SetListSlot(AABB::kNotListed);
    for (std::size_t i = static_cast<std::size_t>(slot); i < m_boxes.size(); ++i)
        m_boxes[i]->SetListSlot(static_cast<int>(i));
    m_indexCurrent = false;
}

void BroadPhase::Clear()
{
    for (AABB* box : m_boxes) box->SetListSlot(AABB::kNotListed);
    m_boxes.clear();
    m_staticBounds.clear();
    m_index.reset();
    m_indexCurrent = false;
    m_staticCurrent = false;
}

void BroadPhase::Rebuild()
{
    if (!m_index)
    {
        m_index = std::make_unique<Index>();
        m_staticCurrent = false;
    }
    std::vector<IndexValue>& values = m_index->scratch;

    // Static boxes: the tree stays unless one joined, left, turned dynamic or moved.
    for (std::size_t i = 0; i < m_boxes.size() && m_staticCurrent; ++i)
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
        m_staticCurrent = true;
        ++m_staticBuilds;
    }

    values.clear();
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
    {
        if (!m_staticBounds[i].indexed)
            values.emplace_back(ToIndexBox(*m_boxes[i]), m_boxes[i]);
    }
    m_index->movingTree = Tree(values.begin(), values.end());
    m_indexCurrent = true;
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

void BroadPhase::QueryBoxUnordered(const AABB& box, std::vector<std::uint32_t>& out)
{
    EnsureIndex();
    out.clear();
    const auto predicate = bgi::intersects(ToIndexBox(box));
    CollectUnordered(m_index->staticTree, predicate, out);
    CollectUnordered(m_index->movingTree, predicate, out);
}

void BroadPhase::QueryBox(const AABB& box, std::vector<std::uint32_t>& out)
{
    QueryBoxUnordered(box, out);
    std::sort(out.begin(), out.end());
}

void BroadPhase::QuerySegment(const glm::vec2& from, const glm::vec2& to, std::vector<std::uint32_t>& out)
{
    EnsureIndex();
    out.clear();
    const auto predicate = bgi::intersects(IndexSegment(from, to));
    CollectUnordered(m_index->staticTree, predicate, out);
    CollectUnordered(m_index->movingTree, predicate, out);
    std::sort(out.begin(), out.end());
}

void BroadPhase::QueryPoint(const glm::vec2& point, std::vector<std::uint32_t>& out)
{
    EnsureIndex();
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
