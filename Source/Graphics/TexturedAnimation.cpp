/*
 * Turns elapsed time into the UV centre of the current cell of a sheet. The constructor derives
 * the cell size from the grid, Step moves the centre and raises the changed flag, and the
 * component form feeds Step from Update.
 */
#include "Graphics/TexturedAnimation.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Gpu/TextureLoader.h"

TexturedAnimation::TexturedAnimation(const TextureLoader& textures, const std::string& textureName, int columns,
                                     int rows, float frameTime)
    : m_frameTime(frameTime), m_changed(true)
{
    const TextureData& sheet = textures.GetTexture(textureName);
    // Raising the grid to at least 1 keeps the divisions below from dividing by zero.
    const glm::vec2 grid(static_cast<float>(std::max(columns, 1)), static_cast<float>(std::max(rows, 1)));
    // The step is a cell's share of the sheet: UVs run 0 .. 1 whatever the sheet's pixel size.
    m_uvStep = 1.0f / grid;
    m_cellPixels = glm::vec2(static_cast<float>(sheet.width), static_cast<float>(sheet.height)) / grid;
    m_uv = m_uvStep * 0.5f;
}

// Needs a running engine whose graphics system already has its texture loader.
TexturedAnimation::TexturedAnimation(const std::string& textureName, int columns, int rows, float frameTime)
    : TexturedAnimation(*GetEngine()->GetGraphicsSystem().GetTextureLoader(), textureName, columns, rows, frameTime)
{
}

void TexturedAnimation::Step(float dt)
{
    m_elapsed += dt;
    if (m_frameTime > m_elapsed)
        return;
    m_changed = true;
    // Time beyond the frame time is dropped, so one call moves at most one cell however large dt
    // is.
    m_elapsed = 0.0f;
    m_uv.x += m_uvStep.x;
    // Four columns give centres 0.125, 0.375, 0.625 and 0.875; the next, 1.125, passes 1 and wraps
    // to 0.125 in the following row.
    if (m_uv.x > 1.0f)
    {
        m_uv.x = m_uvStep.x * 0.5f;
        m_uv.y += m_uvStep.y;
        if (m_uv.y > 1.0f)
            m_uv.y = m_uvStep.y * 0.5f;
    }
}

C_TexturedAnimation::C_TexturedAnimation() : UpdateComponent(TypeInfo()) {}

C_TexturedAnimation::C_TexturedAnimation(const TextureLoader& textures, const std::string& textureName, int columns,
                                         int rows, float frameTime)
    : UpdateComponent(TypeInfo()), TexturedAnimation(textures, textureName, columns, rows, frameTime)
{
}

BaseComponent* C_TexturedAnimation::Clone() const { return new C_TexturedAnimation(*this); }

BaseComponent* C_TexturedAnimation::CopyStateFrom(const BaseComponent* other)
{
    // A null pointer or another component type leaves this one unchanged.
    if (const auto* from = dynamic_cast<const C_TexturedAnimation*>(other))
    {
        m_uvStep = from->m_uvStep;
        m_uv = from->m_uv;
        m_frameTime = from->m_frameTime;
        m_elapsed = from->m_elapsed;
    }
    return this;
}

void C_TexturedAnimation::Update(float* dt)
{
    if (dt != nullptr)
        Step(*dt);
}

void C_TexturedAnimation::Save(DataNode& node) const { BaseComponent::Save(node); }

void C_TexturedAnimation::Load(const DataNode& /*node*/) {}
