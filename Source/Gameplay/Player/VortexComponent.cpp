/*
 * Drives the vortex screen effect and steers enemies that touch its owner's box collider.
 * Initialize enables the effect and registers OnCollide with this component as the key, Update
 * sets the effect's strength and centre, and Shutdown removes the callback. OnCollide sets the
 * same effect centre but passes the enemy's distance as the last argument, until the next Update
 * passes kRadius again.
 */
#include "Gameplay/Player/VortexComponent.h"

#include <glm/geometric.hpp>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/GraphicsSystem.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"

GenerateClassData(VortexComponent)

namespace
{
constexpr std::uint32_t kGroup = 0x10;
constexpr std::uint32_t kIgnored = 0xA;
constexpr std::uint32_t kEnemyGroup = 4;
constexpr std::uint32_t kEnemyLosesGroup = 8;
}  // namespace

VortexComponent::VortexComponent() : UpdateComponent(TypeInfo()) {}

BaseComponent* VortexComponent::Clone() const { return new VortexComponent(*this); }

void VortexComponent::Initialize()
{
    BoxCollider* collider = GetOwner()->GetComponent<BoxCollider>();
    collider->SetCollisionGroup(kGroup);
    collider->SetIgnoreMask(collider->GetIgnoreMask() | kIgnored);
    collider->AddCollisionCallback(this, [this](CollisionData& data) { return OnCollide(data); });
    GetEngine()->GetGraphicsSystem().SetEffectEnabled(GraphicsSystem::kEffectVortex, true, GraphicsSystem::kAllLayers);
}

void VortexComponent::Shutdown()
{
    if (GetOwner()->HasComponent<BoxCollider>())
        GetOwner()->GetComponent<BoxCollider>()->RemoveCollisionCallback(this);
}

void VortexComponent::Update(float* /*dt*/)
{
    GraphicsSystem& graphics = GetEngine()->GetGraphicsSystem();
    // The value for all layers goes first, so that the single-layer values after it are not
    // overwritten.
    graphics.SetEffectIntensity(GraphicsSystem::kEffectVortex, 10.0f, GraphicsSystem::kAllLayers);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectVortex, 1.0f, 10);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectVortex, 1.0f, 11);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectVortex, 0.0f, 9);
    const glm::vec3& at = GetOwner()->GetComponent<TransformComponent>()->GetTranslation();
    graphics.SetVortexCenter(at.x, at.y, kRadius);
}

bool VortexComponent::OnCollide(CollisionData& data)
{
    Collider* other = data.objectA == GetOwner() ? data.colliderB : data.colliderA;
    GameObject* otherObject = data.objectA == GetOwner() ? data.objectB : data.objectA;
    if (other == nullptr || other->GetCollisionGroup() != kEnemyGroup)
        return false;
    RigidBody* body = other->GetBody();
    if (body != nullptr)
        body->SetUsesGravity(false);
    other->SetIgnoreMask(other->GetIgnoreMask() | kEnemyLosesGroup);
    const glm::vec3& own = GetOwner()->GetComponent<TransformComponent>()->GetTranslation();
    const glm::vec3& centre = other->GetCentroid();
    const glm::vec3 toward(own.x - centre.x, own.y - centre.y, 1.0f - centre.z);
    const float distance = glm::length(toward);
    GetEngine()->GetGraphicsSystem().SetVortexCenter(own.x, own.y, distance);
    if (distance < kKillDistance)
    {
        DestroyObject(otherObject);
        return false;
    }
    // The distance is at least kKillDistance from here on, so the divisions below cannot meet
    // zero.
    if (body != nullptr)
    {
        const glm::vec3 n = toward / distance;
        // This is the planar part of n turned a quarter clockwise. For an enemy straight to the
        // left n is (1, 0), the tangent is (0, -1) and the velocity becomes (0, -400).
        const glm::vec2 tangent = glm::normalize(glm::vec2(n.y, -n.x));
        body->SetVelocity(tangent * kSwirlSpeed);
        // Mass in the force cancels out in the acceleration, so heavy and light enemies are drawn
        // in alike: 2000 at distance 500, 10000 at distance 100.
        body->AddForce(glm::vec2(n) * (body->GetMass() * kPull / distance));
    }
    return false;
}
