/*
 * Runs the vortex as a state machine stepped by Update: cast, spawn, linger, cooldown. Trigger
 * suspends the input and the end of the linger resumes it, about 0.6 s later, while the spawned
 * object stays until the cooldown has run out.
 */
#include "Gameplay/Player/AbilityVortex.h"

#include <iostream>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/States/Spawning.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateManager.h"

GenerateClassData(AbilityVortex)

namespace
{
const char* const kVortexArchetype = "VortexObject";
}  // namespace

AbilityVortex::AbilityVortex() : AbilityBase(TypeInfo()) { Reset(); }

// m_vortex is not in the initializer list, so it takes its default of nullptr and the object keeps
// a single owner.
AbilityVortex::AbilityVortex(const AbilityVortex& other) : AbilityBase(other) { m_suspendedInput = false; }

BaseComponent* AbilityVortex::Clone() const { return new AbilityVortex(*this); }

void AbilityVortex::Reset()
{
    m_cooldown = 5.0;
    m_phase1 = 0.1;
    m_phase2 = 0.0;
    m_phase3 = 0.5;
    m_state = kReady;
}

void AbilityVortex::Trigger()
{
    if (m_state != kReady)
        return;
    SuspendInput();
    m_state = 1;
}

void AbilityVortex::Update(float* dt)
{
    const double step = dt ? *dt : 0.0;
    switch (m_state)
    {
    case kReady:
        return;
    case 1:
        m_phase1 -= step;
        SuspendInput();
        if (m_phase1 <= 0.0)
            m_state = 2;
        break;
    case 2:
    {
        // m_phase2 starts at 0, so this case lasts one update and spawns one object. A longer
        // phase would spawn one per update, and m_vortex would remember only the last.
        m_phase2 -= step;
        const glm::vec3& at = GetOwner()->GetComponent<TransformComponent>()->GetTranslation();
        GameStateManager* states = GetEngine()->GetGameStateManager();
        m_vortex = SpawnArchetypeAt(states->GetGameState(), kVortexArchetype, at.x, at.y);
        if (m_phase2 <= 0.0)
            m_state = 3;
        break;
    }
    case 3:
        m_phase3 -= step;
        if (m_phase3 <= 0.0)
        {
            ResumeInput();
            m_state = kCoolingDown;
        }
        break;
    case kCoolingDown:
        // Tested before the shared decrement below, so the reset comes one update after the timer
        // reaches zero.
        if (m_cooldown <= 0.0)
        {
            Reset();
            DestroyObject(m_vortex);
            m_vortex = nullptr;
            return;
        }
        break;
    default:
        std::cout << "Ability Vortex Error!" << std::endl;
        return;
    }
    m_cooldown -= step;
}
