/*
 * Gives a swarm member its behaviour per update: it reads the mother and the player, turns to face
 * the player, picks an animation by distance, and sets the rigid body's velocity along the
 * direction SwarmSteer returns. The weights from DrawWeights shape only that direction, because
 * the result is normalised before the speed is applied. Animation choice goes through one flag
 * shared by all swarmers, so the order in which they update decides which one switches. Initialize
 * registers a collision callback under this object's address and Shutdown removes it by the same
 * key.
 */
#include "AI/Swarmer.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/Curves.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Physics/BoxCollider.h"
#include "Physics/CollisionData.h"
#include "Physics/RigidBody.h"

namespace
{
const char* const kFlyAnimation = "fly";
const char* const kAttackAnimation = "attack";

// One flag for the whole swarm population: the swarmer whose choice differs from it switches its
// animation and the flag, the others keep theirs until their choice differs again.
bool g_attackChosen = false;
} // namespace

GenerateClassData(Swarmer)

Swarmer::Swarmer() : AI(kDefaultHP, kDefaultSpeed, TypeInfo()) {}

Swarmer::Swarmer(MotherSwarmer::Handle mother) : AI(kDefaultHP, kDefaultSpeed, TypeInfo()), m_mother(std::move(mother))
{
    DrawWeights();
}

void Swarmer::DrawWeights()
{
    m_weights.mother = RandomRange(2.1f, 5.1f);
    // Both bounds are equal, so the weight is 0.1, but the call still takes its turn in the random
    // sequence; dropping it would shift the values drawn after it.
    m_weights.alignment = RandomRange(0.1f, 0.1f);
    m_weights.cohesion = RandomRange(0.1f, 1.1f);
    m_weights.separation = RandomRange(7.1f, 10.1f);
}

BaseComponent* Swarmer::Clone() const { return new Swarmer(*this); }

// The mother handle and the weights are not taken from the other swarmer.
BaseComponent* Swarmer::CopyStateFrom(const BaseComponent* other) { return CopyAIStateFrom(other); }

PropertyGroup Swarmer::BuildPropertyGroup() { return BuildEnemyPropertyGroup(false); }

bool Swarmer::IsAttackChosen() { return g_attackChosen; }

void Swarmer::ResetAnimationFlag() { g_attackChosen = false; }

void Swarmer::Initialize()
{
    GameObject* owner = GetOwner();
    if (owner->HasComponent<C_SpineAnimation>())
        owner->GetComponent<C_SpineAnimation>()->SetAnimation(kFlyAnimation, true);
    BoxCollider* collider = owner->GetComponent<BoxCollider>();
    collider->SetCollisionGroup(MotherSwarmer::kSwarmGroup);
    // The group is added to the existing mask, so groups already ignored stay ignored.
    collider->SetIgnoreMask(collider->GetIgnoreMask() | MotherSwarmer::kSwarmGroup);
    collider->AddCollisionCallback(this, [this](CollisionData& data) { return OnCollision(data); });
}

void Swarmer::Shutdown() { GetOwner()->GetComponent<BoxCollider>()->RemoveCollisionCallback(this); }

void Swarmer::Update(float* /*dt*/)
{
    const MotherSwarmer* mother = GetMother();
    GameObject* player = FindPlayer();
    if (mother == nullptr || player == nullptr)
        return;
    Transformation& transform = OwnerTransform();
    const glm::vec2 p(transform.GetTranslation());
    const glm::vec2 q(player->GetComponent<TransformComponent>()->GetTranslation());
    const float distance = glm::length(q - p);
    // Out of range the velocity is left as it was last set. The negated test also returns when the
    // distance is not a number.
    if (!(distance < kChaseRange))
        return;

    const float scaleX = std::fabs(transform.GetScale().x);
    // Taking the absolute value first keeps repeated updates from flipping the sign back and
    // forth: a scale of -2 with the player to the left becomes 2, and stays 2 next time.
    transform.SetScaleOnX(p.x > q.x ? scaleX : -scaleX);

    const bool attack = distance < kAttackRange;
    if (attack != g_attackChosen)
    {
        g_attackChosen = attack;
        if (GetOwner()->HasComponent<C_SpineAnimation>())
            GetOwner()->GetComponent<C_SpineAnimation>()->SetAnimation(attack ? kAttackAnimation : kFlyAnimation, true);
    }

    const glm::vec2 steer = SwarmSteer(m_weights, p, mother->GetSwarmSums());
    // With the default speed of 50 the body moves at 50 + 100 = 150 units per second, however
    // large the weighted sum is.
    GetOwner()->GetComponent<RigidBody>()->SetVelocity((static_cast<float>(GetMovementSpeed()) + kSpeedBonus) *
                                                       NormalizeVec2(steer));
}

bool Swarmer::OnCollision(CollisionData& data)
{
    const Collider* other = data.objectA == GetOwner() ? data.colliderB : data.colliderA;
    return other->GetCollisionGroup() != kIgnoredGroup;
}

void Swarmer::Save(DataNode& node) const { BaseComponent::Save(node); }

void Swarmer::Load(const DataNode& node)
{
    AI::Load(FirstChild(node));
    DrawWeights();
}
