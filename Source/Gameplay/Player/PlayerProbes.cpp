/*
 * Casts one ray per probe and reduces its hits to a single nearest result, with distances taken in
 * the x-y plane. Both probes first check whether the hit object's box holds the ray's origin:
 * ProbeFallDistance then ends at once with 0, while ProbeAhead drops that hit and goes on. Only
 * the first point of a hit is measured, and hits without points are passed over.
 */
#include "Gameplay/Player/PlayerProbes.h"

#include <algorithm>
#include <cfloat>

#include <glm/geometric.hpp>

#include "Engine/Objects/GameObject.h"
#include "Physics/BoxCollider.h"
#include "Physics/CircleCollider.h"
#include "Physics/Ray.h"

namespace
{
// Edges count as inside and z is ignored. A circle collider is tested by its box as well, so a
// point in a corner of that box counts as held although it lies outside the circle.
bool HoldsPoint(const Collider& collider, const glm::vec3& point)
{
    const AABB& box = collider.GetAABB();
    return point.x >= box.GetMin().x && point.x <= box.GetMax().x && point.y >= box.GetMin().y &&
           point.y <= box.GetMax().y;
}

// Whether the object's collider holds the point; an object without a "Default" collider never does.
bool ObjectHoldsPoint(const GameObject& object, const glm::vec3& point)
{
    if (object.HasComponent<BoxCollider>())
        return HoldsPoint(*object.GetComponent<BoxCollider>(), point);
    if (object.HasComponent<CircleCollider>())
        return HoldsPoint(*object.GetComponent<CircleCollider>(), point);
    return false;
}
}  // namespace

float ProbeFallDistance(const glm::vec3& origin, float length, std::uint32_t mask, const GameObject* self)
{
    const Ray ray(length, origin, glm::vec3(0.0f, -1.0f, 0.0f), mask, false, self);
    float nearest = FLT_MAX;
    for (const RayHit& hit : ray.GetHits())
    {
        // This overrides a smaller distance found earlier in the loop, so the result does not
        // depend on the order of the hits.
        if (hit.object != nullptr && ObjectHoldsPoint(*hit.object, origin))
            return 0.0f;
        if (!hit.points.empty())
            nearest = std::min(nearest, glm::length(glm::vec2(hit.points.front()) - glm::vec2(origin)));
    }
    return nearest;
}

std::optional<glm::vec3> ProbeAhead(const glm::vec3& origin, const glm::vec3& direction, float length,
                                    std::uint32_t mask, const GameObject* self)
{
    const Ray ray(length, origin, direction, mask, false, self);
    std::optional<glm::vec3> nearest;
    float nearestDistance = FLT_MAX;
    for (const RayHit& hit : ray.GetHits())
    {
        if (hit.points.empty() || (hit.object != nullptr && ObjectHoldsPoint(*hit.object, origin)))
            continue;
        const float distance = glm::length(glm::vec2(hit.points.front()) - glm::vec2(origin));
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = hit.points.front();
        }
    }
    return nearest;
}
