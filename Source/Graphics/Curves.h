// Randomness and curves shared by gameplay and effects.
//
// The random generator is one process-wide counter hashed with 32-bit FNV-1a: the same sequence
// on every run, so a fixed scene plays the same twice. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// A float in [0, 1): the counter is advanced, then hashed.
float RandomUnit();
// A hash as a float in [0, 1): hash / 2^32, kept below 1 where the float rounding would reach it.
float UnitFromHash(uint32_t hash);
// a + (b - a) x RandomUnit().
float RandomRange(float a, float b);
glm::vec2 RandomVec2(const glm::vec2& min, const glm::vec2& max);
glm::vec3 RandomVec3(const glm::vec3& min, const glm::vec3& max);
glm::vec4 RandomVec4(const glm::vec4& min, const glm::vec4& max);
// centre + a direction taken from the square (-1..1)^2, normalised, times a distance in
// [minimum, maximum). A direction of exactly zero gives the centre.
glm::vec2 RandomPointAround(const glm::vec2& centre, float minimum, float maximum);
// The counter's current value, and a way to put it back (tests and replays).
uint32_t GetRandomCounter();
void SetRandomCounter(uint32_t counter);

// v / |v|; a zero vector is returned unchanged.
glm::vec2 NormalizeVec2(const glm::vec2& v);
glm::vec3 NormalizeVec3(const glm::vec3& v);

// The Catmull-Rom segment from p1 to p2 at t in [0, 1].
glm::vec3 CatmullRomVec3(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                         float t);

// A uniform Catmull-Rom curve through the keys, t = 0 at the first and t = 1 at the last; the
// end keys are repeated past the ends. An empty list gives zero.
float EvaluateKeys(const std::vector<float>& keys, float t);
glm::vec2 EvaluateKeys(const std::vector<glm::vec2>& keys, float t);
glm::vec4 EvaluateKeys(const std::vector<glm::vec4>& keys, float t);
