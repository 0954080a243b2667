/*
 * Passes the intensity and texture unit 0 to the shader.
 */
#include "Graphics/PostEffects/ToneEffect.h"

#include "Graphics/Gpu/Shader.h"

void ToneEffect::SetUniforms(const Shader& shader)
{
    shader.SetFloat("intensity", m_intensity);
    shader.SetInt("screenTexture", 0);
}
