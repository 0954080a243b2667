// Small helpers of the engine core: colour packing, vectors, numbers and strings.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// 0xRRGGBBAA to (r, g, b, a), each byte divided by 255.
glm::vec4 UnpackRGBA(std::uint32_t packed);
// (r, g, b, a) to 0xRRGGBBAA, each channel times 255 and truncated; channels outside 0..1 are
// clamped first, so that every colour packs into its bytes.
std::uint32_t PackRGBA(const glm::vec4& color);

glm::vec3 NegateVector3(const glm::vec3& v);
// Euclid's algorithm; GreatestCommonDivisor(a, 0) is a.
int GreatestCommonDivisor(int a, int b);
float Distance2D(const glm::vec2& a, const glm::vec2& b);

std::string ToLowerCopy(const std::string& text);
// "True" or "False".
std::string BoolToString(bool value);
// True when the text starts with 'T' (so "True" is true and "true" is false).
bool StringToBool(const std::string& text);
