// A small vector-drawing canvas for the art tool.
//
// Shapes are signed distance functions in pixels (negative inside), so every edge is anti-aliased
// by the same one-pixel coverage ramp, outlines are bands around the zero line, and glows and
// shadows are falloffs of the same distance. Paints give a colour per pixel (solid colours and
// gradients). Colours are straight (not premultiplied) RGBA in 0..1; the canvas composites with
// the usual "over" rule, so pictures keep clean transparent edges for the game's alpha blending.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // "#rrggbb" or "#rrggbbaa".
    static Color Hex(const char* text);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Mixes towards white (amount > 0) or black (amount < 0) by |amount|.
    Color Lighter(float amount) const;
    Color Grey() const;
};

Color Mix(const Color& a, const Color& b, float t);

// Signed distance in pixels from a point to a shape's edge; negative inside.
using Shape = std::function<float(float x, float y)>;
// Colour of a paint at a pixel.
using Paint = std::function<Color(float x, float y)>;

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

namespace shapes
{
Shape Circle(float cx, float cy, float radius);
Shape Rect(float x, float y, float width, float height);
Shape RoundedRect(float x, float y, float width, float height, float radius);
// A closed polygon (any winding, convex or not).
Shape Polygon(std::vector<Point> points);
// A thick line segment with round ends.
Shape Capsule(Point a, Point b, float radius);
// A regular polygon with its first corner straight up.
Shape RegularPolygon(float cx, float cy, float radius, int corners, float rotation = 0.0f);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
// The band of the given width centred on the shape's edge.
Shape Outline(Shape shape, float width);
// Grows (positive) or shrinks (negative) a shape.
Shape Grow(Shape shape, float amount);
Shape Moved(Shape shape, float dx, float dy);
}  // namespace shapes

namespace paints
{
Paint Solid(Color color);
// Colour stops along the line from (x0, y0) to (x1, y1).
Paint Linear(float x0, float y0, float x1, float y1, std::vector<std::pair<float, Color>> stops);
Paint Radial(float cx, float cy, float radius, std::vector<std::pair<float, Color>> stops);
}  // namespace paints

// An alpha mask, used for text: glyphs are rasterised into a mask, which can be grown for
// outlines and then filled with any paint.
class Mask
{
public:
    Mask(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float At(int x, int y) const;
    void Set(int x, int y, float value);
    // The mask grown by a radius in pixels (a round brush), for outlines and shadows.
    Mask Grown(float radius) const;
    Mask Blurred(int radius) const;

private:
    int m_width;
    int m_height;
    std::vector<float> m_alpha;
};

class Canvas
{
public:
    Canvas(int width, int height, Color background = {0, 0, 0, 0});

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void Fill(const Shape& shape, const Color& color) { Fill(shape, paints::Solid(color)); }
    void Stroke(const Shape& shape, float width, const Color& color);
    // A soft halo outside the shape that fades out over radius pixels.
    void Glow(const Shape& shape, float radius, const Color& color);
    // A blurred, offset copy of the shape's silhouette below what follows.
    void Shadow(const Shape& shape, float dx, float dy, float blur, const Color& color);
    void FillMask(const Mask& mask, int left, int top, const Paint& paint, float opacity = 1.0f);

    Color Get(int x, int y) const;
    void Set(int x, int y, const Color& color);
    // 8-bit RGBA rows, top row first.
    std::vector<uint8_t> ToRgba8() const;

private:
    void Blend(int x, int y, const Color& color, float coverage);

    int m_width;
    int m_height;
    std::vector<Color> m_pixels;
};
