/*
 * Hands the intensity and texture unit 0 to the effect's shader.
 */
#include "Graphics/PostEffects/BWPostProcessEffect.h"

#include "Graphics/Gpu/Shader.h"

void BWPostProcessEffect::SetUniforms(const Shader& shader)
{
    shader.SetFloat("intensity", m_intensity);
    shader.SetInt("screenTexture", 0);
}
