// The triangle enemy: it holds a formation point above an anchor until the player comes near,
// then flies to a point 192 units higher, holds there, and after 4.5 s charges the player.
//
// Anchor: the object named by the data key "Anchor", found when the enemy initialises; without one
// (no key, or no such object) the anchor is the enemy's own position at initialisation, so a lone
// triangle enemy keeps its place. It becomes active when the player comes within "Range" units.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "AI/AI.h"

class TriangleBoiz : public AI
{
    COMPONENT_TYPE(TriangleBoiz)
public:
    static constexpr std::int32_t kDefaultHP = 1;
    static constexpr std::uint32_t kDefaultSpeed = 50;
    static constexpr float kFlySpeed = 500.0f;          // units per second, to formation and charging
    static constexpr float kRise = 192.0f;              // units above the formation point
    static constexpr float kArriveTime = 2.0f;          // seconds flying to the raised point
    static constexpr float kChargeTime = 4.5f;          // seconds until the charge
    static constexpr float kDefaultActivationRange = 800.0f;  // units to the player

    TriangleBoiz();
    TriangleBoiz(const TriangleBoiz& other) = default;
    TriangleBoiz& operator=(const TriangleBoiz&) = delete;

    BaseComponent* Clone() const override;
    // Hit points, speed, the active flag and the phase timer.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    PropertyGroup BuildPropertyGroup() override;
    // Enemy group on its box collider, the collision handler, and the anchor.
    void Initialize() override;
    void Shutdown() override;
    void Update(float* dt) override;
    // True for every contact that reaches it.
    bool OnCollision(CollisionData& data) override;
    // Element "TriangleBoiz" with "ComponentName", "AIData", "Anchor", "Offset" and "Range".
    void Save(DataNode& node) const override;
    // AI values from the first child; "Anchor", "Offset" and "Range" by key, each kept when absent.
    void Load(const DataNode& node) override;

    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    float GetTimer() const { return m_timer; }
    // The anchor point: the anchor object's translation, else the home position.
    glm::vec2 AnchorPoint() const;
    void SetOffset(const glm::vec2& offset) { m_offset = offset; }

private:
    bool m_active = false;
    glm::vec2 m_offset{0.0f, 0.0f};
    float m_timer = 0.0f;
    std::string m_anchorName;
    GameObject* m_anchor = nullptr;  // not owned
    glm::vec2 m_home{0.0f, 0.0f};
    bool m_homeSet = false;
    float m_activationRange = kDefaultActivationRange;
};
