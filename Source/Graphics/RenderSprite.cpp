/*
 * Keeps a sprite's matrix in step with a transform it holds only weakly, binding late when that
 * transform had no self handle at construction.
 */
#include "Graphics/RenderSprite.h"

#include "Engine/Objects/TransformComponent.h"

RenderSprite::RenderSprite(int layer, bool textured, TransformComponent& transform, std::string textureName,
                           const glm::vec4& color)
    : m_layer(layer),
      m_textured(textured),
      m_transform(transform.GetWeakHandle()),
      m_matrix(transform.GetMatrix()),
      m_textureName(std::move(textureName)),
      m_color(color)
{
    if (!transform.GetSelfHandle())
        m_awaitedTransform = &transform;
}

void RenderSprite::UpdateMatrix()
{
    if (m_awaitedTransform != nullptr && m_awaitedTransform->GetSelfHandle())
    {
        m_transform = m_awaitedTransform->GetWeakHandle();
        // From here on only the weak handle is used, because it can tell when the transform is
        // gone.
        m_awaitedTransform = nullptr;
    }
    if (const std::shared_ptr<TransformComponent> transform = m_transform.lock())
        m_matrix = transform->GetMatrix();
}
