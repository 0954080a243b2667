// A component with a per-frame update. Game objects keep a list of theirs and update them once per
// frame, in the order they were added, while the object is active. Each class's first instance
// also enters the update-class registry (InheritanceDataUpdateComponent.h).
#pragma once

#include "Engine/Objects/BaseComponent.h"
#include "Engine/Objects/InheritanceDataUpdateComponent.h"

class UpdateComponent : public BaseComponent, public InheritanceDataUpdateComponent
{
public:
    // The base component part, then the entry in the update-class registry.
    explicit UpdateComponent(const ComponentTypeInfo& type) : BaseComponent(type)
    {
        RegisterUpdatePrototype(type.GetName());
    }
    UpdateComponent(const UpdateComponent& other) = default;
    UpdateComponent& operator=(const UpdateComponent& other) = default;

    // dt points at the frame time in seconds. The base does nothing.
    virtual void Update(float* dt);
};
