#include "Physics/NearestPlayerOrGhost.h"

#include <iterator>
#include <utility>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Physics/BoxCollider.h"

namespace
{
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using Point = bg::model::point<float, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
// Each box with its place in the candidate list, so that equally near boxes resolve the same way
// on every run (the player first, then the ghosts in ID order).
using Entry = std::pair<Box, std::size_t>;

// Node capacity of the index: a level has one player and a handful of ghosts.
constexpr std::size_t kIndexNodeCapacity = 8;

const char* const kPlayerName = "Player";
const char* const kGhostName = "Ghost";
} // namespace

glm::vec2 NearestPlayerOrGhost(const glm::vec2& point)
{
    GameObject* const player = FindObject(kPlayerName);
    if (player == nullptr)
        return point;

    std::vector<GameObject*> candidates = {player};
    const std::vector<GameObject*> ghosts = FindObjects(kGhostName);
    candidates.insert(candidates.end(), ghosts.begin(), ghosts.end());

    std::vector<Entry> entries;
    std::vector<glm::vec2> centres;
    for (GameObject* candidate : candidates)
    {
        if (!candidate->HasComponent<BoxCollider>())
            continue;
        const AABB& bounds = candidate->GetComponent<BoxCollider>()->GetAABB();
        const Box box(Point(bounds.GetMin().x, bounds.GetMin().y), Point(bounds.GetMax().x, bounds.GetMax().y));
        entries.emplace_back(box, entries.size());
        centres.push_back((glm::vec2(bounds.GetMin()) + glm::vec2(bounds.GetMax())) * 0.5f);
    }
    if (entries.empty())
        return point;

    const bgi::rtree<Entry, bgi::quadratic<kIndexNodeCapacity>> index(entries.begin(), entries.end());
    std::vector<Entry> nearest;
    index.query(bgi::nearest(Point(point.x, point.y), 1), std::back_inserter(nearest));
    return centres[nearest.front().second];
}
