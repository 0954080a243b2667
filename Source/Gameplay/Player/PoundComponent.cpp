/*
 * Makes its owner's box collider report contacts and handles enemies from inside that collision
 * callback. Initialize registers the callback with this component as the key, and Shutdown removes
 * it by the same key.
 */
#include "Gameplay/Player/PoundComponent.h"

#include <glm/geometric.hpp>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"

GenerateClassData(PoundComponent)

namespace
{
constexpr std::uint32_t kEnemyGroup = 4;
constexpr std::uint32_t kEnemyLosesGroup = 8;
}  // namespace

PoundComponent::PoundComponent() : BaseComponent(TypeInfo()) {}

BaseComponent* PoundComponent::Clone() const { return new PoundComponent(*this); }

void PoundComponent::Initialize()
{
    BoxCollider* collider = GetOwner()->GetComponent<BoxCollider>();
    collider->SetCollisionGroup(kGroup);
    // OR keeps the bits the collider already ignores: a mask of 0x1 becomes 0xB.
    collider->SetIgnoreMask(collider->GetIgnoreMask() | kIgnored);
    collider->AddCollisionCallback(this, [this](CollisionData& data) { return OnCollide(data); });
}

void PoundComponent::Shutdown()
{
    if (GetOwner()->HasComponent<BoxCollider>())
        GetOwner()->GetComponent<BoxCollider>()->RemoveCollisionCallback(this);
}

bool PoundComponent::OnCollide(CollisionData& data)
{
    // The owner can be either side of the pair, so the other side is picked by comparison.
    Collider* other = data.objectA == GetOwner() ? data.colliderB : data.colliderA;
    GameObject* otherObject = data.objectA == GetOwner() ? data.objectB : data.objectA;
    if (other == nullptr || other->GetCollisionGroup() != kEnemyGroup)
        return false;
    if (RigidBody* body = other->GetBody())
        body->SetUsesGravity(false);
    other->SetIgnoreMask(other->GetIgnoreMask() | kEnemyLosesGroup);
    const glm::vec3& own = GetOwner()->GetComponent<TransformComponent>()->GetTranslation();
    const glm::vec3& centre = other->GetCentroid();
    // An enemy centre at z 1 adds nothing here, which leaves the planar distance: offsets of 100
    // and 150 give about 180, inside 192, so that enemy is destroyed.
    const glm::vec3 between(own.x - centre.x, own.y - centre.y, 1.0f - centre.z);
    if (glm::length(between) < kKillDistance)
        DestroyObject(otherObject);
    return false;
}
