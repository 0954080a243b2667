// The ground pound: a short hover in the air, a fall at 2000 units per second until the player
// stands, and an impact that throws eight "PoundObject" shards; the cooldown runs from the first
// update after the trigger through every phase.
//
// Phases: 1 hover, 2 fall, 3 impact, 4 cooling down.
#pragma once

#include "Gameplay/Player/AbilityBase.h"

class AbilityPound : public AbilityBase
{
    COMPONENT_TYPE(AbilityPound)
public:
    static constexpr double kCooldownSeconds = 1.4;
    static constexpr double kHoverSeconds = 0.2;
    static constexpr double kImpactSeconds = 0.2;
    static constexpr float kFallSpeed = -2000.0f;  // units per second
    static constexpr int kShardCount = 8;
    static constexpr float kShardSeconds = 1.0f;

    AbilityPound();
    AbilityPound(const AbilityPound& other) = default;

    BaseComponent* Clone() const override;
    // Restores nothing on a rewind: one recorded clone serves every frame.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    void Update(float* dt) override;

    // From ready: the hover starts at the next update.
    void Trigger();
    bool HasSpawnedShards() const { return m_shardsSpawned; }

private:
    void Reset();

    bool m_shardsSpawned = false;
};
