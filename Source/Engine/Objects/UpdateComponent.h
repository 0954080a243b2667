// A component with a per-frame update. Game objects keep a list of theirs and update them once per
// frame, in the order they were added, while the object is active.
#pragma once

#include "Engine/Objects/BaseComponent.h"

class UpdateComponent : public BaseComponent
{
public:
    explicit UpdateComponent(const ComponentTypeInfo& type) : BaseComponent(type) {}
    UpdateComponent(const UpdateComponent& other) = default;
    UpdateComponent& operator=(const UpdateComponent& other) = default;

    // dt points at the frame time in seconds. The base does nothing.
    virtual void Update(float* dt);
};
