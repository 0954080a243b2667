/*
 * Stores the owner's transform each time it is updated; clones and restored frames carry the
 * stored copy along, but Save writes only the base's keys.
 */
#include "Engine/Objects/C_PreviousTransform.h"

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"

GenerateClassData(C_PreviousTransform)

C_PreviousTransform::C_PreviousTransform() : UpdateComponent(TypeInfo()) {}

C_PreviousTransform::C_PreviousTransform(const C_PreviousTransform& other)
    : UpdateComponent(other), m_previous(other.m_previous)
{
}

BaseComponent* C_PreviousTransform::Clone() const
{
    return new C_PreviousTransform(*this);
}

BaseComponent* C_PreviousTransform::CopyStateFrom(const BaseComponent* other)
{
    m_previous.SetFrom(static_cast<const C_PreviousTransform*>(other)->m_previous);
    return this;
}

PropertyGroup C_PreviousTransform::BuildPropertyGroup()
{
    return BaseComponent::BuildPropertyGroup();
}

void C_PreviousTransform::Update(float* /*dt*/)
{
    // Update entries run in order, so the copy includes moves made by components updated earlier
    // in this pass and misses those made later.
    m_previous.SetFrom(*GetOwner()->GetComponent<TransformComponent>("Default"));
}

void C_PreviousTransform::Save(DataNode& node) const
{
    BaseComponent::Save(node);
}

void C_PreviousTransform::Load(const DataNode& /*node*/) {}
