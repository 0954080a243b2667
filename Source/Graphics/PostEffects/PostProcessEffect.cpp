/*
 * Draws one full-screen pass from a chain buffer into the next.
 */
#include "Graphics/PostEffects/PostProcessEffect.h"

#include <GL/glew.h>

#include "Graphics/Gpu/FramebufferSet.h"
#include "Graphics/Gpu/QuadMesh.h"
#include "Graphics/Gpu/Shader.h"

void PostProcessEffect::RunSinglePass(FramebufferSet& buffers, int& current)
{
    buffers.GetChain(current + 1).Bind();
    m_shader->Use();
    SetUniforms(*m_shader);
    glBindTexture(GL_TEXTURE_2D, buffers.GetChain(current).GetTexture());
    DrawQuad();
    // Advanced last, because both GetChain calls above count from the old index.
    current += PassCount();
}

void PostProcessEffect::DrawQuad()
{
    // With an index buffer bound, the null pointer means offset 0 into it.
    glDrawElements(GL_TRIANGLES, QuadMesh::kIndexCount, GL_UNSIGNED_INT, nullptr);
}
