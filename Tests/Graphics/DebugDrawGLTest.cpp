/*
 * Draws debug shapes through the graphics system and reads window pixels back to see where they
 * landed. Shapes are queued only while debug drawing is on, and the next drawn frame uses them up.
 * World coordinates start at the window centre, so a world point (x, y) falls on pixel (x + 640, y
 * + 360). The point batch test needs no window and checks what happens when the batch is
 * overfilled.
 */
#include <gtest/gtest.h>

#include "Graphics/GraphicsSystem.h"
#include "Graphics/CurveHelpers.h"
#include "Graphics/Gpu/PointBatch.h"
#include "GraphicsTestSupport.h"

namespace
{
// The margins of 200 and 40 tolerate small colour shifts from the rest of the frame's rendering,
// yet still tell red from green, white and black.
bool IsRed(const Rgba& c)
{
    return c.r > 200 && c.g < 40 && c.b < 40;
}
bool IsGreen(const Rgba& c)
{
    return c.g > 200 && c.r < 40 && c.b < 40;
}
}  // namespace

TEST(DebugDraw, LinesAndCrossesLandOnTheirPixelsOnlyWhenSwitchedOn)
{
    GLScene scene;
    GraphicsSystem& graphics = scene.Graphics();
    scene.DrawFrame();  // the camera matrix of a drawn frame
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);

    // Off by default: nothing is queued and nothing drawn.
    EXPECT_FALSE(graphics.IsDebugDrawEnabled());
    // This is the same line as the one drawn after switching on, so the switch alone explains the
    // different result.
    graphics.DebugDrawLine({-200.0f, 100.5f}, {200.0f, 100.5f}, red);
    EXPECT_TRUE(graphics.GetDebugLines().empty());
    scene.DrawFrame();
    EXPECT_FALSE(IsRed(scene.PixelAt({0.0f, 100.5f})));

    graphics.SetDebugDrawEnabled(true);
    graphics.DebugDrawLine({-200.0f, 100.5f}, {200.0f, 100.5f}, red);
    graphics.DebugDrawCross2D({-300.5f, -150.5f}, 20.0f, {0.0f, 1.0f, 0.0f, 1.0f});
    // The line is one entry and the cross adds two, one for each arm.
    ASSERT_EQ(graphics.GetDebugLines().size(), 3u);
    scene.DrawFrame();
    EXPECT_TRUE(graphics.GetDebugLines().empty()) << "the draw empties the queue";
    for (float x : {-150.0f, 0.0f, 150.0f})
        EXPECT_TRUE(IsRed(scene.PixelAt({x, 100.5f}))) << "on the line at x " << x;
    EXPECT_FALSE(IsRed(scene.PixelAt({0.0f, 110.5f})));
    // The line ends at x = 200, so 250 lies beyond it at the same height.
    EXPECT_FALSE(IsRed(scene.PixelAt({250.0f, 100.5f}))) << "past the line's end";
    // The cross centre (-300.5, -150.5) is window pixel (339, 209).
    EXPECT_TRUE(IsGreen(scene.Pixel(329, 209)));
    // The arms run along the axes: ten pixels left of the centre and ten above it are green, while
    // the diagonal point (329, 219) is not.
    EXPECT_TRUE(IsGreen(scene.Pixel(339, 219)));
    EXPECT_FALSE(IsGreen(scene.Pixel(329, 219)));
    // The half length is 20, so a point 25 pixels to the right is outside the arm.
    EXPECT_FALSE(IsGreen(scene.Pixel(339 + 25, 209))) << "past the half length";

    // Drawn once: the next frame no longer shows it.
    scene.DrawFrame();
    EXPECT_FALSE(IsRed(scene.PixelAt({0.0f, 100.5f})));
}

TEST(DebugDraw, CircleIsAHundredPointStripAroundItsCentre)
{
    GLScene scene;
    GraphicsSystem& graphics = scene.Graphics();
    scene.DrawFrame();
    graphics.SetDebugDrawEnabled(true);
    graphics.DebugDrawCircle({0.5f, 0.5f}, 100.0f, {1.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_EQ(graphics.GetDebugLines().size(), 1u);
    EXPECT_EQ(graphics.GetDebugLines().front().points.size(), 100u);
    scene.DrawFrame();
    // Centre 0.5 plus radius 100 puts the rightmost point of the circle at x = 100.5.
    EXPECT_TRUE(IsRed(scene.PixelAt({100.5f, 0.5f})));
    EXPECT_FALSE(IsRed(scene.PixelAt({0.5f, 0.5f}))) << "the centre stays empty";
    // Switching off drops what was queued.
    graphics.DebugDrawCircle({0.0f, 0.0f}, 50.0f, {1.0f, 0.0f, 0.0f, 1.0f});
    graphics.SetDebugDrawEnabled(false);
    EXPECT_TRUE(graphics.GetDebugLines().empty());
}

TEST(DebugDraw, PointBatchKeepsItsCapacity)
{
    PointBatch batch;
    int count = 0;
    // Five more points are offered than fit; the batch drops them but still advances the caller's
    // count.
    for (int i = 0; i < PointBatch::kCapacity + 5; ++i)
        batch.AddPoint(static_cast<float>(i), 2.0f, 3.0f, count);
    EXPECT_EQ(count, PointBatch::kCapacity + 5) << "the count still tells how many were asked for";
    // Point i was given x = i, so 999 in the last slot shows that the surplus points did not
    // overwrite it.
    EXPECT_EQ(batch.PointAt(PointBatch::kCapacity - 1), glm::vec3(999.0f, 2.0f, 3.0f));
    EXPECT_THROW(batch.PointAt(PointBatch::kCapacity), std::out_of_range);
}

TEST(DebugDraw, GlyphPathIsWrittenOnTheScreen)
{
    GLScene scene;
    GraphicsSystem& graphics = scene.Graphics();
    scene.DrawFrame();
    graphics.SetDebugDrawEnabled(true);
    // "l" at scale 40: its stem (1, 4) to (1, 0) lies at x = (1 - mean 1.75) * 40 = -30 from the centre.
    const GlyphPathCurve path("l", {0.0f, 0.0f}, 40.0f);
    graphics.DebugDrawPoints(path.GetSamples(), {1.0f, 0.0f, 0.0f, 1.0f});
    scene.DrawFrame();
    // Searches a 5 by 5 block, since the thin sampled curve may miss the computed pixel by one or
    // two.
    auto redNear = [&](int x, int y) {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (IsRed(scene.Pixel(x + dx, y + dy)))
                    return true;
        return false;
    };
    // mean y = (4 + 0 + 0 + 0) / 4 = 1: the stem runs from y = 120 down to y = -40.
    EXPECT_TRUE(redNear(640 - 30, 360 + 60)) << "the stem";
    EXPECT_TRUE(redNear(640 - 30, 360 + 100));
    // The foot lies at y = -40, a hundred pixels below this spot, so only a misplaced or mirrored
    // stem could colour it.
    EXPECT_FALSE(redNear(640 + 20, 360 + 60)) << "right of the stem, above the foot";
}
