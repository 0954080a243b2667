// The shared data of the player's abilities: a cooldown, three phase timers, whether the ability
// is active (the controller reads it: an active dash or pound makes enemy contact fatal to the
// enemy) and the phase: 0 ready, 1 to 3 the ability's phases, 4 cooling down.
//
// Abilities that stop the engine's input reading remember whether they did, and give it back only
// then: another holder (the victory sequence) keeps its own suspension.
#pragma once

#include "Engine/Objects/UpdateComponent.h"

class AbilityBase : public UpdateComponent
{
public:
    static constexpr int kReady = 0;
    static constexpr int kCoolingDown = 4;

    explicit AbilityBase(const ComponentTypeInfo& type) : UpdateComponent(type) {}
    AbilityBase(const AbilityBase& other) = default;
    // An ability deleted mid-move (its level replaced) gives back the suspension it holds.
    ~AbilityBase() override;

    // Rewinding does not restore abilities.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    // The class name, without "class ".
    PropertyGroup BuildPropertyGroup() override;

    double GetCooldown() const { return m_cooldown; }
    double GetPhaseTimer(int phase) const;
    bool IsActive() const { return m_active; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    // Whether this ability holds the engine's input suspension now.
    bool HoldsInputSuspension() const { return m_suspendedInput; }

protected:
    // Suspends the engine's input reading under the abilities' own holder, so that no other
    // holder's suspension (the victory's) is lifted when the ability resumes it.
    void SuspendInput();
    // Gives back the abilities' holder, only when this ability took it.
    void ResumeInput();

    double m_cooldown = 0.0;
    double m_phase1 = 0.0;
    double m_phase2 = 0.0;
    double m_phase3 = 0.0;
    bool m_active = false;
    int m_state = kReady;
    bool m_suspendedInput = false;
};
