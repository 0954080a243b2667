// The dash: the player shoots 1024 units ahead (or up to the wall in front) in 0.5 s without
// gravity, leaving a trail of short-lived "PoundObject" shards that destroy enemies, then cools
// down for 2 s. The input reading is suspended while it runs.
//
// Phases: 1 triggered, 2 moving (a timed action carries the owner along), 4 cooling down.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "Gameplay/Player/AbilityBase.h"

class AbilityDash : public AbilityBase
{
    COMPONENT_TYPE(AbilityDash)
public:
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kCooldownSeconds = 2.0f;
    static constexpr float kReach = 1024.0f;       // world units
    static constexpr float kProbeLift = 2.0f;      // world units above the box's bottom edge
    static constexpr unsigned kProbeMask = 55;     // looks past the player, enemies, shards and swarm
    static constexpr float kShardSeconds = 1.0f;

    AbilityDash();
    AbilityDash(const AbilityDash& other);
    ~AbilityDash() override;

    BaseComponent* Clone() const override;
    // Restores nothing on a rewind: one recorded clone serves every frame.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    void Initialize() override {}
    void Update(float* dt) override;

    // From ready: suspends the input reading and starts the dash at the next update.
    void Trigger();
    // Where the running dash ends; valid from its start.
    const glm::vec3& GetEndPoint() const { return m_endPoint; }

private:
    struct Motion;

    void StartDash();
    // Input back, gravity on, cooling down with its picture, and ready again after the cooldown.
    void EndDash();

    int m_direction = 0;
    glm::vec3 m_endPoint{0.0f, 0.0f, 1.0f};
    std::shared_ptr<Motion> m_motion;
    // Lets the delayed return to ready notice that this component has gone.
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};
