// The vortex: a cast, one "VortexObject" that pulls enemies in, a linger and a 5 s cooldown. The
// game binds no way to start it; Trigger is there for the day it gets one.
//
// Phases: 1 cast, 2 spawn, 3 linger, 4 cooling down.
#pragma once

#include "Gameplay/Player/AbilityBase.h"

class GameObject;

class AbilityVortex : public AbilityBase
{
    COMPONENT_TYPE(AbilityVortex)
public:
    AbilityVortex();
    // The copy holds no vortex object and no input suspension.
    AbilityVortex(const AbilityVortex& other);

    BaseComponent* Clone() const override;
    // Restores nothing on a rewind: one recorded clone serves every frame.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    void Update(float* dt) override;

    // From ready: suspends the input reading and starts the cast.
    void Trigger();
    GameObject* GetVortexObject() const { return m_vortex; }

private:
    void Reset();

    GameObject* m_vortex = nullptr;
};
