/*
 * Drives a rigid body back and forth by rewriting its velocity on every update that carries time.
 * Initialize derives the path length and target velocity from the transform's position and the end
 * point, so the end point must be set before it runs. Update then alternates between speeding up
 * towards the target velocity and braking, until a delayed SwapEnds exchanges the ends and lets
 * the tile speed up the other way.
 */
#include "Gameplay/Level/MovingTileComponent.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/PropertyGroup.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/EffectHelpers.h"
#include "Physics/BoxCollider.h"
#include "Physics/CollisionData.h"
#include "Physics/RigidBody.h"

GenerateClassData(MovingTileComponent)

namespace
{
const char* const kEndPointKey = "End_Point";

// The field points at the value itself rather than holding a copy, so it must not be used after
// the component is gone.
PropertyField FloatField(float* value, const char* label)
{
    PropertyField field;
    field.value = value;
    field.kind = kPropertyFloat;
    field.label = label;
    return field;
}
}  // namespace

MovingTileComponent::MovingTileComponent() : UpdateComponent(TypeInfo()) {}

BaseComponent* MovingTileComponent::Clone() const
{
    return new MovingTileComponent();
}

PropertyGroup MovingTileComponent::BuildPropertyGroup()
{
    PropertyGroup group("End Point");
    group.AddField(FloatField(&m_endPoint.x, "End X"));
    group.AddField(FloatField(&m_endPoint.y, "End Y"));
    return group;
}

void MovingTileComponent::Initialize()
{
    GameObject& owner = *GetOwner();
    m_transform = &owner.GetComponent<TransformComponent>("Default")->GetTransformation();
    m_start = glm::vec2(m_transform->GetTranslation());
    owner.GetComponent<RigidBody>("Default")->SetUsesGravity(false);

    const glm::vec2 way = m_endPoint - m_start;
    m_pathLength = glm::length(way);
    // Without a way to go the direction is undefined: the tile stands still rather than turning
    // its velocity into NaN.
    const glm::vec2 direction = m_pathLength > 0.0f ? way / m_pathLength : glm::vec2(0.0f, 0.0f);
    // From (0, 0) to (300, 400) the length is 500, the direction (0.6, 0.8) and the target (240,
    // 320) in x and y.
    m_targetVelocity = glm::vec3(direction * kSpeed, 1.0f);

    owner.GetComponent<BoxCollider>("Default")->AddCollisionCallback(
        this, [this](CollisionData& data) { return OnCollide(data); });
}

void MovingTileComponent::Shutdown()
{
    GetOwner()->GetComponent<BoxCollider>("Default")->RemoveCollisionCallback(this);
}

void MovingTileComponent::Save(DataNode& node) const
{
    BaseComponent::Save(node);
    node.AddVec2(kEndPointKey, m_endPoint);
}

void MovingTileComponent::Load(const DataNode& node)
{
    node.GetVec2(kEndPointKey, m_endPoint);
}

bool MovingTileComponent::OnCollide(CollisionData& /*data*/)
{
    return true;
}

// The path length needs no update, being the same both ways, and the target velocity was already
// reversed when braking began.
void MovingTileComponent::SwapEnds()
{
    m_braking = 0;
    std::swap(m_start, m_endPoint);
}

void MovingTileComponent::Update(float* dt)
{
    // The speed builds up a share per update; a frame without time (a level waiting for its first
    // input) builds none, or the platform's run would depend on how long the player waited.
    if (dt != nullptr && *dt == 0.0f)
        return;
    RigidBody* body = GetOwner()->GetComponent<RigidBody>("Default");
    if (m_pathLength <= 0.0f)
    {
        body->SetVelocity3(glm::vec3(0.0f, 0.0f, 0.0f));
        return;
    }
    const glm::vec2 position(GetOwner()->GetComponent<TransformComponent>("Default")->GetTranslation());
    if (m_braking != 0)
    {
        m_velocity *= kBrakeFactor;
    }
    else
    {
        // The distance is taken from the current start, so a 500-unit path brakes beyond 475;
        // after the swap it is measured from the other end.
        if (glm::distance(m_start, position) > m_pathLength * kBrakeShare)
        {
            m_targetVelocity = -m_targetVelocity;
            // Set at once, so the turn is scheduled once per run: the following updates only
            // brake.
            m_braking = 1;
            DelayBySeconds(kBrakeSeconds, [this] { SwapEnds(); });
        }
        m_velocity += m_targetVelocity * kAcceleration;
        // The absolute values keep the lower bound below the upper one whichever way the target
        // points; an axis whose target is 0 is held at 0.
        m_velocity.x = std::clamp(m_velocity.x, -std::fabs(m_targetVelocity.x), std::fabs(m_targetVelocity.x));
        m_velocity.y = std::clamp(m_velocity.y, -std::fabs(m_targetVelocity.y), std::fabs(m_targetVelocity.y));
    }
    body->SetVelocity3(m_velocity);
}
