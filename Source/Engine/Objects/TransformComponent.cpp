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

namespace
{
constexpr std::size_t kPackedTransformBytes = 7 * sizeof(float);
static_assert(kPackedTransformBytes <= BaseComponent::kPackedStateBytes, "a transform's packed state must fit");
}  // namespace

std::size_t TransformComponent::PackRestoredState(unsigned char* out) const
{
    const glm::vec3& translation = GetTranslation();
    const float rotation = GetRotation();
    const glm::vec3& scale = GetScale();
    std::memcpy(out, &translation, sizeof(glm::vec3));
    std::memcpy(out + 12, &rotation, sizeof(float));
    std::memcpy(out + 16, &scale, sizeof(glm::vec3));
    return kPackedTransformBytes;
}

void TransformComponent::UnpackRestoredState(const unsigned char* in, std::size_t size)
{
    if (size != kPackedTransformBytes)
        return;
    glm::vec3 translation;
    float rotation;
    glm::vec3 scale;
    std::memcpy(&translation, in, sizeof(glm::vec3));
    std::memcpy(&rotation, in + 12, sizeof(float));
    std::memcpy(&scale, in + 16, sizeof(glm::vec3));
    SetTranslation3(translation);
    SetRotation(rotation);
    SetScale3(scale);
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
