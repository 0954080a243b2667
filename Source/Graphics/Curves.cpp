/*
 * Produces repeatable pseudo-random floats and vectors, and evaluates smooth curves through lists
 * of keys. Every draw advances one shared counter and hashes it, so a result depends only on the
 * counter's value, and an extra draw anywhere shifts all later ones. The range and vector
 * functions build on that single draw, while the public curve functions forward to the templates
 * below.
 */
#include "Graphics/Curves.h"

#include <algorithm>
#include <cmath>

namespace
{
// FNV-1a, 32 bits: the published offset basis and prime.
constexpr uint32_t kFnvOffsetBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;
// 2^-32: maps a 32-bit hash to [0, 1).
constexpr double kHashToUnit = 1.0 / 4294967296.0;

uint32_t g_randomCounter = 1;

// Feeds in the four bytes from the lowest up by shifting, so the result does not depend on the
// machine's byte order. The xor must stay before the multiply, or the random sequence changes.
uint32_t HashCounter(uint32_t value)
{
    uint32_t hash = kFnvOffsetBasis;
    for (int i = 0; i < 4; ++i)
    {
        hash ^= (value >> (8 * i)) & 0xFFu;
        hash *= kFnvPrime;
    }
    return hash;
}

template <class T>
T CatmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float t)
{
    // Each tangent is half the step between a point's two neighbours. Adjoining segments get the
    // same tangent at their shared key, so the curve has no kink there.
    const T m1 = (p2 - p0) * 0.5f;
    const T m2 = (p3 - p1) * 0.5f;
    const float t2 = t * t;
    return p1 + m1 * t + (p2 * 3.0f - p1 * 3.0f - m1 * 2.0f - m2) * t2 + (p1 * 2.0f - p2 * 2.0f + m1 + m2) * (t2 * t);
}

template <class T>
T Evaluate(const std::vector<T>& keys, float t)
{
    if (keys.empty())
        return T(0.0f);
    const int n = static_cast<int>(keys.size());
    // With five keys and t = 0.375, x is 1.5: the segment starts at key 1 and f is 0.5. At t = 1,
    // i is the last key and f is 0, which gives that key itself.
    const float x = static_cast<float>(n - 1) * t;
    const int i = std::clamp(static_cast<int>(x), 0, n - 1);
    const float f = x - static_cast<float>(i);
    const T& p0 = keys[std::max(i - 1, 0)];
    const T& p1 = keys[i];
    const T& p2 = keys[std::min(i + 1, n - 1)];
    const T& p3 = keys[std::min(i + 2, n - 1)];
    return CatmullRom(p0, p1, p2, p3, f);
}
}  // namespace

float UnitFromHash(uint32_t hash)
{
    // Hashes within 2^7 of 2^32 round to 1.0 as a float: they take the largest float below 1.
    const float unit = static_cast<float>(hash * kHashToUnit);
    return unit < 1.0f ? unit : std::nextafter(1.0f, 0.0f);
}

float RandomUnit()
{
    ++g_randomCounter;
    return UnitFromHash(HashCounter(g_randomCounter));
}

float RandomRange(float a, float b)
{
    return a + (b - a) * RandomUnit();
}

glm::vec2 RandomVec2(const glm::vec2& min, const glm::vec2& max)
{
    // One statement per component keeps the draws in x, y order.
    const float x = RandomRange(min.x, max.x);
    const float y = RandomRange(min.y, max.y);
    return {x, y};
}

glm::vec3 RandomVec3(const glm::vec3& min, const glm::vec3& max)
{
    const float x = RandomRange(min.x, max.x);
    const float y = RandomRange(min.y, max.y);
    const float z = RandomRange(min.z, max.z);
    return {x, y, z};
}

glm::vec4 RandomVec4(const glm::vec4& min, const glm::vec4& max)
{
    const float x = RandomRange(min.x, max.x);
    const float y = RandomRange(min.y, max.y);
    const float z = RandomRange(min.z, max.z);
    const float w = RandomRange(min.w, max.w);
    return {x, y, z, w};
}

glm::vec2 RandomPointAround(const glm::vec2& centre, float minimum, float maximum)
{
    const glm::vec2 direction = RandomVec2({-1.0f, -1.0f}, {1.0f, 1.0f});
    const float distance = RandomRange(minimum, maximum);
    return centre + NormalizeVec2(direction) * distance;
}

uint32_t GetRandomCounter()
{
    return g_randomCounter;
}

void SetRandomCounter(uint32_t counter)
{
    // The next draw hashes counter + 1, because RandomUnit advances first.
    g_randomCounter = counter;
}

glm::vec2 NormalizeVec2(const glm::vec2& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? v / length : v;
}

glm::vec3 NormalizeVec3(const glm::vec3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v / length : v;
}

glm::vec3 CatmullRomVec3(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t)
{
    return CatmullRom(p0, p1, p2, p3, t);
}

float EvaluateKeys(const std::vector<float>& keys, float t)
{
    return Evaluate(keys, t);
}

glm::vec2 EvaluateKeys(const std::vector<glm::vec2>& keys, float t)
{
    return Evaluate(keys, t);
}

glm::vec4 EvaluateKeys(const std::vector<glm::vec4>& keys, float t)
{
    return Evaluate(keys, t);
}
