/*
 * Runs the ground pound as a state machine stepped by Update, with a countdown for each timed
 * phase. Trigger only leaves kReady; Update then hovers, falls until the collider reports ground,
 * spawns the impact effects and waits out the cooldown. Reset re-arms the timers and the shard
 * flag, so it runs in the constructor and again when the cooldown ends. PlayerController polls the
 * state to learn when the pound is over.
 */
#include "Gameplay/Player/AbilityPound.h"

#include "Audio/SoundEvent.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Gameplay/Player/PlayerHud.h"
#include "Graphics/EffectHelpers.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"

GenerateClassData(AbilityPound)

namespace
{
const char* const kImpactSound = "SFX/Player/sfx_ability_groundpound";
const char* const kShardArchetype = "PoundObject";
}  // namespace

AbilityPound::AbilityPound() : AbilityBase(TypeInfo()) { Reset(); }

BaseComponent* AbilityPound::Clone() const { return new AbilityPound(*this); }

void AbilityPound::Reset()
{
    m_cooldown = kCooldownSeconds;
    m_phase1 = kHoverSeconds;
    m_phase2 = 0.0;
    m_phase3 = kImpactSeconds;
    m_state = kReady;
    m_shardsSpawned = false;
}

void AbilityPound::Trigger()
{
    if (m_state == kReady)
        m_state = 1;
}

void AbilityPound::Update(float* dt)
{
    const double step = dt ? *dt : 0.0;
    RigidBody* body = GetOwner()->GetComponent<RigidBody>();
    switch (m_state)
    {
    case kReady:
        return;
    case 1:
        m_phase1 -= step;
        body->SetVelocityXY(0.0f, 0.0f);
        m_active = true;
        if (m_phase1 <= 0.0)
            m_state = 2;
        break;
    case 2:
        if (GetOwner()->GetComponent<BoxCollider>()->IsGrounded())
            m_state = 3;
        // Also applied in the update that finds the ground; the body keeps whatever sideways speed
        // it has.
        body->SetVelocityXY(body->GetVelocity().x, kFallSpeed);
        break;
    case 3:
        m_phase3 -= step;
        // The impact spans several updates, and this flag limits the shards and the sound to the
        // first.
        if (!m_shardsSpawned)
        {
            m_shardsSpawned = true;
            const glm::vec2 at(GetOwner()->GetComponent<TransformComponent>()->GetTranslation());
            for (int i = 0; i < kShardCount; ++i)
                SpawnTimedEffect(at, kShardArchetype, kShardSeconds);
            EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, kImpactSound));
        }
        m_active = false;
        if (m_phase3 <= 0.0)
        {
            // The pound never suspends the input reading, so it has none to give back.
            ResumeInput();
            m_state = kCoolingDown;
            PlayerHud::SetIcon(PlayerHud::kSlamIcon, "UI_Slam_Cooldown");
        }
        break;
    case kCoolingDown:
        // This case returns, so the shared decrement at the end does not count the step twice.
        // Hover and impact take 0.4 s of the 1.4 s, so a 0.3 s fall leaves about 0.7 s here.
        m_cooldown -= step;
        if (m_cooldown <= 0.0)
        {
            Reset();
            PlayerHud::SetIcon(PlayerHud::kSlamIcon, "UI_Slam");
        }
        return;
    default:
        m_state = kReady;
        return;
    }
    m_cooldown -= step;
}
