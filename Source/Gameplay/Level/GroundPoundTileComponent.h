// Marks a tile meant to be broken by the ground pound. It only changes the tile's "Default" box:
// the box ignores collision group 2 (the player) and refuses every other contact, so nothing
// stands on it or bounces off it. Nothing breaks or removes such a tile.
#pragma once

#include "Engine/Objects/BaseComponent.h"

struct CollisionData;

class GroundPoundTileComponent : public BaseComponent
{
    COMPONENT_TYPE(GroundPoundTileComponent)
public:
    static constexpr unsigned kIgnoredGroup = 2;

    GroundPoundTileComponent();
    BaseComponent* Clone() const override;
    // Restores nothing on a rewind: one recorded clone serves every frame.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    PropertyGroup BuildPropertyGroup() override;
    // std::out_of_range when the owner has no "Default" box.
    void Initialize() override;
    void Shutdown() override;
    void Save(DataNode& node) const override;
    void Load(const DataNode& node) override;

    bool OnCollide(CollisionData& data);
};
