/*
 * Turns the gap between two game objects into a value for a sound's distance parameter: take the
 * player from FindSoundListener, measure with DistanceBetween, then scale with
 * DistanceParameterValue.
 */
#include "Audio/SoundDistance.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/TransformComponent.h"

namespace
{
// The parameter's value one window width away and beyond.
constexpr float kFarthest = 30.0f;
}  // namespace

float DistanceParameterValue(float distance)
{
    const float width = static_cast<float>(GetEngine()->GetWindowSize().first);
    // With a window width of 1280, a distance of 320 gives 7.5, and 1280 or more gives 30.
    return distance > width ? kFarthest : distance / width * kFarthest;
}

GameObject* FindSoundListener()
{
    const GameStateManager* const manager = GetEngine()->GetGameStateManager();
    return manager != nullptr ? manager->GetPlayer() : nullptr;
}

float DistanceBetween(const GameObject& a, const GameObject& b)
{
    const glm::vec3& from = a.GetComponent<TransformComponent>()->GetTranslation();
    const glm::vec3& to = b.GetComponent<TransformComponent>()->GetTranslation();
    // The vec2 conversion drops z, so depth does not count.
    return glm::distance(glm::vec2(from), glm::vec2(to));
}
