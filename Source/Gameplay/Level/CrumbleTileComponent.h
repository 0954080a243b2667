// A tile that crumbles under the player: the first touch of a collider of collision group 2 (the
// player's) starts it, with a burst of dust, and the tile's object is destroyed "CrumbleDelay"
// seconds later. The tile stays solid until then. A rewind does not restore it.
#pragma once

#include "Engine/Objects/UpdateComponent.h"

struct CollisionData;

class CrumbleTileComponent : public UpdateComponent
{
    COMPONENT_TYPE(CrumbleTileComponent)
public:
    static constexpr float kDefaultDelay = 0.5f;          // seconds
    static constexpr float kParticleSeconds = 0.5f;       // life of the dust burst
    static constexpr unsigned kTriggerGroup = 2;          // the player's collision group

    CrumbleTileComponent();
    // A fresh tile (construction values), whatever the source's state: a tile made from an
    // archetype takes its delay from its level data.
    BaseComponent* Clone() const override;
    // Nothing: the crumbling is not part of the recorded state.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    // Restores nothing on a rewind: one recorded clone serves every frame.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    PropertyGroup BuildPropertyGroup() override;
    // Registers the callback on the owner's "Default" box (std::out_of_range without one).
    void Initialize() override;
    void Shutdown() override;
    // "CrumbleDelay" only.
    void Save(DataNode& node) const override;
    void Load(const DataNode& node) override;
    void Update(float* dt) override;

    bool OnCollide(CollisionData& data);

    float GetDelay() const { return m_delay; }
    bool IsTriggered() const { return m_triggered; }
    float GetElapsed() const { return m_elapsed; }

private:
    float m_delay = kDefaultDelay;
    bool m_triggered = false;
    float m_elapsed = 0.0f;
    // The removal has been scheduled; later updates schedule nothing more.
    bool m_removalScheduled = false;
};
