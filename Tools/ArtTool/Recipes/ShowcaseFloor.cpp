// The stone floor of the start screen, in folder "Showcase": a top block with a glowing
// time-blue seam along its upper edge ("FloorTop.png") and a plain block for the rows beneath
// ("FloorFill.png"). Both are drawn at twice the size the game shows them (64 world units), so
// they stay crisp when minified, and they tile side by side: each block is outlined on its own.
#include "RecipeRegistry.h"
#include "Style.h"

using namespace style;

namespace
{
constexpr float kSize = 128.0f;
// The block sits inside the picture by this margin, so neighbouring outlines meet in a thin
// dark joint instead of doubling up.
constexpr float kMargin = 3.0f;
constexpr float kCorner = 14.0f;

// A stone block: the raised panel look with two chips of lighter stone.
void DrawBlock(Canvas& canvas, const Color& body)
{
    canvas.Fill(shapes::Rect(0, 0, kSize, kSize), kInk);
    const Shape block = shapes::RoundedRect(kMargin, kMargin, kSize - 2 * kMargin, kSize - 2 * kMargin, kCorner);
    Badge(canvas, block, body, kMargin, kSize - kMargin, 5);
    canvas.Fill(shapes::Circle(34, 88, 9), body.Lighter(0.18f).WithAlpha(0.7f));
    canvas.Fill(shapes::Circle(92, 64, 6), body.Lighter(0.22f).WithAlpha(0.6f));
}
}  // namespace

ART_RECIPE("Showcase", "FloorTop.png", 128, 128)
{
    DrawBlock(canvas, kDusk);
    // The seam runs the full width, so it reads as one line across the floor.
    const Shape seam = shapes::Rect(0, 8, kSize, 12);
    canvas.Glow(seam, 10, kTimeBlue);
    canvas.Fill(seam, paints::Linear(0, 8, 0, 20, {{0.0f, kGlow}, {0.6f, kTimeBlue}, {1.0f, kTimeBlue.Lighter(-0.3f)}}));
}

ART_RECIPE("Showcase", "FloorFill.png", 128, 128)
{
    DrawBlock(canvas, kNight);
}
