/*
 * Hands the shader the stored intensity and points its sampler at unit 0.
 */
#include "Graphics/VignettePostProcessEffect.h"

#include "Graphics/Shader.h"

void VignettePostProcessEffect::SetUniforms(const Shader& shader)
{
    shader.SetFloat("intensity", m_intensity);
    shader.SetInt("screenTexture", 0);
}
