// The shard of a ground pound or a dash trail ("PoundObject"): touching an enemy (group 4) turns
// its gravity off, stops it touching group 8, and destroys it when it is within 192 units of the
// shard. Shards never push anything.
#pragma once

#include "Engine/Objects/BaseComponent.h"
#include "Physics/CollisionData.h"

class PoundComponent : public BaseComponent
{
    COMPONENT_TYPE(PoundComponent)
public:
    static constexpr std::uint32_t kGroup = 0x10;
    static constexpr std::uint32_t kIgnored = 0xA;   // the player (2) and group 8
    static constexpr float kKillDistance = 192.0f;   // world units

    PoundComponent();
    PoundComponent(const PoundComponent& other) = default;

    BaseComponent* Clone() const override;
    // Restores nothing on a rewind (a shard's place is its transform's): one recorded clone
    // serves every frame, for as long as the shard is filed, shut down or not.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    void Initialize() override;
    void Shutdown() override;

    bool OnCollide(CollisionData& data);
};
