// The flying enemy that patrols a path graph: every update it keeps its body's gravity off and
// lets its walker (AIBody) take one step at the enemy's movement speed.
//
// Each FlyPather owns its walker. A clone gets a walker of its own over the same immutable graph
// (see AIBody.h), so a recorded snapshot or an enemy made from an archetype never shares the
// walk, the brain or the owner link with the component it was copied from.
#pragma once

#include <memory>

#include "AI/AI.h"
#include "AI/AIBody.h"

class FlyPather : public AI
{
    COMPONENT_TYPE(FlyPather)
public:
    static constexpr std::int32_t kDefaultHP = 1;
    static constexpr std::uint32_t kDefaultSpeed = 400;  // units per second

    // 1 hit point, speed 400, no walker.
    FlyPather();
    FlyPather(std::int32_t hp, std::uint32_t movementSpeed);
    // Hit points, speed and a walker of its own: a copy of the source's, or, when the source has
    // none, a new one with an AIB_FollowPlayer brain and no graph.
    FlyPather(const FlyPather& other);
    FlyPather& operator=(const FlyPather&) = delete;
    ~FlyPather() override;

    BaseComponent* Clone() const override;
    // Hit points, speed and the place in the walk; the next update aims at that place's node again.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    PropertyGroup BuildPropertyGroup() override;
    void SetOwner(GameObject* owner) override;
    // Element "FlyPather" with "ComponentName", the "AIData" group and an empty "AIBodyData".
    void Save(DataNode& node) const override;
    // The AI values from the first child; a new walker, loaded from the last child when the
    // element has at least two child groups.
    void Load(const DataNode& node) override;
    void Update(float* dt) override;

    const AIBody* GetBody() const { return m_body.get(); }
    AIBody* GetBody() { return m_body.get(); }

private:
    std::unique_ptr<AIBody> m_body;
    bool m_restored = false;
};
