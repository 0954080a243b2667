/*
 * Gives the shader its intensity and the texture unit to read.
 */
#include "Graphics/PostEffects/VignettePostProcessEffect.h"

#include "Graphics/Gpu/Shader.h"

void VignettePostProcessEffect::SetUniforms(const Shader& shader)
{
    shader.SetFloat("intensity", m_intensity);
    shader.SetInt("screenTexture", 0);
}
