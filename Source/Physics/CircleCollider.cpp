/*
 * Keeps a circle's collision shape as a radius, one world point and a bounding box refitted around
 * that point. RebuildShape resets the point, has UpdateWorldShape place it at the owner's
 * translation, then lets ComputeMass fill in the body if there is one. Save and Load carry only
 * the radius and the collision group.
 */
#include "Physics/CircleCollider.h"

#include "Physics/PhysicsWorld.h"

#include <string>

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/Transformation.h"
#include "Physics/LeafConversion.h"
#include "Physics/RigidBody.h"

namespace
{
const char* const kRadiusKey = "Radius";
const char* const kGroupKey = "CollisionGroup";
}  // namespace

CircleCollider::CircleCollider() : Collider(TypeInfo(), kShapeCircle)
{
    m_worldVertices.assign(1, glm::vec3(0.0f));
}

CircleCollider::CircleCollider(const CircleCollider& other) : Collider(other), m_radius(other.m_radius)
{
    m_inertiaValues[0] = other.m_inertiaValues[0];
    m_inertiaValues[1] = other.m_inertiaValues[1];
    // A copy takes the radius and inertia values but starts in the default group and mask,
    // whatever the source had.
    m_record->group = kDefaultGroup;
    m_record->mask = kDefaultMask;
}

BaseComponent* CircleCollider::Clone() const
{
    return new CircleCollider(*this);
}

void CircleCollider::Save(DataNode& node) const
{
    BaseComponent::Save(node);
    node.AddFloat(kRadiusKey, m_radius);
    node.AddLeaf(DataNode(kGroupKey, std::to_string(m_record->group)));
}

void CircleCollider::Load(const DataNode& node)
{
    // Leaves are read by position, not by key: radius first, then group. A missing leaf keeps the
    // current value.
    const std::vector<DataNode>& leaves = node.GetLeaves();
    if (!leaves.empty())
        m_radius =
            ConvertLeaf(kRadiusKey, leaves[0].GetValue(), [](const std::string& t) { return std::stof(t); });
    if (leaves.size() > 1)
    {
        const unsigned long group =
            ConvertLeaf(kGroupKey, leaves[1].GetValue(), [](const std::string& t) { return std::stoul(t); });
        m_record->group = static_cast<std::uint32_t>(group);
    }
}

void CircleCollider::SetInertiaValues(float first, float second)
{
    m_inertiaValues[0] = first;
    m_inertiaValues[1] = second;
}

void CircleCollider::ComputeMass(RigidBody& body)
{
    if (body.GetPhysType() > kPhysStatic)
    {
        const float mass = body.GetMass();
        body.SetInverseMass(mass != 0.0f ? 1.0f / mass : 0.0f);
        // The inertia is the mean of the two set values, so 2 and 4 give 3 and an inverse of 1/3.
        // The radius plays no part; zero gives an inverse of 0 instead of a division by zero.
        const float inertia = (m_inertiaValues[0] + m_inertiaValues[1]) * 0.5f;
        body.SetInertia(inertia);
        body.SetInverseInertia(inertia != 0.0f ? 1.0f / inertia : 0.0f);
    }
    else
    {
        body.SetInfiniteMass();
    }
}

void CircleCollider::UpdateWorldShape(bool draw)
{
    const glm::vec3& translation = OwnerTransformation().GetTranslation();
    const glm::vec3 centre(translation.x, translation.y, 1.0f);
    m_worldVertices.assign(1, centre);
    m_record->centroid = centre;
    UpdateRotation();
    // The outline goes to whatever debug drawing the world was given (none by default).
    if (draw && GetWorld() != nullptr)
        GetWorld()->DrawDebugCircle(centre, m_radius, kDebugColour);
    // Copied before the refit overwrites the box, because NoteBoundsFrom needs the earlier bounds.
    const glm::vec3 oldMin = m_box.GetMin();
    const glm::vec3 oldMax = m_box.GetMax();
    m_box.RefitFromCircle(centre, m_radius);
    NoteBoundsFrom(oldMin, oldMax);
}

void CircleCollider::RebuildShape()
{
    m_worldVertices.assign(1, glm::vec3(0.0f));
    UpdateWorldShape(true);
    if (RigidBody* body = FindBody())
        ComputeMass(*body);
}

// The class's prototype, which CreateComponent clones.
GenerateClassData(CircleCollider)
