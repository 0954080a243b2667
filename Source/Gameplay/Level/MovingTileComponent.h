// A platform that shuttles between where it starts and its "End_Point": it accelerates by 1 %
// of 400 units/s per update towards the far end, brakes (10 % less speed per update) for 0.5 s
// once it is past 95 % of the way, then turns round, the end it reached becoming its new start.
// It moves its "Default" rigid body (gravity off) by setting the body's velocity every update.
//
// A tile whose end point is its start has no way to go and stands still.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Objects/UpdateComponent.h"

struct CollisionData;
class Transformation;

class MovingTileComponent : public UpdateComponent
{
    COMPONENT_TYPE(MovingTileComponent)
public:
    static constexpr float kSpeed = 400.0f;          // units per second
    static constexpr float kAcceleration = 0.01f;    // share of the target velocity per update
    static constexpr float kBrakeFactor = 0.9f;      // velocity kept per braking update
    static constexpr float kBrakeShare = 0.95f;      // of the path, where braking starts
    static constexpr float kBrakeSeconds = 0.5f;

    MovingTileComponent();
    // A fresh tile (construction values): the end point comes from the level data.
    BaseComponent* Clone() const override;
    // Restores nothing on a rewind (its body and transform are recorded): one recorded clone
    // serves every frame.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    PropertyGroup BuildPropertyGroup() override;
    // Needs the owner's "Default" transform, body and box (std::out_of_range otherwise).
    void Initialize() override;
    void Shutdown() override;
    // "ComponentName" and "End_Point".
    void Save(DataNode& node) const override;
    void Load(const DataNode& node) override;
    void Update(float* dt) override;

    bool OnCollide(CollisionData& data);

    const glm::vec3& GetVelocity() const { return m_velocity; }
    const glm::vec3& GetTargetVelocity() const { return m_targetVelocity; }
    bool IsBraking() const { return m_braking != 0; }
    const glm::vec2& GetStart() const { return m_start; }
    const glm::vec2& GetEndPoint() const { return m_endPoint; }
    void SetEndPoint(const glm::vec2& endPoint) { m_endPoint = endPoint; }
    float GetPathLength() const { return m_pathLength; }

private:
    void SwapEnds();

    glm::vec3 m_velocity{0.0f, 0.0f, 0.0f};
    glm::vec3 m_targetVelocity{0.0f, 0.0f, 0.0f};
    int m_braking = 0;
    glm::vec2 m_start{0.0f, 0.0f};
    glm::vec2 m_endPoint{0.0f, 0.0f};
    float m_pathLength = 0.0f;
    Transformation* m_transform = nullptr;
};
