/*
 * Converts colours between packed integers and unit floats, and does small vector, number and
 * string work. The functions share no state; the two colour functions use the same byte shifts, so
 * unpacking reads each channel from where packing puts it.
 */
#include "Engine/Core/Utilities.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace
{
constexpr float kByteScale = 255.0f;

float ByteToUnit(std::uint32_t packed, int shift)
{
    return static_cast<float>((packed >> shift) & 0xFFu) / kByteScale;
}

std::uint32_t UnitToByte(float value, int shift)
{
    // A NaN passes through std::clamp unchanged and its cast to an integer is undefined, so it
    // becomes 0 first. Truncation makes 0.5 into 127, from 127.5.
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(clamped * kByteScale) << shift;
}
} // namespace

glm::vec4 UnpackRGBA(std::uint32_t packed)
{
    return {ByteToUnit(packed, 24), ByteToUnit(packed, 16), ByteToUnit(packed, 8), ByteToUnit(packed, 0)};
}

std::uint32_t PackRGBA(const glm::vec4& color)
{
    return UnitToByte(color.r, 24) | UnitToByte(color.g, 16) | UnitToByte(color.b, 8) | UnitToByte(color.a, 0);
}

glm::vec3 NegateVector3(const glm::vec3& v) { return v * -1.0f; }

int GreatestCommonDivisor(int a, int b)
{
    // For 12 and 18 the pair runs (12, 18), (18, 12), (12, 6), (6, 0), which gives 6.
    while (b != 0)
    {
        // x % -1 is 0, but computing it overflows for the smallest int.
        const int remainder = b == -1 ? 0 : a % b;
        a = b;
        b = remainder;
    }
    return a;
}

float Distance2D(const glm::vec2& a, const glm::vec2& b)
{
    const glm::vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

std::string ToLowerCopy(const std::string& text)
{
    std::string lowered = text;
    // std::tolower needs a value in unsigned char range, hence the lambda's parameter type.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string BoolToString(bool value) { return value ? "True" : "False"; }

bool StringToBool(const std::string& text) { return !text.empty() && text[0] == 'T'; }
