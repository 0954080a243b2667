/*
 * Builds each look by painting layers from back to front, so the order of the canvas calls
 * matters: first a shadow or glow, then a widened ink silhouette, then the coloured body that
 * leaves only the silhouette's rim showing. Shapes and text share this scheme, and their margins
 * and offsets scale with the ink width. Dim instead reads pixels back, so call it after the
 * drawing it should affect.
 */
#include "Style.h"

#include <algorithm>
#include <cmath>

#include "ArtFont.h"

namespace style
{
const Color kInk = Color::Hex("#0b1026");
const Color kNight = Color::Hex("#1d2757");
const Color kDusk = Color::Hex("#34479a");
const Color kTimeBlue = Color::Hex("#38d6ff");
const Color kGlow = Color::Hex("#b6f6ff");
const Color kAmber = Color::Hex("#ffb23f");
const Color kEmber = Color::Hex("#ff6a3d");
const Color kViolet = Color::Hex("#9b5cff");
const Color kRose = Color::Hex("#ff5fae");
const Color kPaper = Color::Hex("#f6f3ff");
const Color kRecord = Color::Hex("#ff3b4f");

void Badge(Canvas& canvas, const Shape& shape, const Color& body, float top, float bottom, float ink)
{
    canvas.Shadow(shape, 0.0f, ink * 0.8f, ink, kInk.WithAlpha(0.45f));
    canvas.Fill(shapes::Grow(shape, ink * 0.5f), kInk);
    canvas.Fill(shape, paints::Linear(0, top, 0, bottom,
                                      {{0.0f, body.Lighter(0.25f)}, {0.55f, body}, {1.0f, body.Lighter(-0.35f)}}));
    // With ink 5 the rim runs 3 pixels inside the edge, 1.5 wide; the minimum keeps it visible for
    // thinner ink.
    canvas.Stroke(shapes::Grow(shape, -ink * 0.6f), std::max(1.5f, ink * 0.3f), body.Lighter(0.5f).WithAlpha(0.7f));
    // Gloss: the upper part of the shape under a wide soft ellipse.
    const float mid = top + (bottom - top) * 0.45f;
    // The rectangle ends exactly at mid, where the gloss reaches zero alpha, so no edge shows: top
    // 50 and bottom 150 give 95.
    const Shape upper = shapes::Intersect(shapes::Grow(shape, -ink), shapes::Rect(-1e4f, top - 1e4f, 2e4f, mid - top + 1e4f));
    canvas.Fill(upper, paints::Linear(0, top, 0, mid, {{0.0f, kPaper.WithAlpha(0.35f)}, {1.0f, kPaper.WithAlpha(0.0f)}}));
}

void Symbol(Canvas& canvas, const Shape& shape, const Color& fill, const Color& glow, float ink)
{
    canvas.Glow(shapes::Grow(shape, ink * 0.5f), ink * 3.0f, glow.WithAlpha(0.6f));
    canvas.Fill(shapes::Grow(shape, ink * 0.5f), kInk);
    // The gradient spans the canvas, not the shape, so a symbol's tone depends on its height in
    // the picture.
    canvas.Fill(shape, paints::Linear(0, 0, 0, static_cast<float>(canvas.Height()),
                                      {{0.0f, fill.Lighter(0.35f)}, {1.0f, fill.Lighter(-0.15f)}}));
}

void Text(Canvas& canvas, const std::string& text, float cx, float cy, float height, const Color& fill, float ink)
{
    // Leaves room for the outline and its blur: ink 3.6 gives 8 + 2 = 10. The fill gradient below
    // skips this margin.
    const int padding = static_cast<int>(std::ceil(ink * 2.0f)) + 2;
    const Mask mask = artfont::RenderText(text, height, padding);
    const int left = static_cast<int>(std::lround(cx - mask.Width() * 0.5f));
    const int top = static_cast<int>(std::lround(cy - mask.Height() * 0.5f));
    const Mask outline = mask.Grown(ink);
    canvas.FillMask(outline.Blurred(2), left, top + static_cast<int>(ink), paints::Solid(kInk), 0.5f);
    canvas.FillMask(outline, left, top, paints::Solid(kInk));
    canvas.FillMask(mask, left, top,
                    paints::Linear(0, static_cast<float>(top + padding), 0, static_cast<float>(top + mask.Height() - padding),
                                   {{0.0f, fill.Lighter(0.45f)}, {1.0f, fill.Lighter(-0.1f)}}));
}

void Dim(Canvas& canvas, const Shape& area, float amount)
{
    // Covered pixels turn to grey shades blended towards ink; their opacity stays.
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
        {
            if (area(x + 0.5f, y + 0.5f) > 0.0f)
                continue;
            const Color c = canvas.Get(x, y);
            // Even amount 1 mixes in only 45% ink, so the drawing stays readable.
            canvas.Set(x, y, Mix(Mix(c, c.Grey(), amount), kInk.WithAlpha(c.a), amount * 0.45f));
        }
}
}  // namespace style
