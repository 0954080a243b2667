/*
 * Implements a transform component that can be cloned, compared, packed into bytes and stored in
 * data nodes. Comparison and packing both go by bit patterns, so a state judged equal restores
 * exactly the same transform. Data nodes carry only x and y of translation and scale, whereas the
 * packed form also preserves z. Initialize and Shutdown bracket the life of the self handle, which
 * expires for its observers without freeing the component.
 */
#include "Engine/Objects/TransformComponent.h"

#include <cstring>

#include "Engine/Data/DataNode.h"

namespace
{
// By bits, 0 and -0 differ while identical NaNs match; the == operator would answer the other way
// in both cases.
bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0; }

// The handle points at the component but owns nothing: the object owns its components.
void KeepAlive(TransformComponent*) {}
}  // namespace

GenerateClassData(TransformComponent)

TransformComponent::TransformComponent() : C_TransformData(TypeInfo(), Transformation()) {}

TransformComponent::TransformComponent(const Transformation& transformation)
    : C_TransformData(TypeInfo(), transformation)
{
    // Makes the given values the baseline of the change test, whatever the source transformation
    // had last marked seen.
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
    // The cast is unchecked, so other must point to a TransformComponent and not be null.
    // m_selfHandle stays as it is.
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
// x, y, rotation, scale x, scale y: a transform whose z values are the usual ones (translation
// z 0, scale z 1) packs these 20 bytes; any other packs all 7 floats (28 bytes), so that equal
// bytes always mean an equal transform.
constexpr std::size_t kShortPackBytes = 5 * sizeof(float);
constexpr std::size_t kFullPackBytes = 7 * sizeof(float);
static_assert(kFullPackBytes <= BaseComponent::kPackedStateBytes, "a transform's packed state must fit");

// A translation z of -0 fails this test, since its bits differ from those of 0, and so takes the
// long form, which keeps the sign.
bool UsualZ(const glm::vec3& translation, const glm::vec3& scale)
{
    const float zero = 0.0f;
    const float one = 1.0f;
    return std::memcmp(&translation.z, &zero, sizeof(float)) == 0 && std::memcmp(&scale.z, &one, sizeof(float)) == 0;
}
}  // namespace

// The caller provides room for up to kFullPackBytes and must keep the returned size, because the
// bytes themselves do not say which layout they use.
std::size_t TransformComponent::PackRestoredState(unsigned char* out) const
{
    const glm::vec3& translation = GetTranslation();
    const float rotation = GetRotation();
    const glm::vec3& scale = GetScale();
    if (UsualZ(translation, scale))
    {
        // Translation (10, 20, 0), rotation 0 and scale (64, 64, 1) pack as 10, 20, 0, 64, 64.
        // With a translation z of 5 the long form holds 10, 20, 5, 0, 64, 64, 1.
        const float values[5] = {translation.x, translation.y, rotation, scale.x, scale.y};
        std::memcpy(out, values, kShortPackBytes);
        return kShortPackBytes;
    }
    const float values[7] = {translation.x, translation.y, translation.z, rotation, scale.x, scale.y, scale.z};
    std::memcpy(out, values, kFullPackBytes);
    return kFullPackBytes;
}

// The size alone selects the layout, and a size that matches neither leaves the transform
// unchanged. The short form writes z back as 0 and 1, so a z set since the recording does not
// survive.
void TransformComponent::UnpackRestoredState(const unsigned char* in, std::size_t size)
{
    float values[7];
    if (size == kShortPackBytes)
    {
        std::memcpy(values, in, kShortPackBytes);
        SetTranslation3(glm::vec3(values[0], values[1], 0.0f));
        SetRotation(values[2]);
        SetScale3(glm::vec3(values[3], values[4], 1.0f));
    }
    else if (size == kFullPackBytes)
    {
        std::memcpy(values, in, kFullPackBytes);
        SetTranslation3(glm::vec3(values[0], values[1], values[2]));
        SetRotation(values[3]);
        SetScale3(glm::vec3(values[4], values[5], values[6]));
    }
}

PropertyGroup TransformComponent::BuildPropertyGroup() { return DescribeTransformation("Transform Data"); }

void TransformComponent::Initialize()
{
    // A repeated Initialize keeps the existing handle, so weak references already taken from it do
    // not expire. The KeepAlive deleter is essential: the default one would delete the component
    // when the last shared copy goes.
    if (!m_selfHandle)
        m_selfHandle = std::shared_ptr<TransformComponent>(this, KeepAlive);
}

void TransformComponent::Shutdown()
{
    // Weak references expire here, unless a shared copy of the handle is still held elsewhere.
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
    // Starting from the current values is what preserves an entry the node lacks. The setters
    // below write x and y only, so z is preserved too.
    glm::vec2 translation(transformation.GetTranslation());
    float rotation = transformation.GetRotation();
    glm::vec2 scale(transformation.GetScale());
    node.GetVec2("Translation", translation);
    node.GetFloat("Rotation", rotation);
    node.GetVec2("Scale", scale);
    transformation.SetTranslation(translation);
    transformation.SetRotation(rotation);
    transformation.SetScale(scale);
    // Otherwise the change test would still compare against the values from before the load.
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
