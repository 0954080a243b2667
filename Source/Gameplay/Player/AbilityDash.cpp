#include "Gameplay/Player/AbilityDash.h"

#include <cmath>
#include <iostream>

#include "Audio/SoundEvent.h"
#include "Engine/Core/ActionSystem.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Gameplay/Player/PlayerHud.h"
#include "Gameplay/Player/PlayerProbes.h"
#include "Graphics/EffectHelpers.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"

GenerateClassData(AbilityDash)

namespace
{
const char* const kDashSound = "SFX/Player/sfx_player_dash";
const char* const kShardArchetype = "PoundObject";
}  // namespace

// The running move: the timed action eases progress from 0 to 1; each step places the owner
// between where the dash started and where it ends.
struct AbilityDash::Motion
{
    float progress = 0.0f;
    glm::vec3 start{0.0f, 0.0f, 1.0f};
    glm::vec3 end{0.0f, 0.0f, 1.0f};
    std::weak_ptr<Action<float>> action;
    bool over = false;
};

AbilityDash::AbilityDash() : AbilityBase(TypeInfo())
{
    m_cooldown = 2.0;
    m_phase1 = 0.1;
    m_phase2 = 0.5;
    m_phase3 = 0.2;
}

AbilityDash::AbilityDash(const AbilityDash& other)
    : AbilityBase(other), m_direction(other.m_direction), m_endPoint(other.m_endPoint)
{
    // A copy holds no running move and no input suspension.
    m_suspendedInput = false;
}

AbilityDash::~AbilityDash()
{
    if (m_motion)
        m_motion->over = true;
}

BaseComponent* AbilityDash::Clone() const { return new AbilityDash(*this); }

void AbilityDash::Trigger()
{
    if (m_state != kReady)
        return;
    SuspendInput();
    m_state = 1;
}

void AbilityDash::Update(float* /*dt*/)
{
    switch (m_state)
    {
    case 1:
        StartDash();
        break;
    case kCoolingDown:
        GetOwner()->GetComponent<RigidBody>()->SetUsesGravity(true);
        break;
    case kReady:
    case 2:
    case 3:
        break;
    default:
        std::cout << "Ability Dash Error!" << std::endl;
        break;
    }
}

void AbilityDash::StartDash()
{
    GameObject* owner = GetOwner();
    Transformation& transform = owner->GetComponent<TransformComponent>()->GetTransformation();
    m_state = 2;
    owner->GetComponent<RigidBody>()->SetUsesGravity(false);

    m_direction = transform.GetScale().x > 0.0f ? 1 : -1;
    const float d = static_cast<float>(m_direction);
    // The probe runs just above the bottom edge of the player's box: a resting box sinks a little
    // into the floor, and a probe along the very edge would meet the seam of the next floor tile
    // and end the dash there.
    const BoxCollider* collider = owner->GetComponent<BoxCollider>();
    const glm::vec3 origin(transform.GetTranslation().x, collider->GetAABB().GetMin().y + kProbeLift, 1.0f);
    const std::optional<glm::vec3> hit = ProbeAhead(origin, glm::vec3(d, 0.0f, 0.0f), kReach, kProbeMask, owner);
    // With a wall ahead the dash stops half a body short of it, so the player ends beside the wall.
    const float halfWidth = (collider->GetAABB().GetMax().x - collider->GetAABB().GetMin().x) * 0.5f;
    m_endPoint = hit ? glm::vec3(hit->x - d * halfWidth, transform.GetTranslation().y, hit->z)
                     : glm::vec3(origin.x + d * kReach, transform.GetTranslation().y, origin.z);

    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, kDashSound));
    m_active = true;

    m_motion = std::make_shared<Motion>();
    m_motion->start = transform.GetTranslation();
    m_motion->end = m_endPoint;
    std::shared_ptr<Motion> motion = m_motion;
    auto place = [owner, motion] {
        Transformation& t = owner->GetComponent<TransformComponent>()->GetTransformation();
        const glm::vec3 at = motion->start + (motion->end - motion->start) * motion->progress;
        t.SetTranslation(at.x, at.y);
    };
    auto keepGoing = [this, owner, motion, place] {
        if (motion->over)
            return false;
        place();
        const glm::vec3& at = owner->GetComponent<TransformComponent>()->GetTranslation();
        SpawnTimedEffect(glm::vec2(at), kShardArchetype, kShardSeconds);
        owner->GetComponent<RigidBody>()->SetVelocityXY(0.0f, 0.0f);
        const BoxCollider* collider = owner->GetComponent<BoxCollider>();
        if (collider->IsTouchingRight() || collider->IsTouchingLeft())
        {
            motion->over = true;
            EndDash();
            return false;
        }
        return true;
    };
    auto onEnd = [this, motion, place] {
        if (motion->over)
            return;
        motion->over = true;
        // A move that ran its full time ends where it was aimed; one finished early (an overlay
        // was requested) stays where it got to.
        if (std::shared_ptr<Action<float>> action = motion->action.lock())
        {
            if (action->GetTime() >= kMoveSeconds)
            {
                motion->progress = 1.0f;
                place();
            }
        }
        EndDash();
    };
    motion->action = AddFloatAction(&motion->progress, 1.0f, kMoveSeconds, Action<float>::kEaseCosine, nullptr,
                                    keepGoing, onEnd);
}

void AbilityDash::EndDash()
{
    ResumeInput();
    GetOwner()->GetComponent<RigidBody>()->SetUsesGravity(true);
    m_state = kCoolingDown;
    m_active = false;
    m_motion.reset();
    std::weak_ptr<char> alive = m_alive;
    DelayBySeconds(kCooldownSeconds, [this, alive] {
        if (alive.expired())
            return;
        m_state = kReady;
        PlayerHud::SetIcon(PlayerHud::kDashIcon, "UI_Dash");
    });
    PlayerHud::SetIcon(PlayerHud::kDashIcon, "UI_Dash_Cooldown");
}
