// The vortex of the vortex ability ("VortexObject"): it swirls the screen around itself and pulls
// enemies (group 4) in on a spiral, destroying them at its centre.
#pragma once

#include "Engine/Objects/UpdateComponent.h"
#include "Physics/CollisionData.h"

class VortexComponent : public UpdateComponent
{
    COMPONENT_TYPE(VortexComponent)
public:
    static constexpr float kRadius = 500.0f;        // world units of the screen swirl
    static constexpr float kKillDistance = 64.0f;   // world units
    static constexpr float kSwirlSpeed = 400.0f;    // units per second along the spiral
    static constexpr float kPull = 1000000.0f;      // force per unit mass, divided by the distance

    VortexComponent();
    VortexComponent(const VortexComponent& other) = default;

    BaseComponent* Clone() const override;
    void Initialize() override;
    void Shutdown() override;
    void Update(float* dt) override;

    bool OnCollide(CollisionData& data);
};
