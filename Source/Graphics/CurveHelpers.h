// Small curve, colour and vector helpers for effects: a colour gradient, the rainbow key curve,
// a decaying screen-shake offset, grid rounding and 3D / fixed-minimum random points.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// Colours at positions (ascending); linear between the two keys around t, the first colour
// before the first key and the last after the last.
class ColorGradient
{
public:
    struct Key
    {
        glm::vec4 color;
        float position;
    };
    void AddKey(const glm::vec4& color, float position);
    glm::vec4 Evaluate(float t) const;
    const std::vector<Key>& GetKeys() const { return m_keys; }

private:
    std::vector<Key> m_keys;
};

// Seven keys: red, orange, yellow, green, blue, violet and red again, for EvaluateKeys.
const std::vector<glm::vec4>& RainbowKeys();

// A shake that fades over one second at 60 updates per second.
class ScreenShake
{
public:
    // Restarts the shake at full strength.
    void Start() { m_amount = 1.0f; }
    bool IsRunning() const { return m_amount > 0.0f; }
    // Counts down by 1/60 and returns the offset for this update (zero once finished).
    glm::vec2 Update();

private:
    float m_amount = 0.0f;
};

// Rounding to a grid of the given cell size.
glm::vec2 FloorToGrid(const glm::vec2& value, float cell);
glm::vec2 CeilToGrid(const glm::vec2& value, float cell);
// The ceiling minus half a cell: the centre of the cell the value ends in.
glm::vec2 CellCentreOnGrid(const glm::vec2& value, float cell);

float Length2(const glm::vec2& v);
float Length3(const glm::vec3& v);
float Dot2(const glm::vec2& a, const glm::vec2& b);
float Dot3(const glm::vec3& a, const glm::vec3& b);

// A point at a random distance in [minimum, maximum] from the centre, direction from a cube.
glm::vec3 RandomPointAround3D(const glm::vec3& centre, float minimum, float maximum);
// The 2D form with a fixed minimum distance of 1.
glm::vec2 RandomPointAround(const glm::vec2& centre, float maximum);

// A text written as one smooth path: each character at index n places its glyph's control points
// in a cell 3 units wide and 4 high at x = 3n, joined to the previous glyph; the points are
// centred on their mean, scaled and moved to the position, then sampled with Catmull-Rom at
// 50 points per character. Glyphs exist for "1" to "6", "j", "l", "n" and "o"; other characters
// only advance.
class GlyphPathCurve
{
public:
    GlyphPathCurve(const std::string& text, const glm::vec2& position, float scale);
    const std::vector<glm::vec3>& GetControlPoints() const { return m_controls; }
    const std::vector<glm::vec2>& GetSamples() const { return m_samples; }

private:
    std::vector<glm::vec3> m_controls;
    std::vector<glm::vec2> m_samples;
};
