// Pictures the engine itself needs: the stand-in for a texture that was never loaded.
#include <cmath>

#include "RecipeRegistry.h"
#include "Style.h"

using namespace style;

// Loaded with the intro art at start-up, so every later lookup can fall back to it.
ART_RECIPE("Intro", "Error.jpg", 256, 256)
{
    canvas.Fill(shapes::Rect(0, 0, 256, 256), paints::Radial(128, 110, 200, {{0.0f, kDusk}, {1.0f, kInk}}));
    // Hazard stripes round the edge: this picture should stand out wherever it shows up.
    const Shape frame = shapes::Subtract(shapes::Rect(0, 0, 256, 256), shapes::RoundedRect(18, 18, 220, 220, 14));
    for (int i = -8; i < 16; ++i)
    {
        const float x = i * 32.0f;
        const Shape stripe = shapes::Polygon({{x, 0}, {x + 16, 0}, {x + 16 + 256, 256}, {x + 256, 256}});
        canvas.Fill(shapes::Intersect(frame, stripe), kAmber);
    }
    canvas.Stroke(shapes::RoundedRect(18, 18, 220, 220, 14), 5, kInk);
    Badge(canvas, shapes::RegularPolygon(128, 104, 62, 3), kEmber, 50, 150, 5);
    Symbol(canvas, shapes::Union(shapes::Capsule({128, 82}, {128, 112}, 7), shapes::Circle(128, 132, 8)), kPaper,
           kPaper, 4);
    Text(canvas, "NO ART", 128, 196, 40, kPaper, 4);
}
