/*
 * Keeps a sprite's texture name, colour, layer and transform name, and mirrors them onto one
 * render sprite made by the graphics system. Initialize creates that sprite, Shutdown or the
 * destructor removes it, and a null m_sprite tells the other methods there is nothing on screen to
 * update. The colour, layer and texture setters store the value and then pass it to the sprite if
 * there is one. Load changes stored values only, so they reach the screen when a sprite is next
 * created; the flags it raises are consumed by ApplyEditorChanges.
 */
#include "Graphics/SpriteComponent.h"

#include <string>

#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Core/Utilities.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/RenderSprite.h"

GenerateClassData(SpriteComponent)

namespace
{
// Colour channels read from the colour group, in order.
constexpr std::size_t kColorChannels = 4;
// The editor's colour sliders run from 0 to 1 in steps of a tenth.
const char* const kSliderStep = ".1";

// Dereferences the engine without a test, so a caller that can run after the engine is gone must
// check GetEngine() first, as RemoveRenderSprite does.
GraphicsSystem& Graphics()
{
    return GetEngine()->GetGraphicsSystem();
}

// The field keeps the raw address of the float, so that float must outlive the field.
PropertyField Slider(float* value, const char* label)
{
    PropertyField field;
    field.value = value;
    field.kind = kPropertyFloat;
    field.label = label;
    field.range.lower = PropertyValue::FromFloat(0.0f);
    field.range.upper = PropertyValue::FromFloat(1.0f);
    field.number = kSliderStep;
    return field;
}
}  // namespace

SpriteComponent::SpriteComponent() : BaseComponent(TypeInfo()) {}

SpriteComponent::SpriteComponent(const std::string& textureName, int layer, const glm::vec4& color,
                                 const std::string& transformName)
    : BaseComponent(TypeInfo()),
      m_textureName(textureName),
      m_transformName(transformName),
      m_color(color),
      m_layer(layer),
      m_textured(true)
{
}

SpriteComponent::SpriteComponent(int layer, const glm::vec4& color, const std::string& transformName)
    : BaseComponent(TypeInfo()), m_transformName(transformName), m_color(color), m_layer(layer)
{
}

// m_sprite and the edit flags are left at their defaults: a copy starts off screen, and two
// components never own the same sprite.
SpriteComponent::SpriteComponent(const SpriteComponent& other)
    : BaseComponent(other),
      m_textureName(other.m_textureName),
      m_transformName(other.m_transformName),
      m_color(other.m_color),
      m_layer(other.m_layer),
      m_textured(other.m_textured)
{
}

SpriteComponent::~SpriteComponent()
{
    // A component deleted while initialised (its object destroyed with the state) must not
    // leave its sprite on screen.
    RemoveRenderSprite();
}

BaseComponent* SpriteComponent::Clone() const
{
    return new SpriteComponent(*this);
}

// Leaves m_color, m_layer and m_sprite as they are. The cast is unchecked, so other must be a
// SpriteComponent.
BaseComponent* SpriteComponent::CopyStateFrom(const BaseComponent* other)
{
    const auto* source = static_cast<const SpriteComponent*>(other);
    m_transformName = source->m_transformName;
    m_textured = source->m_textured;
    m_textureName = source->m_textureName;
    m_textureChanged = source->m_textureChanged;
    m_colorFromData = source->m_colorFromData;
    return this;
}

// Still sprites (most of a level's tiles) share one recorded clone across the history.
bool SpriteComponent::HasSameRestoredState(const BaseComponent& recorded) const
{
    return SameRestoredState(*this, recorded);
}

bool SpriteComponent::SameRestoredState(const BaseComponent& live, const BaseComponent& recorded)
{
    // Every field CopyStateFrom copies, as a new clone of live would hold it: the transform name,
    // the textured flag and the texture name, and the two edit flags clear (a clone starts
    // without them, so live's own flags never reach a snapshot). Keep this in step with the copy
    // constructor and CopyStateFrom.
    const auto& a = static_cast<const SpriteComponent&>(live);
    const auto& b = static_cast<const SpriteComponent&>(recorded);
    return a.m_transformName == b.m_transformName && a.m_textured == b.m_textured &&
           a.m_textureName == b.m_textureName && !b.m_textureChanged && !b.m_colorFromData;
}

PropertyGroup SpriteComponent::BuildPropertyGroup()
{
    // With a sprite, the sliders point straight into its colour, otherwise into the stored one.
    // These addresses go stale when the sprite is removed, so the group has to be rebuilt after
    // that. The offsets 0 to 3 rely on the vector's four floats lying side by side.
    float* channels = m_sprite != nullptr ? &const_cast<glm::vec4&>(m_sprite->GetColor()).r : &m_color.r;
    PropertyGroup color("Color");
    color.AddField(Slider(channels + 0, "Red"));
    color.AddField(Slider(channels + 1, "Green"));
    color.AddField(Slider(channels + 2, "Blue"));
    color.AddField(Slider(channels + 3, "Opacity"));
    for (PropertyEntry& entry : color.entries)
        entry.field.changed = &m_colorEdited;
    PropertyGroup group("Sprite Data");
    group.AddGroup(std::move(color));
    return group;
}

void SpriteComponent::Initialize()
{
    CreateRenderSprite();
}

void SpriteComponent::Shutdown()
{
    RemoveRenderSprite();
}

// Does nothing when a sprite exists already, or when the owner or the named transform is missing,
// so a repeated call cannot create a second sprite.
void SpriteComponent::CreateRenderSprite()
{
    GameObject* owner = GetOwner();
    if (m_sprite != nullptr || owner == nullptr || !owner->HasComponent<TransformComponent>(m_transformName))
        return;
    TransformComponent& transform = *owner->GetComponent<TransformComponent>(m_transformName);
    m_sprite = m_textured ? Graphics().CreateSprite(transform, m_textureName, m_layer, m_color)
                          : Graphics().CreateRectangle(transform, m_layer, m_color);
    m_sprite->SetVisible(true);
}

void SpriteComponent::RemoveRenderSprite()
{
    if (m_sprite == nullptr)
        return;
    m_sprite->SetVisible(false);
    // Without an engine the graphics system and its sprites are gone already.
    if (GetEngine() != nullptr)
        Graphics().RemoveSprite(m_sprite);
    // The null makes a second removal a no-op, for instance the destructor running after Shutdown.
    m_sprite = nullptr;
}

void SpriteComponent::Save(DataNode& node) const
{
    BaseComponent::Save(node);
    // Takes the colour on screen, so an opacity set through SetAlpha is saved too. The layer is
    // not written; a node whose only leaf is the texture takes Load's one-leaf path, which keeps
    // the layer the component already has.
    const glm::vec4 color = GetColor();
    DataNode& group = node.AddChild(DataNode("Color"));
    group.AddFloat("Red", color.r);
    group.AddFloat("Green", color.g);
    group.AddFloat("Blue", color.b);
    group.AddFloat("Opacity", color.a);
    node.AddString("Texture", m_textureName);
}

void SpriteComponent::Load(const DataNode& node)
{
    const std::vector<DataNode>& leaves = node.GetLeaves();
    // Leaves "3" and "Brick" give layer 3 and texture "Brick"; a lone "Brick" changes the texture
    // only.
    if (leaves.size() >= 2)
    {
        const int layer = DataNode::ReadInt(leaves[0].GetName(), leaves[0].GetValue());
        // Tested before the assignment, so a refused layer leaves both the layer and the texture
        // name unchanged.
        if (layer < 0 || layer >= GraphicsSystem::kLayerCount)
            throw std::out_of_range("The sprite layer '" + leaves[0].GetValue() + "' is outside 0 to 15");
        m_layer = layer;
        m_textureName = leaves[1].GetValue();
    }
    else if (leaves.size() == 1)
    {
        m_textureName = leaves[0].GetValue();
    }
    // The name alone decides the kind: an empty one makes a rectangle. Without leaves, the name
    // held before the load decides.
    m_textured = !m_textureName.empty();

    const std::vector<DataNode>& groups = node.GetChildren();
    if (!groups.empty())
    {
        const std::vector<DataNode>& channels = groups.front().GetLeaves();
        // The count is checked before the first channel is written, so a short group leaves the
        // colour whole; the layer and texture read above have been stored by then.
        if (channels.size() < kColorChannels)
            throw std::invalid_argument("The sprite colour group '" + groups.front().GetName() + "' has " +
                                        std::to_string(channels.size()) + " values; it needs red, green, blue and opacity");
        // Channels go by position, not by name, and values after the fourth are ignored.
        for (std::size_t i = 0; i < kColorChannels; ++i)
            m_color[static_cast<glm::length_t>(i)] = DataNode::ReadFloat(channels[i].GetName(), channels[i].GetValue());
    }
    // The flags are raised only when no sprite exists yet; a load over a live sprite raises
    // neither.
    if (m_sprite == nullptr)
    {
        m_textureChanged = m_textured;
        m_colorFromData = true;
    }
}

void SpriteComponent::ApplyEditorChanges()
{
    // The flag is cleared even when there is no sprite or the component is a rectangle, so the
    // request does not linger until a later sprite appears.
    if (m_textureChanged)
    {
        m_textureChanged = false;
        if (m_sprite != nullptr && m_textured)
            Graphics().SetSpriteTexture(m_sprite, m_textureName);
    }
    // Loaded data goes first: this branch leaves m_colorEdited set, so a slider edit made at the
    // same time waits for the next call.
    if (m_colorFromData)
    {
        m_colorFromData = false;
        if (m_sprite != nullptr)
            m_color = m_sprite->GetColor();
    }
    else if (m_colorEdited)
    {
        m_colorEdited = false;
        if (m_sprite != nullptr)
            m_sprite->SetColor(m_color);
    }
}

void SpriteComponent::SetTexture(const std::string& textureName)
{
    // Refused before the name is stored, so a rectangle keeps its old name.
    if (!m_textured)
        throw SpriteNotTextured();
    m_textureName = textureName;
    if (m_sprite != nullptr)
        Graphics().SetSpriteTexture(m_sprite, textureName);
}

// Without a sprite the value is dropped. A sprite created later starts from m_color, so its
// opacity is the stored one again.
void SpriteComponent::SetAlpha(float alpha)
{
    if (m_sprite != nullptr)
        m_sprite->SetAlpha(alpha);
}

void SpriteComponent::SetColor(const glm::vec4& color)
{
    m_color = color;
    if (m_sprite != nullptr)
        m_sprite->SetColor(color);
}

// 0xFF000080 becomes red 1, green 0, blue 0 and opacity 128 / 255, about 0.5.
void SpriteComponent::SetColor(unsigned packed)
{
    SetColor(UnpackRGBA(packed));
}

glm::vec4 SpriteComponent::GetColor() const
{
    return m_sprite != nullptr ? m_sprite->GetColor() : m_color;
}

void SpriteComponent::SetLayer(int layer)
{
    // The same bounds as in Load, tested before anything changes.
    if (layer < 0 || layer >= GraphicsSystem::kLayerCount)
        throw std::out_of_range("The sprite layer '" + std::to_string(layer) + "' is outside 0 to 15");
    m_layer = layer;
    if (m_sprite != nullptr)
        Graphics().SetSpriteLayer(m_sprite, layer);
}

void SpriteComponent::SetTransformName(const std::string& name)
{
    m_transformName = name;
    if (m_sprite == nullptr)
        return;
    // A sprite gets its transform at creation, so following another one takes a new sprite.
    // Removal has to come first, because CreateRenderSprite returns at once while m_sprite is set.
    // If the owner has no transform of the new name, the component is left without a sprite.
    RemoveRenderSprite();
    CreateRenderSprite();
}
