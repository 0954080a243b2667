// Keeps a copy of its owner's "Default" transform as of its last update. Data files may use it;
// nothing in the game reads the stored copy.
#pragma once

#include "Engine/Objects/Transformation.h"
#include "Engine/Objects/UpdateComponent.h"

class C_PreviousTransform : public UpdateComponent
{
    COMPONENT_TYPE(C_PreviousTransform)
public:
    C_PreviousTransform();
    C_PreviousTransform(const C_PreviousTransform& other);

    BaseComponent* Clone() const override;
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    PropertyGroup BuildPropertyGroup() override;
    // Copies the owner's "Default" transform; an owner without one raises std::out_of_range.
    void Update(float* dt) override;
    // A group "C_PreviousTransform" with "ComponentName".
    void Save(DataNode& node) const override;
    // Reads nothing: the copy is taken at the next update.
    void Load(const DataNode& node) override;

    const Transformation& GetPrevious() const { return m_previous; }

private:
    Transformation m_previous;
};
