/*
 * Runs a two-state hop decided afresh each update by the collider's grounded flag. In the air only
 * the sideways velocity is driven; on the ground the enemy launches, plays its sound and
 * animation, and then picks the facing that the following airborne updates use.
 */
#include "AI/Jumper.h"

#include <cmath>

#include "Audio/SoundEvent.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"

namespace
{
const char* const kJumpSound = "SFX/Enemies/sfx_swarmer_idle";
const char* const kJumpAnimation = "jump";
} // namespace

GenerateClassData(Jumper)

Jumper::Jumper() : AI(kDefaultHP, kDefaultSpeed, TypeInfo()) {}

Jumper::Jumper(const Jumper& other)
    : AI(other), m_facing(other.m_facing), m_jumpSpeed(other.m_jumpSpeed), m_pathBody(CopyPathBody(other.m_pathBody))
{
}

Jumper::~Jumper() = default;

BaseComponent* Jumper::Clone() const { return new Jumper(*this); }

BaseComponent* Jumper::CopyStateFrom(const BaseComponent* other)
{
    m_facing = static_cast<const Jumper*>(other)->m_facing;
    return CopyAIStateFrom(other);
}

PropertyGroup Jumper::BuildPropertyGroup() { return BuildEnemyPropertyGroup(true); }

void Jumper::Update(float* /*dt*/)
{
    GameObject* owner = GetOwner();
    RigidBody* body = owner->GetComponent<RigidBody>();
    if (!owner->GetComponent<BoxCollider>()->IsGrounded())
    {
        // The vertical speed is passed back unchanged so that the arc goes on; facing -1 at speed
        // 150 gives -150 sideways.
        body->SetVelocityXY(static_cast<float>(m_facing) * static_cast<float>(GetMovementSpeed()), body->GetVelocity().y);
        return;
    }

    body->SetVelocityXY(0.0f, static_cast<float>(m_jumpSpeed));
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, kJumpSound, false, nullptr, SoundEvent::kNoValue));
    if (owner->HasComponent<C_SpineAnimation>())
        owner->GetComponent<C_SpineAnimation>()->SetAnimation(kJumpAnimation, false);

    // The turn follows the launch, so the drift heads for the side the player was on at take-off.
    // With no player the jump still happens and the old facing stays.
    GameObject* player = FindPlayer();
    if (player == nullptr)
        return;
    Transformation& transform = OwnerTransform();
    const float px = transform.GetTranslation().x;
    const float qx = player->GetComponent<TransformComponent>()->GetTranslation().x;
    // The magnitude is taken first because the sign encodes the facing: a scale of -2 facing right
    // stays -2 instead of flipping back. When both x positions are equal, neither branch runs and
    // the facing is kept.
    const float scaleX = std::fabs(transform.GetScale().x);
    if (qx > px)
    {
        m_facing = 1;
        transform.SetScaleOnX(-scaleX);
    }
    else if (px > qx)
    {
        m_facing = -1;
        transform.SetScaleOnX(scaleX);
    }
}

void Jumper::Save(DataNode& node) const
{
    SaveWithAIData(node);
    SavePathBody(node);
}

void Jumper::Load(const DataNode& node)
{
    AI::Load(FirstChild(node));
    LoadPathBody(node, m_pathBody);
}
