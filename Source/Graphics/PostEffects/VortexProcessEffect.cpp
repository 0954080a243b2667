/*
 * Collects the swirl's inputs from the engine and the graphics system on each pass, so a resized
 * window or moved centre shows in the next one.
 */
#include "Graphics/PostEffects/VortexProcessEffect.h"

#include "Engine/Engine.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Gpu/Shader.h"

void VortexProcessEffect::SetUniforms(const Shader& shader)
{
    Engine* engine = GetEngine();
    const auto [width, height] = engine->GetWindowSize();
    // Position in x and y, radius in z.
    const glm::vec3 vortex = engine->GetGraphicsSystem().GetVortexCenter();
    shader.SetInt("image", 0);
    shader.SetVec2("screenSize", {static_cast<float>(width), static_cast<float>(height)});
    shader.SetFloat("swirl_amount", m_intensity);
    shader.SetFloat("swirl_radius", vortex.z);
    shader.SetVec2("swirl_center", {vortex.x, vortex.y});
}
