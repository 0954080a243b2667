#include "Physics/NarrowPhase.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <limits>

#include "Physics/Arbiter.h"
#include "Physics/BoxCollider.h"
#include "Physics/CircleCollider.h"
#include "Physics/CollisionData.h"
#include "Physics/RigidBody.h"

namespace
{
constexpr int kCorners = BoxGeometry::kCorners;
// Depths start below every real distance, so that the first plane always raises them.
constexpr float kNoDepth = std::numeric_limits<float>::lowest();

// A box resting on a floor sinks up to the allowed penetration into it. Where two floor boxes meet,
// a box standing over the seam reaches into the second one's side by less than that, and the side
// would be the axis of least overlap: a wall at floor level, which stops a walk for good (the push
// out of so shallow a touch is within the allowed penetration, so nothing ever moves the box off
// it). A side touch shallower than the allowed penetration therefore gives way to a top or bottom
// overlap of at most this much: the box stands on the seam. A real wall reaches over the box's
// height, far beyond it.
constexpr float kSeamDepth = 1.0f;

struct BestAxis
{
    float overlap = std::numeric_limits<float>::max();
    int face = -1;
    bool ownerIsA = true;
    bool sideways = false;  // the axis runs more along x than along y
};

struct AxisChoice
{
    BestAxis least;        // the axis of least overlap
    BestAxis leastUpright; // the least among the axes that run more along y
};

// Tests the four face axes of owner against other. Raises other's per-vertex depths to the
// largest signed distance from owner's face planes (a vertex is inside or on owner when its
// depth is 0 or less) and keeps the axis of least overlap, and the least of the upright ones; a later axis wins only when its
// overlap is strictly smaller. False when an axis separates the boxes.
bool TestFaceAxes(const BoxFaces& owner, const BoxGeometry& other, float (&otherDepth)[kCorners], bool ownerIsA,
                  AxisChoice& choice)
{
    for (int face = 0; face < kCorners; ++face)
    {
        const glm::vec2 axis = owner.axis[face];
        const float lengthSquared = owner.lengthSquared[face];
        const bool unit = owner.unit[face];
        const float planeOffset = owner.planeOffset[face];
        const float ownMin = owner.low[face];
        const float ownMax = owner.high[face];

        float otherMin = std::numeric_limits<float>::max();
        float otherMax = std::numeric_limits<float>::lowest();
        for (int k = 0; k < kCorners; ++k)
        {
            const glm::vec3& vertex = other.vertices[k];
            const float along = glm::dot(axis, glm::vec2(vertex));
            const float projection = unit ? along : along / lengthSquared;
            otherMin = std::min(otherMin, projection);
            otherMax = std::max(otherMax, projection);
            otherDepth[k] = std::max(otherDepth[k], along + planeOffset * vertex.z);
        }

        if (otherMin > ownMax || otherMax < ownMin)
            return false;
        const float overlap = std::min(ownMax, otherMax) - std::max(ownMin, otherMin);
        const bool sideways = std::abs(axis.x) > std::abs(axis.y);
        if (overlap < choice.least.overlap)
            choice.least = {overlap, face, ownerIsA, sideways};
        if (!sideways && overlap < choice.leastUpright.overlap)
            choice.leastUpright = {overlap, face, ownerIsA, sideways};
    }
    return true;
}

// Face bits from an exactly axis-aligned normal: the faces of A and B that turn toward each other.
void AddFaceBits(const glm::vec3& normal, BoxBoxResult& result)
{
    const std::uint32_t top = Collider::kTouchingTopBits;
    const std::uint32_t bottom = Collider::kGroundedBits;
    const std::uint32_t right = Collider::kTouchingRightBits;
    const std::uint32_t left = Collider::kTouchingLeftBits;
    if (normal.y == 1.0f)
    {
        result.bitsA |= top;
        result.bitsB |= bottom;
    }
    else if (normal.y == -1.0f)
    {
        result.bitsA |= bottom;
        result.bitsB |= top;
    }
    else if (normal.x == 1.0f)
    {
        result.bitsA |= right;
        result.bitsB |= left;
    }
    else if (normal.x == -1.0f)
    {
        result.bitsA |= left;
        result.bitsB |= right;
    }
}

void AddCornerContact(const glm::vec3& position, std::uint32_t feature, BoxBoxResult& result)
{
    result.positions[result.count] = position;
    result.features[result.count] = feature;
    ++result.count;
}

void RefreshShape(ColliderRecord& record)
{
    if (record.shapeKind == Collider::kShapeBox)
    {
        BoxCollider::RefreshShape(record);
        return;
    }
    Collider& collider = *record.collider;
    if (RigidBody* body = collider.GetBody())
        collider.ComputeMass(*body);  // refreshes the world shape first
    else
        collider.UpdateWorldShape(true);
}
}  // namespace

bool CollideBoxGeometry(const BoxGeometry& a, const BoxGeometry& b, BoxBoxResult& result)
{
    return CollideBoxGeometry(a, MakeBoxFaces(a), b, MakeBoxFaces(b), result);
}

bool CollideBoxGeometry(const BoxGeometry& a, const BoxFaces& facesA, const BoxGeometry& b, const BoxFaces& facesB,
                        BoxBoxResult& result)
{
    result = BoxBoxResult();
    float depthA[kCorners] = {kNoDepth, kNoDepth, kNoDepth, kNoDepth};
    float depthB[kCorners] = {kNoDepth, kNoDepth, kNoDepth, kNoDepth};
    AxisChoice choice;
    if (!TestFaceAxes(facesA, b, depthB, true, choice))
        return false;
    if (!TestFaceAxes(facesB, a, depthA, false, choice))
        return false;
    const bool seam = choice.least.sideways && choice.least.overlap < Arbiter::kAllowedPenetration &&
                      choice.leastUpright.overlap <= kSeamDepth;
    const BestAxis& best = seam ? choice.leastUpright : choice.least;

    const glm::vec3& faceNormal = best.ownerIsA ? a.normals[best.face] : b.normals[best.face];
    glm::vec3 normal = faceNormal / glm::length(faceNormal);
    result.penetration = -best.overlap;
    if (glm::dot(normal, b.centroid - a.centroid) < 0.0f)
        normal = -normal;
    result.normal = normal;
    AddFaceBits(normal, result);

    // Corners inside or on the other box become contacts; the winning face's box is tested
    // second at each index, so its partner's corners come first.
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kCorners); ++i)
    {
        const std::uint32_t bit = 1u << i;
        const bool bInside = depthB[i] <= 0.0f;
        const bool aInside = depthA[i] <= 0.0f;
        if (best.ownerIsA)
        {
            if (bInside)
            {
                result.bitsB |= bit;
                AddCornerContact(b.vertices[i], Contact::kSecondColliderFeatures + i, result);
            }
            if (aInside)
            {
                result.bitsA |= bit;
                AddCornerContact(a.vertices[i], i, result);
            }
        }
        else
        {
            if (aInside)
            {
                result.bitsA |= bit;
                AddCornerContact(a.vertices[i], i, result);
            }
            if (bInside)
            {
                result.bitsB |= bit;
                AddCornerContact(b.vertices[i], Contact::kSecondColliderFeatures + i, result);
            }
        }
    }
    return true;
}

bool CollideBoxCircleGeometry(const BoxGeometry& box, const glm::vec3& centre, float radius,
                              glm::vec3& position, glm::vec3& normal, float& separation)
{
    // The box's own frame: its centre, its right and top axes and its half extents.
    const glm::vec2 origin(box.centroid);
    const glm::vec2 right(box.normals[2]);
    const glm::vec2 up(box.normals[1]);
    const glm::vec2 corner = glm::vec2(box.vertices[2]) - origin;
    const glm::vec2 half(std::abs(glm::dot(corner, right)), std::abs(glm::dot(corner, up)));
    const glm::vec2 relative = glm::vec2(centre) - origin;
    const glm::vec2 local(glm::dot(relative, right), glm::dot(relative, up));

    const glm::vec2 nearest = glm::clamp(local, -half, half);
    glm::vec2 localNormal;
    glm::vec2 localPoint;
    if (nearest == local)
    {
        // The centre lies inside (or on) the box: push out through the nearest face.
        const float toSide = half.x - std::abs(local.x);
        const float toTopOrBottom = half.y - std::abs(local.y);
        if (toSide <= toTopOrBottom)
        {
            localNormal = glm::vec2(local.x < 0.0f ? -1.0f : 1.0f, 0.0f);
            localPoint = glm::vec2(localNormal.x * half.x, local.y);
            separation = -(toSide + radius);
        }
        else
        {
            localNormal = glm::vec2(0.0f, local.y < 0.0f ? -1.0f : 1.0f);
            localPoint = glm::vec2(local.x, localNormal.y * half.y);
            separation = -(toTopOrBottom + radius);
        }
    }
    else
    {
        const glm::vec2 away = local - nearest;
        const float distance = glm::length(away);
        if (distance > radius)
            return false;
        localNormal = away / distance;
        localPoint = nearest;
        separation = distance - radius;
    }
    const glm::vec2 worldNormal = right * localNormal.x + up * localNormal.y;
    const glm::vec2 worldPoint = origin + right * localPoint.x + up * localPoint.y;
    normal = glm::vec3(worldNormal, 0.0f);
    position = glm::vec3(worldPoint, centre.z);
    return true;
}

bool Collide(Collider* a, Collider* b, CollisionData& data)
{
    return Collide(*a->GetRecord(), *b->GetRecord(), data);
}

bool Collide(ColliderRecord& a, ColliderRecord& b, CollisionData& data)
{
    data.objectA = a.owner;
    data.objectB = b.owner;
    data.colliderA = a.collider;
    data.colliderB = b.collider;
    data.count = 0;
    const int kindA = a.shapeKind;
    const int kindB = b.shapeKind;
    if (kindA == Collider::kShapeBox && kindB == Collider::kShapeBox)
        return CollideBoxBox(a, b, data);
    if ((kindA == Collider::kShapeBox && kindB == Collider::kShapeCircle) ||
        (kindA == Collider::kShapeCircle && kindB == Collider::kShapeBox))
        return CollideBoxCircle(data);
    return false;
}

bool CollideBoxBox(CollisionData& data)
{
    return CollideBoxBox(*data.colliderA->GetRecord(), *data.colliderB->GetRecord(), data);
}

bool CollideBoxBox(ColliderRecord& a, ColliderRecord& b, CollisionData& data)
{
    BoxCollider::RefreshShape(a);
    BoxCollider::RefreshShape(b);

    BoxBoxResult result;
    if (!CollideBoxGeometry(a.geometry, a.faces, b.geometry, b.faces, result))
        return false;
    Collider::AddCornerBits(a, b.collider, result.bitsA);
    Collider::AddCornerBits(b, a.collider, result.bitsB);

    data.normal = result.normal;
    data.penetration = result.penetration;
    data.count = result.count;
    for (int i = 0; i < result.count; ++i)
    {
        Contact& contact = data.contacts[i];
        contact = Contact();
        contact.position = result.positions[i];
        contact.normal = result.normal;
        contact.separation = result.penetration;
        contact.feature = result.features[i];
    }
    return true;
}

bool CollideBoxCircle(CollisionData& data)
{
    const bool boxIsA = data.colliderA->GetShapeKind() == Collider::kShapeBox;
    auto& box = static_cast<BoxCollider&>(boxIsA ? *data.colliderA : *data.colliderB);
    auto& circle = static_cast<CircleCollider&>(boxIsA ? *data.colliderB : *data.colliderA);
    RefreshShape(*box.GetRecord());
    RefreshShape(*circle.GetRecord());

    glm::vec3 position;
    glm::vec3 normal;
    float separation = 0.0f;
    if (!CollideBoxCircleGeometry(box.GetGeometry(), circle.GetCentroid(), circle.GetRadius(), position,
                                  normal, separation))
        return false;
    // The test's normal runs from the box to the circle; the record's runs from A to B.
    if (!boxIsA)
        normal = -normal;

    data.normal = normal;
    data.penetration = std::min(separation, 0.0f);
    data.count = 1;
    Contact& contact = data.contacts[0];
    contact = Contact();
    contact.position = position;
    contact.normal = normal;
    contact.separation = data.penetration;
    contact.feature = Contact::kCircleFeature;
    return true;
}
