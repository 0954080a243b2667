/*
 * Keeps an ability's hold on the engine's input balanced: m_suspendedInput records that a
 * suspension was really made, and resuming without one does nothing.
 */
#include "Gameplay/Player/AbilityBase.h"

#include "Engine/Engine.h"

AbilityBase::~AbilityBase() { ResumeInput(); }

BaseComponent* AbilityBase::CopyStateFrom(const BaseComponent* /*other*/) { return this; }

PropertyGroup AbilityBase::BuildPropertyGroup() { return PropertyGroup(GetClassName()); }

double AbilityBase::GetPhaseTimer(int phase) const
{
    switch (phase)
    {
    case 1:
        return m_phase1;
    case 2:
        return m_phase2;
    default:
        return m_phase3;
    }
}

void AbilityBase::SuspendInput()
{
    Engine* engine = GetEngine();
    // Without an engine the flag stays false, so a later resume has nothing to give back.
    if (m_suspendedInput || engine == nullptr)
        return;
    engine->SuspendInput(kInputHolderAbility);
    m_suspendedInput = true;
}

void AbilityBase::ResumeInput()
{
    if (!m_suspendedInput)
        return;
    m_suspendedInput = false;
    if (Engine* engine = GetEngine())
        engine->ResumeInput(kInputHolderAbility);
}
