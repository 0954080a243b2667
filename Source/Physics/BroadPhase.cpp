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

BOOST_GEOMETRY_REGISTER_POINT_2D(glm::vec2, float, boost::geometry::cs::cartesian, x, y)

namespace
{
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

// Small nodes keep searches logarithmic in the number of boxes.
constexpr std::size_t kMaxNodeElements = 16;

using IndexBox = bg::model::box<glm::vec2>;
using IndexSegment = bg::model::segment<glm::vec2>;
// Each entry is a copy of a box as it stood at the build, with its list position.
using IndexValue = std::pair<IndexBox, std::uint32_t>;
using Tree = bgi::rtree<IndexValue, bgi::rstar<kMaxNodeElements>>;

IndexBox ToIndexBox(const AABB& box)
{
    return IndexBox(glm::vec2(box.GetMin()), glm::vec2(box.GetMax()));
}

template <class Predicate>
void Collect(const Tree& tree, const Predicate& predicate, std::vector<std::uint32_t>& out)
{
    out.clear();
    tree.query(predicate, boost::make_function_output_iterator([&out](const IndexValue& value)
                                                               { out.push_back(value.second); }));
    std::sort(out.begin(), out.end());
}
}  // namespace

struct BroadPhase::Index
{
    Tree tree;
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
    m_indexCurrent = false;
}

void BroadPhase::Remove(AABB* box)
{
    const int slot = box->GetListSlot();
    if (slot == AABB::kNotListed || static_cast<std::size_t>(slot) >= m_boxes.size() || m_boxes[slot] != box)
        return;
    m_boxes.erase(m_boxes.begin() + slot);
    box->SetListSlot(AABB::kNotListed);
    for (std::size_t i = static_cast<std::size_t>(slot); i < m_boxes.size(); ++i)
        m_boxes[i]->SetListSlot(static_cast<int>(i));
    m_indexCurrent = false;
}

void BroadPhase::Clear()
{
    for (AABB* box : m_boxes) box->SetListSlot(AABB::kNotListed);
    m_boxes.clear();
    m_index.reset();
    m_indexCurrent = false;
}

void BroadPhase::Rebuild()
{
    std::vector<IndexValue> values;
    values.reserve(m_boxes.size());
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        values.emplace_back(ToIndexBox(*m_boxes[i]), static_cast<std::uint32_t>(i));
    // The range constructor bulk-loads (packs) the tree.
    m_index = std::make_unique<Index>(Index{Tree(values.begin(), values.end())});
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

void BroadPhase::QueryBox(const AABB& box, std::vector<std::uint32_t>& out)
{
    EnsureIndex();
    Collect(m_index->tree, bgi::intersects(ToIndexBox(box)), out);
}

void BroadPhase::QuerySegment(const glm::vec2& from, const glm::vec2& to, std::vector<std::uint32_t>& out)
{
    EnsureIndex();
    Collect(m_index->tree, bgi::intersects(IndexSegment(from, to)), out);
}

void BroadPhase::QueryPoint(const glm::vec2& point, std::vector<std::uint32_t>& out)
{
    EnsureIndex();
    // The index finds boxes that hold the point on their edges too; the strict test follows.
    out.clear();
    m_index->tree.query(bgi::intersects(point), boost::make_function_output_iterator(
                                                    [&](const IndexValue& value)
                                                    {
                                                        const glm::vec2& low = value.first.min_corner();
                                                        const glm::vec2& high = value.first.max_corner();
                                                        if (low.x < point.x && point.x < high.x &&
                                                            low.y < point.y && point.y < high.y)
                                                            out.push_back(value.second);
                                                    }));
    std::sort(out.begin(), out.end());
}
