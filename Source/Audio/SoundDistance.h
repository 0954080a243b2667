// What the sound components need to fade a sound with its distance from the player.
#pragma once

class GameObject;

// The event parameter that the sound components set from the distance.
constexpr const char* kDistanceParameter = "distance";

// The "distance" parameter of every distance-driven sound: the distance in world units as a share
// of the window width, times 30, and 30 beyond one window width.
float DistanceParameterValue(float distance);

// The player of the current state when that state is a level; null outside levels.
GameObject* FindSoundListener();

// The distance between the translations of the two objects' TransformComponent "Default";
// std::out_of_range when either lacks one.
float DistanceBetween(const GameObject& a, const GameObject& b);
