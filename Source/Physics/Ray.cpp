/*
 * Turns a segment or point query on the broad phase into an ordered list of hit objects and
 * crossing points, all during construction; the getters only read the result. Cast filters boxes
 * by group and owner, finds where the segment crosses each circle or polygon outline as fractions
 * of its length, sorts the boxes by first crossing and converts the fractions to points. A zero
 * length goes to CastPoint, which records at most one object and no points. The geometry uses x
 * and y alone.
 */
#include "Physics/Ray.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Physics/AABB.h"
#include "Physics/BroadPhase.h"
#include "Physics/CircleCollider.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsWorld.h"

namespace
{
// Two crossings closer than this along the ray (as a share of its length) are one crossing,
// such as the two edges that meet at a corner the ray passes through.
constexpr float kSameCrossing = 1e-6f;

float Cross(const glm::vec2& a, const glm::vec2& b)
{
    return a.x * b.y - a.y * b.x;
}

// Parameters t in [0, 1] along from + t * (to - from) where the segment meets the edge a-b;
// a collinear overlap gives its two ends.
void CrossEdge(const glm::vec2& from, const glm::vec2& to, const glm::vec2& a, const glm::vec2& b,
               std::vector<float>& out)
{
    const glm::vec2 r = to - from;
    const glm::vec2 s = b - a;
    const glm::vec2 qp = a - from;
    // Solves from + t * r = a + u * s. For (0,0) to (10,0) against the edge (4,-2) to (4,2), the
    // denominator is 40, t is 16 / 40 = 0.4 and u is 20 / 40 = 0.5, so they meet at x = 4.
    const float denominator = Cross(r, s);
    if (denominator == 0.0f)
    {
        if (Cross(qp, r) != 0.0f)
            return;
        // On one line, the edge's ends become fractions clipped to the segment: an edge from x = 4
        // to 12 on a segment from 0 to 10 gives 0.4 and 1.2, stored as 0.4 and 1. An edge wholly
        // outside leaves low above high and adds nothing.
        const float rr = glm::dot(r, r);
        const float t0 = glm::dot(a - from, r) / rr;
        const float t1 = glm::dot(b - from, r) / rr;
        const float low = std::max(0.0f, std::min(t0, t1));
        const float high = std::min(1.0f, std::max(t0, t1));
        if (low <= high)
        {
            out.push_back(low);
            out.push_back(high);
        }
        return;
    }
    const float t = Cross(qp, s) / denominator;
    const float u = Cross(qp, r) / denominator;
    if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f)
        out.push_back(t);
}

// Where the segment crosses the closed ring of the world vertices.
void CrossRing(const glm::vec2& from, const glm::vec2& to, const std::vector<glm::vec3>& ring,
               std::vector<float>& out)
{
    for (std::size_t i = 0; i < ring.size(); ++i)
    {
        const glm::vec2 a(ring[i]);
        const glm::vec2 b(ring[(i + 1) % ring.size()]);
        CrossEdge(from, to, a, b, out);
    }
}

void CrossCircle(const glm::vec2& from, const glm::vec2& to, const glm::vec2& centre, float radius,
                 std::vector<float>& out)
{
    // Puts the segment into the circle's equation and solves a * t^2 + b * t + c = 0. From (0,0)
    // to (10,0) with centre (5,0) and radius 3, a is 100, b is -100 and c is 16, so the root is 60
    // and t is 0.2 and 0.8. A tangent gives the same t twice, which Cast merges.
    const glm::vec2 r = to - from;
    const glm::vec2 f = from - centre;
    const float a = glm::dot(r, r);
    const float b = 2.0f * glm::dot(r, f);
    const float c = glm::dot(f, f) - radius * radius;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f)
        return;
    const float root = std::sqrt(discriminant);
    for (float t : {(-b - root) / (2.0f * a), (-b + root) / (2.0f * a)})
    {
        if (t >= 0.0f && t <= 1.0f)
            out.push_back(t);
    }
}

// Whether the point lies inside the convex ring (either winding), edges included.
bool InsideRing(const glm::vec2& point, const std::vector<glm::vec3>& ring)
{
    // An inside point lies on the same side of every edge, and the winding only decides which
    // side. Mixed signs therefore mean outside, while a zero (a point on an edge's line) counts
    // for neither.
    bool anyPositive = false;
    bool anyNegative = false;
    for (std::size_t i = 0; i < ring.size(); ++i)
    {
        const glm::vec2 a(ring[i]);
        const glm::vec2 b(ring[(i + 1) % ring.size()]);
        const float side = Cross(b - a, point - a);
        anyPositive = anyPositive || side > 0.0f;
        anyNegative = anyNegative || side < 0.0f;
    }
    return !(anyPositive && anyNegative);
}

struct Candidate
{
    GameObject* object;
    std::vector<float> crossings;  // sorted, distinct
};
}  // namespace

Ray::Ray(float length, const glm::vec3& origin, const glm::vec3& direction, std::uint32_t ignoreMask,
         bool firstOnly, const GameObject* ignoredObject)
    : m_origin(origin), m_direction(direction), m_length(length)
{
    const glm::vec2 from(origin);
    if (length != 0.0f)
        Cast(ignoreMask, from, from + glm::vec2(direction) * length, firstOnly, ignoredObject);
    else
        CastPoint(from, ignoredObject);
}

namespace
{
glm::vec3 DirectionBetween(const glm::vec3& from, const glm::vec3& to)
{
    // Equal points give a zero direction instead of a division by zero; their length is then 0
    // too, so the delegated constructor makes a point query.
    const glm::vec2 difference(to.x - from.x, to.y - from.y);
    const float length = glm::length(difference);
    return length > 0.0f ? glm::vec3(difference / length, 0.0f) : glm::vec3(0.0f);
}
}  // namespace

Ray::Ray(const glm::vec3& from, const glm::vec3& to, std::uint32_t ignoreMask, bool firstOnly,
         const GameObject* ignoredObject)
    : Ray(glm::length(glm::vec2(to.x - from.x, to.y - from.y)), from, DirectionBetween(from, to), ignoreMask,
          firstOnly, ignoredObject)
{
}

GameObject* Ray::GetHitObject(std::size_t index) const
{
    return index < m_hitObjects.size() ? m_hitObjects[index] : nullptr;
}

const std::vector<glm::vec3>* Ray::GetPointsOf(const GameObject* object) const
{
    // Cast records one hit per accepted box without merging owners, so an object with several
    // boxes can appear more than once and this finds its earliest entry. A hit from inside returns
    // an empty list, not null.
    for (const RayHit& hit : m_hits)
    {
        if (hit.object == object)
            return &hit.points;
    }
    return nullptr;
}

std::optional<glm::vec3> Ray::GetFirstHitPoint() const
{
    if (m_hitPoints.empty())
        return std::nullopt;
    return m_hitPoints.front();
}

void Ray::Cast(std::uint32_t ignoreMask, const glm::vec2& from, const glm::vec2& to, bool firstOnly,
               const GameObject* ignoredObject)
{
    BroadPhase& broadPhase = GetEngine()->GetPhysicsWorld().GetBroadPhase();
    std::vector<std::uint32_t> slots;
    broadPhase.QuerySegment(from, to, slots);

    std::vector<Candidate> withCrossings;
    std::vector<Candidate> inside;
    for (std::uint32_t slot : slots)
    {
        const Collider* collider = broadPhase.GetBoxes()[slot]->GetCollider();
        const std::uint32_t group = collider->GetCollisionGroup();
        GameObject* const owner = collider->GetOwner();
        // A collider is skipped only when every bit of its group is in the mask: group 6 is kept
        // under mask 2 and skipped under mask 6. Group 0 is skipped under any mask.
        if ((group & ignoreMask) == group || owner == nullptr || owner == ignoredObject)
            continue;

        Candidate candidate{owner, {}};
        bool startsInside = false;
        if (collider->GetShapeKind() == Collider::kShapeCircle)
        {
            const auto* circle = static_cast<const CircleCollider*>(collider);
            const glm::vec2 centre(circle->GetCentroid());
            CrossCircle(from, to, centre, circle->GetRadius(), candidate.crossings);
            startsInside = glm::length(from - centre) < circle->GetRadius();
        }
        else
        {
            CrossRing(from, to, collider->GetWorldVertices(), candidate.crossings);
            startsInside = InsideRing(from, collider->GetWorldVertices());
        }
        std::sort(candidate.crossings.begin(), candidate.crossings.end());
        // Merging needs the sorted order, because b - a is compared without taking its absolute
        // value.
        candidate.crossings.erase(std::unique(candidate.crossings.begin(), candidate.crossings.end(),
                                              [](float a, float b) { return b - a <= kSameCrossing; }),
                                  candidate.crossings.end());
        // A box the segment only grazes in its bounding box is no hit; one that holds the whole
        // segment is a hit without a point.
        if (!candidate.crossings.empty())
            withCrossings.push_back(std::move(candidate));
        else if (startsInside)
            inside.push_back(std::move(candidate));
    }
    // Boxes with equal first crossings keep the order in which the broad phase returned them.
    std::stable_sort(withCrossings.begin(), withCrossings.end(),
                     [](const Candidate& a, const Candidate& b)
                     { return a.crossings.front() < b.crossings.front(); });
    withCrossings.insert(withCrossings.end(), std::make_move_iterator(inside.begin()),
                         std::make_move_iterator(inside.end()));
    // Runs after the inside hits are appended, so one of those survives only when nothing was
    // crossed.
    if (firstOnly && withCrossings.size() > 1)
        withCrossings.resize(1);

    const glm::vec2 along = to - from;
    for (const Candidate& candidate : withCrossings)
    {
        RayHit hit{candidate.object, {}};
        for (float t : candidate.crossings)
        {
            const glm::vec2 point = from + along * t;
            const glm::vec3 crossing(point, m_origin.z);
            hit.points.push_back(crossing);
            // Points are grouped by hit, not sorted across hits: crossings at 0.1 and 0.9 on one
            // object and 0.5 on the next are stored as 0.1, 0.9, 0.5. Only the first is sure to be
            // the nearest.
            m_hitPoints.push_back(crossing);
        }
        m_hitObjects.push_back(candidate.object);
        m_hits.push_back(std::move(hit));
    }
}

void Ray::CastPoint(const glm::vec2& point, const GameObject* ignoredObject)
{
    BroadPhase& broadPhase = GetEngine()->GetPhysicsWorld().GetBroadPhase();
    std::vector<std::uint32_t> slots;
    broadPhase.QueryPoint(point, slots);
    for (std::uint32_t slot : slots)
    {
        GameObject* const owner = broadPhase.GetBoxes()[slot]->GetCollider()->GetOwner();
        if (owner == nullptr || owner == ignoredObject)
            continue;
        m_hitObjects.push_back(owner);
        m_hits.push_back(RayHit{owner, {}});
        return;
    }
}
