// Makes a game object visible as a textured quad or a flat-coloured rectangle that follows one of
// its TransformComponents. While the object is initialised the component owns one RenderSprite
// in the graphics system; shutting down removes it, and a reactivated object gets a new one.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "Engine/Objects/BaseComponent.h"

class RenderSprite;

class SpriteComponent : public BaseComponent
{
    COMPONENT_TYPE(SpriteComponent)
public:
    class SpriteNotTextured : public Tracer::Exception
    {
    public:
        SpriteNotTextured() : Tracer::Exception("The sprite component is not textured!") {}
    };
    // The registry prototype: a white rectangle on layer 9 following "Default".
    SpriteComponent();
    // A textured sprite.
    SpriteComponent(const std::string& textureName, int layer, const glm::vec4& color,
                    const std::string& transformName);
    // A flat rectangle.
    SpriteComponent(int layer, const glm::vec4& color, const std::string& transformName);
    SpriteComponent(const SpriteComponent& other);
    ~SpriteComponent() override;

    BaseComponent* Clone() const override;
    // Restores a recorded state: the texture name and flags; what is on screen changes at the
    // next SetTexture or re-initialisation.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    // The frame history's same-state test: whether live holds exactly what CopyStateFrom would
    // restore from recorded, so that the history may keep recorded in place of a new clone.
    static bool SameRestoredState(const BaseComponent& live, const BaseComponent& recorded);
    bool HasSameRestoredState(const BaseComponent& recorded) const override;
    PropertyGroup BuildPropertyGroup() override;
    void Initialize() override;
    void Shutdown() override;
    // A group "Color" {Red, Green, Blue, Opacity} (the colour on screen when there is one) and
    // the leaf "Texture".
    void Save(DataNode& node) const override;
    // By position: with two or more leaves the first is the layer and the second the texture,
    // with one leaf it is the texture; the first child group holds red, green, blue and opacity.
    // A layer outside 0 to 15 raises std::out_of_range and a colour group of fewer than four
    // values std::invalid_argument (the file loaders put the file name in front of the message).
    void Load(const DataNode& node) override;
    void ApplyEditorChanges() override;

    // Stores the name and shows that texture; refused (SpriteNotTextured) on a rectangle.
    void SetTexture(const std::string& textureName);
    const std::string& GetTexture() const { return m_textureName; }
    // Sets the opacity of what is on screen only; the stored colour keeps its own.
    void SetAlpha(float alpha);
    void SetColor(const glm::vec4& color);
    // 0xRRGGBBAA, each byte / 255.
    void SetColor(unsigned packed);
    // The colour on screen, else the stored one.
    glm::vec4 GetColor() const;
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer);
    bool IsTextured() const { return m_textured; }
    const std::string& GetTransformName() const { return m_transformName; }
    // Follows another transform of the owner (a new render sprite when initialised).
    void SetTransformName(const std::string& name);
    RenderSprite* GetRenderSprite() const { return m_sprite; }

private:
    void CreateRenderSprite();
    void RemoveRenderSprite();

    RenderSprite* m_sprite = nullptr;
    std::string m_textureName;
    std::string m_transformName = "Default";
    glm::vec4 m_color{1.0f, 1.0f, 1.0f, 1.0f};
    int m_layer = 9;
    bool m_textured = false;
    bool m_textureChanged = false;
    bool m_colorFromData = false;
    bool m_colorEdited = false;
};
