/*
 * Hands the effect's intensity and texture unit 0 to the shader.
 */
#include "Graphics/BWPostProcessEffect.h"

#include "Graphics/Shader.h"

void BWPostProcessEffect::SetUniforms(const Shader& shader)
{
    shader.SetFloat("intensity", m_intensity);
    shader.SetInt("screenTexture", 0);
}
