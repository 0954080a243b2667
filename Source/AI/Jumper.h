// The hopping enemy that the Moros summons: whenever it stands on something it jumps straight up
// and turns toward the player; while airborne it drifts sideways at its movement speed in the
// direction it faced when it jumped.
#pragma once

#include <memory>

#include "AI/AI.h"
#include "AI/AIBody.h"

class Jumper : public AI
{
    COMPONENT_TYPE(Jumper)
public:
    static constexpr std::int32_t kDefaultHP = 1;
    static constexpr std::uint32_t kDefaultSpeed = 150;      // units per second, sideways in the air
    static constexpr std::uint32_t kDefaultJumpSpeed = 1200;  // units per second, straight up

    Jumper();
    Jumper(const Jumper& other);
    Jumper& operator=(const Jumper&) = delete;
    ~Jumper() override;

    BaseComponent* Clone() const override;
    // Hit points, speed and facing.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    PropertyGroup BuildPropertyGroup() override;
    // Keeps the collider group its archetype gives (it does not join the enemy group by itself).
    void Initialize() override {}
    void Update(float* dt) override;
    // Element "Jumper": "ComponentName", "AIData", "AIBodyData".
    void Save(DataNode& node) const override;
    void Load(const DataNode& node) override;

    int GetFacing() const { return m_facing; }
    std::uint32_t GetJumpSpeed() const { return m_jumpSpeed; }

private:
    int m_facing = -1;
    std::uint32_t m_jumpSpeed = kDefaultJumpSpeed;
    std::unique_ptr<AIBody> m_pathBody;
};
