/*
 * Gives components their identity and the defaults for what a class does not override. The type
 * passed to the constructor is kept by pointer and supplies the prototype's registry key, the
 * property group's name and, without its prefix, the node name that Save writes. Clone and
 * CopyStateFrom yield null here, so a caller must be ready for a class that supports neither.
 */
#include "Engine/Objects/BaseComponent.h"

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"

namespace
{
const char* const kClassPrefix = "class ";
}  // namespace

BaseComponent::BaseComponent(const ComponentTypeInfo& type) : m_type(&type)
{
    RegisterPrototype(type.GetName());
}

BaseComponent::BaseComponent(const BaseComponent& other)
    : InheritanceDataBaseComponent(other), m_type(other.m_type), m_name(other.m_name)
{
}

BaseComponent& BaseComponent::operator=(const BaseComponent& other)
{
    // The base class's own assignment is not called, so nothing it holds changes here either.
    m_name = other.m_name;
    return *this;
}

BaseComponent::~BaseComponent() = default;

BaseComponent* BaseComponent::Clone() const
{
    return nullptr;
}

BaseComponent* BaseComponent::CopyStateFrom(const BaseComponent* /*other*/)
{
    return nullptr;
}

PropertyGroup BaseComponent::BuildPropertyGroup()
{
    return PropertyGroup(GetTypeName());
}

void BaseComponent::Initialize() {}

void BaseComponent::Shutdown() {}

bool BaseComponent::IsOwnerShutDown() const
{
    return m_owner != nullptr && m_owner->GetLifeState() == kLifeShutDown;
}

void BaseComponent::SetOwner(GameObject* owner)
{
    m_owner = owner;
}

void BaseComponent::Save(DataNode& node) const
{
    node.SetName(GetClassName());
    node.GetAttributes().push_back(DataAttribute{"ComponentName", m_name});
}

void BaseComponent::Load(const DataNode& /*node*/) {}

void BaseComponent::ApplyEditorChanges() {}

bool BaseComponent::HasSameRestoredState(const BaseComponent& /*recorded*/) const { return false; }

bool BaseComponent::IsRecordedInFrames() const { return true; }

std::size_t BaseComponent::PackRestoredState(unsigned char* /*out*/) const { return 0; }

void BaseComponent::UnpackRestoredState(const unsigned char* /*in*/, std::size_t /*size*/) {}

void BaseComponent::OnPlacementWidened(float /*width*/) {}

std::string BaseComponent::GetClassName() const
{
    const std::string& typeName = GetTypeName();
    const std::string prefix = kClassPrefix;
    // For "class SpriteComponent" the first 6 characters match and "SpriteComponent" is returned;
    // a name shorter than the prefix compares unequal and comes back whole.
    if (typeName.compare(0, prefix.size(), prefix) == 0)
        return typeName.substr(prefix.size());
    return typeName;
}
