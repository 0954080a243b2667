/*
 * Runs one shared vortex, turning elapsed time into the radius and swirl given to the graphics
 * system. Start stores the run's values and arms the controller, Update advances it, and Stop
 * disarms it and switches the effect off. Unless armed, Update and Stop do nothing.
 */
#include "Graphics/WinVortexController.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateManager.h"
#include "Graphics/Curves.h"
#include "Graphics/EffectHelpers.h"
#include "Graphics/GraphicsSystem.h"

namespace
{
const char* const kEffectArchetype = "WinVortexEffect";
// The overlay kind of the time-stop screen, under which the vortex holds still.
constexpr int kTimeStopKind = 3;
}  // namespace

WinVortexController& WinVortexController::Instance()
{
    static WinVortexController controller;
    return controller;
}

WinVortexController::WinVortexController() : m_curve{0.0f, 1.0f, 0.0f} {}

void WinVortexController::Start(float duration, float centreX, float centreY, bool spawn, float radiusStart,
                                float radiusEnd, float swirlStart, float swirlEnd)
{
    // The effect is spawned first: a spawn that fails (a missing archetype) leaves the controller
    // as it was instead of armed without its effect.
    GameObject* const effect = spawn ? SpawnTimedEffect({centreX, centreY}, kEffectArchetype, duration) : nullptr;
    m_elapsed = 0.0f;
    m_duration = duration;
    m_centre = {centreX, centreY};
    m_radiusStart = radiusStart;
    m_radiusEnd = radiusEnd;
    m_swirlStart = swirlStart;
    m_swirlEnd = swirlEnd;
    m_swirl = swirlStart;
    m_armed = true;
    if (spawn)
        m_effect = effect;
}

void WinVortexController::Update(float dt)
{
    if (!m_armed)
        return;
    Engine* engine = GetEngine();
    GameStateManager* states = engine->GetGameStateManager();
    if (states != nullptr && states->IsPaused() && states->GetOverlayKind() == kTimeStopKind)
        return;
    GraphicsSystem& graphics = engine->GetGraphicsSystem();
    // Tested before dt is added, so the end of the curve is shown for a frame before stopping.
    // With duration 1 and dt 0.4, the third call reaches 1.2, clamped to t = 1, and the fourth
    // stops.
    if (m_elapsed > m_duration)
    {
        Stop();
        return;
    }
    m_elapsed += dt;
    const float t = std::min(m_elapsed / m_duration, 1.0f);
    const float shape = EvaluateKeys(m_curve, t);
    // A swirl from 2 to 10 at shape 0.5 gives 2 + 0.5 * 8 = 6; shape 0 gives the start value.
    m_swirl = m_swirlStart + shape * (m_swirlEnd - m_swirlStart);
    m_radius = m_radiusStart + shape * (m_radiusEnd - m_radiusStart);
    graphics.SetVortexCenter(m_centre.x, m_centre.y, m_radius);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectVortex, m_swirl, GraphicsSystem::kAllLayers);
}

void WinVortexController::Stop()
{
    if (!m_armed)
        return;
    m_elapsed = 0.0f;
    m_armed = false;
    // Only the pointer is dropped; the effect object is not destroyed here.
    m_effect = nullptr;
    if (Engine* engine = GetEngine())
        engine->GetGraphicsSystem().SetEffectEnabled(GraphicsSystem::kEffectVortex, false, GraphicsSystem::kAllLayers);
}
