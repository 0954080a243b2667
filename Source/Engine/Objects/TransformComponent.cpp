#include "Engine/Objects/TransformComponent.h"

#include <cstring>

#include "Engine/Data/DataNode.h"

namespace
{
bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0; }

// The handle points at the component but owns nothing: the object owns its components.
void KeepAlive(TransformComponent*) {}
}  // namespace

GenerateClassData(TransformComponent)

TransformComponent::TransformComponent() : C_TransformData(TypeInfo(), Transformation()) {}

TransformComponent::TransformComponent(const Transformation& transformation)
    : C_TransformData(TypeInfo(), transformation)
{
    MarkSeen();
}

TransformComponent::TransformComponent(const glm::vec2& translation, float rotation, const glm::vec2& scale)
    : C_TransformData(TypeInfo(), Transformation(translation, rotation, scale))
{
}

TransformComponent::TransformComponent(const TransformComponent& other) : C_TransformData(other) {}

BaseComponent* TransformComponent::Clone() const
{
    return new TransformComponent(*this);
}

BaseComponent* TransformComponent::CopyStateFrom(const BaseComponent* other)
{
    SetFrom(*static_cast<const TransformComponent*>(other));
    return this;
}

bool TransformComponent::HasSameRestoredState(const BaseComponent& recorded) const
{
    const auto& other = static_cast<const TransformComponent&>(recorded);
    const float rotation = GetRotation();
    const float otherRotation = other.GetRotation();
    return SameBits(GetTranslation(), other.GetTranslation()) && SameBits(GetScale(), other.GetScale()) &&
           std::memcmp(&rotation, &otherRotation, sizeof(float)) == 0;
}

PropertyGroup TransformComponent::BuildPropertyGroup()
{
    return BaseComponent::BuildPropertyGroup();
}

void TransformComponent::Initialize()
{
    if (!m_selfHandle)
        m_selfHandle = std::shared_ptr<TransformComponent>(this, KeepAlive);
}

void TransformComponent::Shutdown()
{
    m_selfHandle.reset();
}

void TransformComponent::SaveTransformation(const Transformation& transformation, DataNode& node)
{
    node.SetName("TransformComponent");
    node.AddVec2("Translation", transformation.GetTranslation().x, transformation.GetTranslation().y);
    node.AddFloat("Rotation", transformation.GetRotation());
    node.AddVec2("Scale", transformation.GetScale().x, transformation.GetScale().y);
}

void TransformComponent::LoadTransformation(Transformation& transformation, const DataNode& node)
{
    glm::vec2 translation(transformation.GetTranslation());
    float rotation = transformation.GetRotation();
    glm::vec2 scale(transformation.GetScale());
    node.GetVec2("Translation", translation);
    node.GetFloat("Rotation", rotation);
    node.GetVec2("Scale", scale);
    transformation.SetTranslation(translation);
    transformation.SetRotation(rotation);
    transformation.SetScale(scale);
    transformation.MarkSeen();
}

void TransformComponent::Save(DataNode& node) const
{
    SaveTransformation(*this, node);
}

void TransformComponent::Load(const DataNode& node)
{
    LoadTransformation(*this, node);
}
