// A base for update components whose copy constructor says everything about cloning them: Clone
// makes a T with T's own copy constructor, so a clone keeps every setting of its source and
// shares none of its owned state (T's copy constructor decides what a copy holds).
//     class WallCrawl : public Component<WallCrawl> { COMPONENT_TYPE(WallCrawl) ... };
#pragma once

#include "Engine/Objects/UpdateComponent.h"

template <class T>
class Component : public UpdateComponent
{
public:
    explicit Component(const ComponentTypeInfo& type) : UpdateComponent(type) {}
    Component(const Component& other) = default;
    Component& operator=(const Component& other) = default;

    BaseComponent* Clone() const override { return new T(Self()); }
    void SetOwner(GameObject* owner) override { UpdateComponent::SetOwner(owner); }
    // Names the node after the class and adds "ComponentName"; T adds its own keys after it.
    void Save(DataNode& node) const override { UpdateComponent::Save(node); }

protected:
    const T& Self() const { return static_cast<const T&>(*this); }
    T& Self() { return static_cast<T&>(*this); }
};
