#include "Graphics/CurveHelpers.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Curves.h"

void ColorGradient::AddKey(const glm::vec4& color, float position)
{
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), position,
                                     [](float p, const Key& key) { return p < key.position; });
    m_keys.insert(at, Key{color, position});
}

glm::vec4 ColorGradient::Evaluate(float t) const
{
    if (m_keys.empty())
        return glm::vec4(0.0f);
    if (t <= m_keys.front().position)
        return m_keys.front().color;
    if (t >= m_keys.back().position)
        return m_keys.back().color;
    for (std::size_t i = 1; i < m_keys.size(); ++i)
    {
        const Key& before = m_keys[i - 1];
        const Key& after = m_keys[i];
        if (t <= after.position)
        {
            const float span = after.position - before.position;
            const float f = span > 0.0f ? (t - before.position) / span : 1.0f;
            return before.color + (after.color - before.color) * f;
        }
    }
    return m_keys.back().color;
}

const std::vector<glm::vec4>& RainbowKeys()
{
    static const std::vector<glm::vec4> keys = {
        {1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.5f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, 1.0f, 1.0f}, {0.56f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f},
    };
    return keys;
}

glm::vec2 ScreenShake::Update()
{
    if (m_amount <= 0.0f)
        return glm::vec2(0.0f);
    const float a = m_amount;
    m_amount -= 1.0f / 60.0f;
    constexpr float kHalfPi = 1.57079633f;
    return {8.0f * std::sin(100.0f * a + kHalfPi), 8.0f * std::sin(98.0f * a)};
}

glm::vec2 FloorToGrid(const glm::vec2& value, float cell)
{
    return glm::vec2(std::floor(value.x / cell), std::floor(value.y / cell)) * cell;
}

glm::vec2 CeilToGrid(const glm::vec2& value, float cell)
{
    return glm::vec2(std::ceil(value.x / cell), std::ceil(value.y / cell)) * cell;
}

glm::vec2 CellCentreOnGrid(const glm::vec2& value, float cell)
{
    return CeilToGrid(value, cell) - glm::vec2(cell * 0.5f);
}

float Length2(const glm::vec2& v)
{
    return std::sqrt(Dot2(v, v));
}

float Length3(const glm::vec3& v)
{
    return std::sqrt(Dot3(v, v));
}

float Dot2(const glm::vec2& a, const glm::vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

float Dot3(const glm::vec3& a, const glm::vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

glm::vec3 RandomPointAround3D(const glm::vec3& centre, float minimum, float maximum)
{
    const glm::vec3 d = RandomVec3(glm::vec3(-1.0f), glm::vec3(1.0f));
    const float r = RandomRange(minimum, maximum);
    return centre + d / Length3(d) * r;
}

glm::vec2 RandomPointAround(const glm::vec2& centre, float maximum)
{
    return RandomPointAround(centre, 1.0f, maximum);
}
