// The turret: an enemy in the enemy collision group that keeps a cooldown running while the
// player is within its range. It does not fire.
#pragma once

#include <memory>

#include "AI/AI.h"
#include "AI/AIBody.h"

class Turret : public AI
{
    COMPONENT_TYPE(Turret)
public:
    static constexpr std::int32_t kDefaultHP = 1;
    static constexpr std::uint32_t kDefaultSpeed = 0;
    static constexpr float kCooldown = 0.5f;     // seconds
    static constexpr std::uint32_t kRangeUnit = 64;  // world units per unit of "Range"

    Turret();
    // Range and path body; the cooldown starts afresh.
    Turret(const Turret& other);
    Turret& operator=(const Turret&) = delete;
    ~Turret() override;

    BaseComponent* Clone() const override;
    // Hit points and speed.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    PropertyGroup BuildPropertyGroup() override;
    void Update(float* dt) override;
    // Element "Turret": "ComponentName", "AIData", "AIBodyData" when it has a path body, "Range".
    void Save(DataNode& node) const override;
    // AI values from the first child, "Range" from the first leaf, the path body as the others.
    void Load(const DataNode& node) override;

    std::uint32_t GetRange() const { return m_range; }
    float GetCooldown() const { return m_cooldown; }

private:
    std::uint32_t m_range = 0;
    std::unique_ptr<AIBody> m_pathBody;
    float m_cooldown = kCooldown;
};
