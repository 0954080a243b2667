/*
 * Helpers for visual effects: a colour gradient, a timed screen shake, grid snapping, vector
 * lengths, random points and a curve that writes text. The gradient sorts its keys on insertion,
 * and its evaluation depends on that order. The text curve joins the control points of its
 * characters, centres and scales them, then samples a spline through them once, in the
 * constructor.
 */
#include "Graphics/CurveHelpers.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Curves.h"

void ColorGradient::AddKey(const glm::vec4& color, float position)
{
    // A key goes after those at the same position. Two keys at 0.5 thus make a hard step: 0.5
    // itself gives the first one's colour, and anything just above starts from the second.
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
            // Between keys at 0.2 and 0.6, t = 0.3 gives f = 0.25. A zero span takes the later key
            // instead of dividing by zero.
            const float f = span > 0.0f ? (t - before.position) / span : 1.0f;
            return before.color + (after.color - before.color) * f;
        }
    }
    // A NaN t fails every comparison above and ends here with the last colour.
    return m_keys.back().color;
}

const std::vector<glm::vec4>& RainbowKeys()
{
    // Red stands at both ends, so a repeating cycle has no jump in colour.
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
    // Time is counted in calls, not seconds: an amount of 1 lasts about 60 updates.
    m_amount -= 1.0f / 60.0f;
    constexpr float kHalfPi = 1.57079633f;
    // Each axis swings within 8 units either way, and the swing does not shrink as the amount runs
    // down. The slightly different rates, 100 and 98, make the axes drift against each other.
    return {8.0f * std::sin(100.0f * a + kHalfPi), 8.0f * std::sin(98.0f * a)};
}

glm::vec2 FloorToGrid(const glm::vec2& value, float cell)
{
    // Rounds towards minus infinity, not zero: with a cell of 16, -5 goes to -16 and 20 goes to
    // 16.
    return glm::vec2(std::floor(value.x / cell), std::floor(value.y / cell)) * cell;
}

glm::vec2 CeilToGrid(const glm::vec2& value, float cell)
{
    return glm::vec2(std::ceil(value.x / cell), std::ceil(value.y / cell)) * cell;
}

glm::vec2 CellCentreOnGrid(const glm::vec2& value, float cell)
{
    // With a cell of 16, 20 gives 32 - 8 = 24. A value exactly on a grid line belongs to the cell
    // below it: 16 gives 8.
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
    // Dividing by the length leaves only the direction, so r alone sets the distance from the
    // centre.
    return centre + d / Length3(d) * r;
}

glm::vec2 RandomPointAround(const glm::vec2& centre, float maximum)
{
    return RandomPointAround(centre, 1.0f, maximum);
}

namespace
{
// Control points of each glyph in its 3 x 4 cell; every glyph ends on the right edge (x = 3) so
// the next one joins it.
const std::vector<glm::vec2>* GlyphPoints(char c)
{
    // The tables are static, so the returned pointers stay valid after the call.
    static const std::vector<glm::vec2> one = {{1, 3}, {1, 3}, {2, 4}, {2, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}};
    static const std::vector<glm::vec2> two = {{0, 3}, {1, 4}, {2, 4}, {2, 3}, {0, 0}, {2, 0}, {3, 0}};
    static const std::vector<glm::vec2> three = {{0, 3.5f}, {1, 4}, {2, 3.5f}, {1, 2}, {2, 0.5f}, {1, 0}, {0, 0.5f}, {3, 0}};
    static const std::vector<glm::vec2> four = {{2, 0}, {2, 4}, {0, 1}, {2.5f, 1}, {3, 0}};
    static const std::vector<glm::vec2> five = {{2, 4}, {0, 4}, {0, 2}, {2, 2}, {2, 0}, {0, 0}, {3, 0}};
    static const std::vector<glm::vec2> six = {{2, 4}, {0, 2}, {0, 0}, {2, 0}, {2, 2}, {0, 1.5f}, {3, 0}};
    static const std::vector<glm::vec2> jay = {{2, 3}, {2, 0}, {1, -1}, {0, 0}, {3, 0}};
    static const std::vector<glm::vec2> ell = {{1, 4}, {1, 0}, {2, 0}, {3, 0}};
    static const std::vector<glm::vec2> en = {{0, 0}, {0, 2}, {1, 2.5f}, {2, 2}, {2, 0}, {3, 0}};
    static const std::vector<glm::vec2> oh = {{1, 2}, {0, 1}, {1, 0}, {2, 1}, {1, 2}, {3, 0}};
    switch (c)
    {
    case '1': return &one;
    case '2': return &two;
    case '3': return &three;
    case '4': return &four;
    case '5': return &five;
    case '6': return &six;
    case 'j': return &jay;
    case 'l': return &ell;
    case 'n': return &en;
    case 'o': return &oh;
    default: return nullptr;
    }
}
}  // namespace

GlyphPathCurve::GlyphPathCurve(const std::string& text, const glm::vec2& position, float scale)
{
    for (std::size_t n = 0; n < text.size(); ++n)
    {
        const std::vector<glm::vec2>* glyph = GlyphPoints(text[n]);
        if (glyph == nullptr)
            continue;
        // The previous glyph's last point gives way to this glyph's first stroke.
        if (!m_controls.empty())
            m_controls.pop_back();
        // The offset uses the character's index in the text, so an unsupported character still
        // leaves a gap 3 units wide. In "12" the first glyph's end (3, 0) is dropped and the
        // second starts at (3, 3).
        for (const glm::vec2& p : *glyph)
            m_controls.emplace_back(3.0f * static_cast<float>(n) + p.x, p.y, 1.0f);
    }
    // Text without a supported character leaves the curve empty and avoids a division by zero in
    // the mean.
    if (m_controls.empty())
        return;
    glm::vec2 mean(0.0f);
    for (const glm::vec3& p : m_controls)
        mean += glm::vec2(p.x, p.y);
    // This is the average of the control points, not the middle of the text's bounds, so glyphs
    // with more points pull it towards them. It is the point that lands on the given position.
    mean /= static_cast<float>(m_controls.size());
    for (glm::vec3& p : m_controls)
    {
        const glm::vec2 placed = (glm::vec2(p.x, p.y) - mean) * scale + position;
        p = glm::vec3(placed, 1.0f);
    }

    // Unsupported characters count here too, so they add samples to the whole curve.
    const int count = 50 * static_cast<int>(text.size());
    const int n = static_cast<int>(m_controls.size());
    m_samples.reserve(count);
    for (int s = 0; s < count; ++s)
    {
        // s / count stays below 1, so the samples stop just short of the last control point. For
        // "l", with 4 points and 50 samples, the last x is 0.98 * 3 = 2.94, giving i = 2 and f =
        // 0.94.
        const float x = static_cast<float>(s) / static_cast<float>(count) * static_cast<float>(n - 1);
        const int i = std::min(static_cast<int>(x), n - 1);
        const float f = x - static_cast<float>(i);
        // Neighbours beyond either end repeat the end point, which keeps the indices in range.
        // With 4 points and i = 2, both p2 and p3 are point 3.
        const glm::vec3& p0 = m_controls[i == 0 ? 0 : i - 1];
        const glm::vec3& p1 = m_controls[i];
        const glm::vec3& p2 = m_controls[i > n - 2 ? n - 1 : i + 1];
        const glm::vec3& p3 = m_controls[i > n - 3 ? n - 1 : i + 2];
        const glm::vec3 v = CatmullRomVec3(p0, p1, p2, p3, f);
        m_samples.emplace_back(v.x, v.y);
    }
}
