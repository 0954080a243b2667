// Delayed calls on the engine's timed actions, self-removing effect objects and the camera shake.
// Timed actions stand still under overlays and are dropped on a state change, so an effect whose
// removal was dropped simply stays until its state goes.
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

class Delay;
class GameObject;

// The callback after a number of frames or seconds; returns the action (owned by the system).
Delay* DelayByFrames(int frames, std::function<void()> callback);
Delay* DelayBySeconds(float seconds, std::function<void()> callback);

// An initialised object of the archetype, named like it, at the position in the current state,
// destroyed again after the given seconds.
GameObject* SpawnTimedEffect(const glm::vec2& position, const std::string& archetype, float seconds);
// "ExplosionEffect" for 4.5 seconds.
GameObject* SpawnExplosionEffect(const glm::vec2& position);

// Nudges the current camera by magnitude in a random direction on every other frame for the
// duration; the camera's follow pulls it back.
void ShakeCamera(float magnitude, float duration);
