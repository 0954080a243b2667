// The player's rays: the fall probe below its feet and the dash probe ahead of it. Both start at
// the bottom edge of the player's box, which after a landing lies a little inside the floor (a
// resting box sinks about 0.1 into its support). A ray from inside a box crosses that box's far
// outline, so the floor the player stands in would read as something far below or far ahead.
// The probes therefore treat a box that holds the origin as "here": the fall probe reports it at
// distance 0, the dash probe looks past it.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

class GameObject;

// The distance from origin straight down to the first thing the ray meets; 0 when the origin is
// inside a box the ray may hit; the largest float when nothing is met.
float ProbeFallDistance(const glm::vec3& origin, float length, std::uint32_t mask, const GameObject* self);

// The nearest crossing along the ray (direction (±1, 0)) of any box that does not hold the origin;
// empty when there is none, including a ray that only runs inside boxes.
std::optional<glm::vec3> ProbeAhead(const glm::vec3& origin, const glm::vec3& direction, float length,
                                    std::uint32_t mask, const GameObject* self);
