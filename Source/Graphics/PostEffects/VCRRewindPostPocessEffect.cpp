/*
 * Feeds the shader its intensity, texture unit 0 and the engine's total time, read anew for each
 * pass.
 */
#include "Graphics/PostEffects/VCRRewindPostPocessEffect.h"

#include "Engine/Engine.h"
#include "Graphics/Gpu/Shader.h"

void VCRRewindPostPocessEffect::SetUniforms(const Shader& shader)
{
    shader.SetFloat("intensity", m_intensity);
    shader.SetInt("image", 0);
    shader.SetFloat("time", GetEngine()->GetTotalTime());
}
