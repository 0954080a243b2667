// One drawable quad filed in a render layer: a textured sprite or a flat rectangle. The graphics
// system owns every RenderSprite from its creation until GraphicsSystem::RemoveSprite; the
// component that asked for it keeps the pointer as a handle.
#pragma once

#include <memory>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

class TransformComponent;

class RenderSprite
{
public:
    // The sprite follows the transform through the transform's self handle. A transform that is
    // not initialised yet (its object initialises components in no fixed order) has no handle:
    // the sprite then takes it at its first matrix update after the transform has initialised.
    RenderSprite(int layer, bool textured, TransformComponent& transform, std::string textureName,
                 const glm::vec4& color);

    int GetLayer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsTextured() const { return m_textured; }
    const glm::mat3& GetMatrix() const { return m_matrix; }
    const std::string& GetTextureName() const { return m_textureName; }
    void SetTextureName(const std::string& name) { m_textureName = name; }
    const glm::vec4& GetColor() const { return m_color; }
    void SetColor(const glm::vec4& color) { m_color = color; }
    void SetAlpha(float alpha) { m_color.a = alpha; }

    // Copies the followed transform's model matrix while that transform still exists; a sprite
    // whose transform is gone keeps showing its last matrix.
    void UpdateMatrix();

private:
    int m_layer;
    bool m_visible = true;
    bool m_textured;
    std::weak_ptr<TransformComponent> m_transform;
    // Until the handle is taken: the transform to take it from.
    TransformComponent* m_awaitedTransform = nullptr;
    glm::mat3 m_matrix;
    std::string m_textureName;
    glm::vec4 m_color;
};
