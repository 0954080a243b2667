/*
 * Queues callbacks on the engine's action system and builds two effects from them: an object that
 * is destroyed when its time is up, and a shake made of separate camera nudges. Nothing is kept
 * here between calls; pending work lives in the action system as lambdas with their captured
 * values.
 */
#include "Graphics/EffectHelpers.h"

#include "Engine/Core/ActionSystem.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/Curves.h"

namespace
{
const char* const kExplosionArchetype = "ExplosionEffect";
constexpr float kExplosionSeconds = 4.5f;
// The shake nudges on odd frames at 60 frames per second.
constexpr float kFramesPerSecond = 60.0f;
constexpr int kShakeFrameStep = 2;

// Looks the camera up when the nudge runs, not when the shake was requested, so a missing camera
// just skips that nudge.
void NudgeCamera(float magnitude)
{
    GameStateManager* states = GetEngine()->GetGameStateManager();
    GameObject* camera = states != nullptr ? states->GetCamera() : nullptr;
    if (camera == nullptr || !camera->HasComponent<TransformComponent>("Default"))
        return;
    Transformation& transform = camera->GetComponent<TransformComponent>("Default")->GetTransformation();
    // Normalising drops the random length, so magnitude alone sets the size of the step.
    const glm::vec2 push = NormalizeVec2(RandomVec2({-1.0f, -1.0f}, {1.0f, 1.0f})) * magnitude;
    const glm::vec3& at = transform.GetTranslation();
    transform.SetTranslation(at.x + push.x, at.y + push.y);
}
}  // namespace

Delay* DelayByFrames(int frames, std::function<void()> callback)
{
    return GetEngine()->GetActionSystem().AddFrameDelay(frames, std::move(callback));
}

Delay* DelayBySeconds(float seconds, std::function<void()> callback)
{
    return GetEngine()->GetActionSystem().AddDelay(seconds, std::move(callback));
}

GameObject* SpawnTimedEffect(const glm::vec2& position, const std::string& archetype, float seconds)
{
    GameObject* effect = CreateArchetypeObject({archetype, archetype, position, true});
    DelayBySeconds(seconds, [effect] { DestroyObject(effect); });
    return effect;
}

GameObject* SpawnExplosionEffect(const glm::vec2& position)
{
    return SpawnTimedEffect(position, kExplosionArchetype, kExplosionSeconds);
}

void ShakeCamera(float magnitude, float duration)
{
    // Truncated to whole frames: 0.5 seconds gives 30, so nudges are queued for frames 1, 3, up to
    // 29, fifteen in total.
    const int frames = static_cast<int>(duration * kFramesPerSecond);
    for (int i = 1; i <= frames; i += kShakeFrameStep)
        DelayByFrames(i, [magnitude] { NudgeCamera(magnitude); });
}
