/*
 * Makes the owner's box block nothing, by two means: a bit added to its ignore mask at
 * initialisation, and a callback that refuses whatever contact is still reported. The component
 * keeps no state of its own, so a clone is simply a newly constructed one and loading reads
 * nothing.
 */
#include "Gameplay/Level/GroundPoundTileComponent.h"

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/PropertyGroup.h"
#include "Physics/BoxCollider.h"
#include "Physics/CollisionData.h"

GenerateClassData(GroundPoundTileComponent)

GroundPoundTileComponent::GroundPoundTileComponent() : BaseComponent(TypeInfo()) {}

BaseComponent* GroundPoundTileComponent::Clone() const
{
    return new GroundPoundTileComponent();
}

PropertyGroup GroundPoundTileComponent::BuildPropertyGroup()
{
    return PropertyGroup(GetClassName());
}

void GroundPoundTileComponent::Initialize()
{
    BoxCollider* box = GetOwner()->GetComponent<BoxCollider>("Default");
    // OR keeps the groups the box already ignores: a mask of 4 becomes 6.
    box->SetIgnoreMask(box->GetIgnoreMask() | kIgnoredGroup);
    box->AddCollisionCallback(this, [this](CollisionData& data) { return OnCollide(data); });
}

void GroundPoundTileComponent::Shutdown()
{
    GetOwner()->GetComponent<BoxCollider>("Default")->RemoveCollisionCallback(this);
}

void GroundPoundTileComponent::Save(DataNode& node) const
{
    BaseComponent::Save(node);
}

void GroundPoundTileComponent::Load(const DataNode& /*node*/) {}

bool GroundPoundTileComponent::OnCollide(CollisionData& /*data*/)
{
    return false;
}
