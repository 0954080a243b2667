#include "Graphics/RenderSprite.h"

#include "Engine/TransformComponent.h"

RenderSprite::RenderSprite(int layer, bool textured, std::weak_ptr<TransformComponent> transform,
                           const glm::mat3& matrix, std::string textureName, const glm::vec4& color)
    : m_layer(layer),
      m_textured(textured),
      m_transform(std::move(transform)),
      m_matrix(matrix),
      m_textureName(std::move(textureName)),
      m_color(color)
{
}

void RenderSprite::UpdateMatrix()
{
    if (const std::shared_ptr<TransformComponent> transform = m_transform.lock())
        m_matrix = transform->GetMatrix();
}
