// The data shared by the transform component classes: a component that is also a
// Transformation. Each concrete class passes its own type, so objects file it under that class's
// type key; this class is never registered under a name of its own.
#pragma once

#include "Engine/Objects/BaseComponent.h"
#include "Engine/Objects/Transformation.h"

class C_TransformData : public BaseComponent, public Transformation
{
public:
    C_TransformData(const ComponentTypeInfo& type, const Transformation& transformation)
        : BaseComponent(type), Transformation(transformation)
    {
    }
    C_TransformData(const C_TransformData& other) = default;

    Transformation& GetTransformation() { return *this; }
    const Transformation& GetTransformation() const { return *this; }

protected:
    // The editor description of the stored transformation, under groupName: the group
    // "Translation" {X, Y}, the field "Rotation" (radians within one turn either way, in steps of
    // one degree) and the group "Scale" {X, Y}, each field pointing at this component's value.
    PropertyGroup DescribeTransformation(std::string groupName);
};
