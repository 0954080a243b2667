/*
 * Draws pictures by evaluating a distance function at each pixel centre, turning the distance into
 * coverage and blending a paint's colour in by that amount. Shapes and paints are closures that
 * hold their own copies of their parameters, so they can be nested freely and outlive the call
 * that made them. Text takes a second route, through a Mask that can be grown or blurred before
 * FillMask blends it. All drawing calls end in Blend, so later calls lie over earlier ones, and
 * ToRgba8 converts the result to bytes at the end.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace
{
// Width of the anti-aliasing ramp across an edge, in pixels.
constexpr float kEdgeRamp = 1.0f;
// Distances beyond which a shape cannot contribute, to skip most of the canvas cheaply.
constexpr float kFarAway = 1.0e6f;

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// The ramp is centred on the edge: a distance of -0.5 or less gives 1, the edge itself 0.5, and
// 0.5 or more gives 0.
float Coverage(float distance)
{
    return Clamp01(0.5f - distance / kEdgeRamp);
}

// Stops must be sorted by ascending position. Positions before the first or after the last stop
// take that stop's colour, and an empty list gives the default opaque black.
Color PickStop(const std::vector<std::pair<float, Color>>& stops, float t)
{
    if (stops.empty())
        return {};
    if (t <= stops.front().first)
        return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i)
    {
        if (t <= stops[i].first)
        {
            const float span = stops[i].first - stops[i - 1].first;
            // The earlier tests have shown that t lies past the previous stop, so f stays within
            // 0..1. With stops at 0.5 and 1, t = 0.75 gives an even mix.
            const float f = span > 0.0f ? (t - stops[i - 1].first) / span : 1.0f;
            return Mix(stops[i - 1].second, stops[i].second, f);
        }
    }
    return stops.back().second;
}

// Projects p onto the line and clamps the result to the segment, so points past an end measure to
// that end. From (0, 0) to (10, 0), the point (13, 4) projects to 1.3, is clamped to 1 and has
// distance 5. A segment of zero length measures to a.
float SegmentDistance(Point p, Point a, Point b)
{
    const float px = p.x - a.x, py = p.y - a.y;
    const float bx = b.x - a.x, by = b.y - a.y;
    const float len2 = bx * bx + by * by;
    const float h = len2 > 0.0f ? Clamp01((px * bx + py * by) / len2) : 0.0f;
    const float dx = px - bx * h, dy = py - by * h;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

// Throws invalid_argument unless six or eight characters follow the optional '#'. "#ff8000" gives
// red 1, green about 0.502, blue 0 and alpha 1.
Color Color::Hex(const char* text)
{
    const std::string s = text[0] == '#' ? text + 1 : text;
    if (s.size() != 6 && s.size() != 8)
        throw std::invalid_argument(std::string("bad colour '") + text + "'");
    auto byte = [&](size_t i) { return std::strtol(s.substr(i, 2).c_str(), nullptr, 16) / 255.0f; };
    return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
}

Color Color::Lighter(float amount) const
{
    // The target carries this colour's own alpha, so the mix leaves transparency alone. An amount
    // of -0.25 takes a channel from 0.8 to 0.6.
    const Color target = amount >= 0.0f ? Color{1, 1, 1, a} : Color{0, 0, 0, a};
    return Mix(*this, target, std::fabs(amount));
}

Color Color::Grey() const
{
    // The weights add up to 1, so white, black and greys keep their brightness.
    const float l = 0.3f * r + 0.59f * g + 0.11f * b;
    return {l, l, l, a};
}

// t is not clamped here; values outside 0..1 extrapolate past the two colours.
Color Mix(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace shapes
{
Shape Circle(float cx, float cy, float radius)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Shape Rect(float x, float y, float width, float height)
{
    return RoundedRect(x, y, width, height, 0.0f);
}

// Measures the distance to a box shrunk by the radius on each side, then subtracts the radius,
// which rounds the corners. For a 100 by 40 box at the origin with radius 10, the point (98, 20)
// has qx = 8 and qy = -10, giving 8 - 10 = -2, two pixels inside the right edge. The radius must
// not exceed half the shorter side, or the inner half sizes turn negative.
Shape RoundedRect(float x, float y, float width, float height, float radius)
{
    const float cx = x + width * 0.5f, cy = y + height * 0.5f;
    const float hx = width * 0.5f - radius, hy = height * 0.5f - radius;
    return [=](float px, float py) {
        const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

// The nearest edge gives the size of the distance and an even-odd count of crossings gives its
// sign, so winding does not matter. With no points the distance stays at kFarAway and nothing is
// drawn.
Shape Polygon(std::vector<Point> points)
{
    return [points = std::move(points)](float x, float y) {
        float best = kFarAway;
        bool inside = false;
        const size_t n = points.size();
        // Starting j at the last point adds the edge that closes the outline.
        for (size_t i = 0, j = n - 1; i < n; j = i++)
        {
            const Point a = points[j], b = points[i];
            best = std::min(best, SegmentDistance({x, y}, a, b));
            // Counts edges crossed by a ray towards larger x. The comparison of the two ends is
            // half-open, so a corner shared by two edges is not counted twice. It also rejects
            // horizontal edges, which would otherwise divide by zero.
            if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

Shape Capsule(Point a, Point b, float radius)
{
    return [=](float x, float y) { return SegmentDistance({x, y}, a, b) - radius; };
}

Shape RegularPolygon(float cx, float cy, float radius, int corners, float rotation)
{
    std::vector<Point> points;
    for (int i = 0; i < corners; ++i)
    {
        // Angles run clockwise from the top, since y grows downwards. Four corners of radius 10
        // around the origin come out at (0, -10), (10, 0), (0, 10) and (-10, 0).
        const float angle = rotation + 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
        points.push_back({cx + radius * std::sin(angle), cy - radius * std::cos(angle)});
    }
    return Polygon(std::move(points));
}

Shape Union(Shape a, Shape b)
{
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b)
{
    // Negating b swaps its inside and outside, and the maximum is negative only where both are.
    // Near the cut corners the value can be less than the true distance, so a Glow reaches a
    // little further there.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Shape Intersect(Shape a, Shape b)
{
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape Outline(Shape shape, float width)
{
    // A width of 4 covers distances from -2 to 2, half on each side of the edge.
    return [=](float x, float y) { return std::fabs(shape(x, y)) - width * 0.5f; };
}

Shape Grow(Shape shape, float amount)
{
    return [=](float x, float y) { return shape(x, y) - amount; };
}

Shape Moved(Shape shape, float dx, float dy)
{
    return [=](float x, float y) { return shape(x - dx, y - dy); };
}
}  // namespace shapes

namespace paints
{
Paint Solid(Color color)
{
    return [=](float, float) { return color; };
}

Paint Linear(float x0, float y0, float x1, float y1, std::vector<std::pair<float, Color>> stops)
{
    const float dx = x1 - x0, dy = y1 - y0;
    // The lower limit avoids a division by zero when both ends coincide; the whole paint then
    // takes the colour at position 0.
    const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
    return [=](float x, float y) { return PickStop(stops, ((x - x0) * dx + (y - y0) * dy) / len2); };
}

// The radius must be above zero, since the distance from the centre is divided by it.
Paint Radial(float cx, float cy, float radius, std::vector<std::pair<float, Color>> stops)
{
    return [=](float x, float y) { return PickStop(stops, std::hypot(x - cx, y - cy) / radius); };
}
}  // namespace paints

Mask::Mask(int width, int height)
    : m_width(width), m_height(height), m_alpha(static_cast<size_t>(width) * height, 0.0f)
{
}

// Reading 0 outside the mask lets Grown and Blurred sample across the border without checks of
// their own.
float Mask::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0.0f;
    return m_alpha[static_cast<size_t>(y) * m_width + x];
}

void Mask::Set(int x, int y, float value)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_alpha[static_cast<size_t>(y) * m_width + x] = value;
}

// Each pixel takes the strongest neighbour under the brush, which costs (2r + 1) squared reads per
// pixel. The result keeps the original size, so the source needs enough empty padding or the
// growth is cut off at the border.
Mask Mask::Grown(float radius) const
{
    Mask grown(m_width, m_height);
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < m_height; ++y)
    {
        for (int x = 0; x < m_width; ++x)
        {
            float best = 0.0f;
            for (int dy = -r; dy <= r && best < 1.0f; ++dy)
            {
                for (int dx = -r; dx <= r; ++dx)
                {
                    const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                    // Softens the brush's rim by one pixel: with radius 2, a neighbour at distance
                    // 1.5 counts fully, one at 2 by half and one at 2.5 not at all.
                    const float weight = Clamp01(radius + 0.5f - d);
                    best = std::max(best, At(x + dx, y + dy) * weight);
                }
            }
            grown.Set(x, y, best);
        }
    }
    return grown;
}

// Splitting the box into two passes needs 2 * (2r + 1) reads per pixel instead of the square of
// that width. With radius 1 a single full pixel becomes a 3 by 3 block of 1/9 each.
Mask Mask::Blurred(int radius) const
{
    // Two passes of a box filter, horizontal then vertical.
    Mask horizontal(m_width, m_height), result(m_width, m_height);
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            float sum = 0.0f;
            for (int k = -radius; k <= radius; ++k)
                sum += At(x + k, y);
            horizontal.Set(x, y, sum * norm);
        }
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            float sum = 0.0f;
            for (int k = -radius; k <= radius; ++k)
                sum += horizontal.At(x, y + k);
            result.Set(x, y, sum * norm);
        }
    return result;
}

Canvas::Canvas(int width, int height, Color background)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, background)
{
}

// Colours are stored straight, so the weighted sum is divided by the resulting alpha. Half-opaque
// white over opaque black gives 0.5 grey at alpha 1, and over a fully transparent pixel the new
// colour is kept undimmed. The position is not checked, so callers must pass one inside the
// canvas.
void Canvas::Blend(int x, int y, const Color& color, float coverage)
{
    const float a = Clamp01(color.a * coverage);
    if (a <= 0.0f)
        return;
    Color& dst = m_pixels[static_cast<size_t>(y) * m_width + x];
    const float outA = a + dst.a * (1.0f - a);
    if (outA <= 0.0f)
    {
        dst = {0, 0, 0, 0};
        return;
    }
    auto channel = [&](float src, float under) { return (src * a + under * dst.a * (1.0f - a)) / outA; };
    dst = {channel(color.r, dst.r), channel(color.g, dst.g), channel(color.b, dst.b), outA};
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            // Sampling at the pixel's centre makes a shape edge on a whole coordinate fall between
            // two pixels and stay sharp.
            const float px = x + 0.5f, py = y + 0.5f;
            const float cover = Coverage(shape(px, py));
            if (cover > 0.0f)
                Blend(x, y, paint(px, py), cover * opacity);
        }
}

void Canvas::Stroke(const Shape& shape, float width, const Color& color)
{
    Fill(shapes::Outline(shape, width), color);
}

void Canvas::Glow(const Shape& shape, float radius, const Color& color)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            const float d = shape(x + 0.5f, y + 0.5f);
            // The inside is left out, so the halo does not tint the shape's interior. Its strength
            // falls with the square: with radius 10, distance 5 gives 0.25.
            if (d <= 0.0f || d >= radius)
                continue;
            const float fade = 1.0f - d / radius;
            Blend(x, y, color, fade * fade);
        }
}

void Canvas::Shadow(const Shape& shape, float dx, float dy, float blur, const Color& color)
{
    const Shape moved = shapes::Moved(shape, dx, dy);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            const float d = moved(x + 0.5f, y + 0.5f);
            // The same ramp as Coverage but blur pixels wide: a blur of 8 runs from full at -4 to
            // nothing at 4. The lower limit keeps a blur of 0 from dividing by zero. The
            // silhouette is filled as well, so the shadow has to be drawn before its shape.
            const float cover = Clamp01(0.5f - d / std::max(blur, kEdgeRamp));
            if (cover > 0.0f)
                Blend(x, y, color, cover);
        }
}

// The mask may hang over the canvas on any side; those pixels are skipped. The paint is sampled in
// canvas coordinates, so a gradient lines up with shapes filled by the same paint.
void Canvas::FillMask(const Mask& mask, int left, int top, const Paint& paint, float opacity)
{
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
        {
            const int cx = left + x, cy = top + y;
            const float cover = mask.At(x, y);
            if (cover > 0.0f && cx >= 0 && cy >= 0 && cx < m_width && cy < m_height)
                Blend(cx, cy, paint(cx + 0.5f, cy + 0.5f), cover * opacity);
        }
}

Color Canvas::Get(int x, int y) const
{
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

// Replaces the pixel, alpha included, instead of blending. Like Get it expects a position inside
// the canvas.
void Canvas::Set(int x, int y, const Color& color)
{
    m_pixels[static_cast<size_t>(y) * m_width + x] = color;
}

std::vector<uint8_t> Canvas::ToRgba8() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(m_pixels.size() * 4);
    // Clamping comes first because values outside 0..1 would not fit a byte. Rounding to nearest
    // turns 0.5 into 128.
    auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (const Color& c : m_pixels)
    {
        bytes.push_back(to8(c.r));
        bytes.push_back(to8(c.g));
        bytes.push_back(to8(c.b));
        bytes.push_back(to8(c.a));
    }
    return bytes;
}
