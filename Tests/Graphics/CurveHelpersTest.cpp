/*
 * Checks colour gradients, the screen shake, grid rounding, random points and glyph paths against
 * values worked out by hand, without a scene or a window. Most helpers are called once per
 * expected value. The shake keeps state between calls, so its checks depend on the order of the
 * updates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/CurveHelpers.h"
#include "Graphics/Curves.h"

TEST(CurveHelpers, ColorGradientInterpolatesBetweenSurroundingKeys)
{
    ColorGradient gradient;
    // Added out of order: the gradient keeps them sorted by position.
    gradient.AddKey({0.0f, 0.0f, 1.0f, 1.0f}, 0.75f);
    gradient.AddKey({1.0f, 0.0f, 0.0f, 1.0f}, 0.25f);
    gradient.AddKey({0.0f, 1.0f, 0.0f, 0.0f}, 0.5f);
    struct Case
    {
        float t;
        glm::vec4 color;
    };
    // Alpha is interpolated like the colour: 0.625 lies half way from 0.5 (alpha 0) to 0.75 (alpha
    // 1), so it gives 0.5.
    const Case cases[] = {
        {0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},     // before the first key
        {0.25f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {0.375f, {0.5f, 0.5f, 0.0f, 0.5f}},   // half way between the first two
        {0.625f, {0.0f, 0.5f, 0.5f, 0.5f}},
        {1.0f, {0.0f, 0.0f, 1.0f, 1.0f}},     // after the last key
    };
    for (const Case& each : cases)
    {
        const glm::vec4 c = gradient.Evaluate(each.t);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(c[i], each.color[i], 1e-6f) << "t " << each.t << " component " << i;
    }
    // A gradient without keys gives transparent black.
    EXPECT_EQ(ColorGradient().Evaluate(0.5f), glm::vec4(0.0f));
}

TEST(CurveHelpers, RainbowStartsAndEndsRed)
{
    const auto& keys = RainbowKeys();
    ASSERT_EQ(keys.size(), 7u);
    EXPECT_EQ(EvaluateKeys(keys, 0.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // Position 0.5 is the fourth key, green.
    const glm::vec4 middle = EvaluateKeys(keys, 0.5f);
    EXPECT_NEAR(middle.r, 0.0f, 1e-5f);
    EXPECT_NEAR(middle.g, 1.0f, 1e-5f);
    const glm::vec4 end = EvaluateKeys(keys, 1.0f);
    EXPECT_NEAR(end.r, 1.0f, 1e-5f);
    EXPECT_NEAR(end.b, 0.0f, 1e-5f);
}

TEST(CurveHelpers, ScreenShakeFadesOverSixtyUpdates)
{
    ScreenShake shake;
    // Before Start the offset is zero, so a caller may update an idle shake.
    EXPECT_EQ(shake.Update(), glm::vec2(0.0f));
    shake.Start();
    const glm::vec2 first = shake.Update();
    EXPECT_NEAR(first.x, 8.0f * std::sin(100.0f + 1.57079633f), 1e-4f);
    EXPECT_NEAR(first.y, 8.0f * std::sin(98.0f), 1e-4f);
    const glm::vec2 second = shake.Update();
    // One update leaves 59/60 of the run, which moves the phase from 100 to about 98.33. The
    // expected amplitude is still the full 8 here.
    const float a = 1.0f - 1.0f / 60.0f;
    EXPECT_NEAR(second.x, 8.0f * std::sin(100.0f * a + 1.57079633f), 1e-3f);
    // Two updates have already run. The cap of 100 ends the loop if the shake never stops, and the
    // range check below then fails.
    int updates = 2;
    while (shake.IsRunning() && updates < 100)
    {
        shake.Update();
        ++updates;
    }
    EXPECT_GE(updates, 59);
    EXPECT_LE(updates, 61);
    EXPECT_EQ(shake.Update(), glm::vec2(0.0f));
}

TEST(CurveHelpers, GridRoundingLengthsAndDots)
{
    // Rounding goes towards negative infinity, not towards zero: -5 / 16 is -0.3125, which floors
    // to cell -1 and so to -16. The centre is that floor plus half a cell, -8.
    EXPECT_EQ(FloorToGrid({37.0f, -5.0f}, 16.0f), glm::vec2(32.0f, -16.0f));
    EXPECT_EQ(CeilToGrid({37.0f, -5.0f}, 16.0f), glm::vec2(48.0f, 0.0f));
    EXPECT_EQ(CellCentreOnGrid({37.0f, -5.0f}, 16.0f), glm::vec2(40.0f, -8.0f));
    EXPECT_FLOAT_EQ(Length2({3.0f, 4.0f}), 5.0f);
    EXPECT_FLOAT_EQ(Length3({2.0f, 3.0f, 6.0f}), 7.0f);
    EXPECT_FLOAT_EQ(Dot2({1.0f, 2.0f}, {3.0f, -4.0f}), -5.0f);
    EXPECT_FLOAT_EQ(Dot3({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}), 32.0f);
}

TEST(CurveHelpers, RandomPointsStayWithinTheirDistances)
{
    const glm::vec3 centre(10.0f, -4.0f, 2.0f);
    for (int i = 0; i < 200; ++i)
    {
        const float d3 = Length3(RandomPointAround3D(centre, 5.0f, 9.0f) - centre);
        EXPECT_GE(d3, 5.0f - 1e-4f);
        EXPECT_LE(d3, 9.0f + 1e-4f);
        // Only the outer distance is passed here, so the lower bound of 1 is the function's own
        // default.
        const float d2 = Length2(RandomPointAround(glm::vec2(3.0f, 3.0f), 4.0f) - glm::vec2(3.0f, 3.0f));
        EXPECT_GE(d2, 1.0f - 1e-4f);
        EXPECT_LE(d2, 4.0f + 1e-4f);
    }
}

TEST(CurveHelpers, GlyphPathJoinsGlyphsAndSamplesFiftyPerCharacter)
{
    // "1" alone: eight control points centred on their mean (15/8, 10/8).
    const GlyphPathCurve one("1", {100.0f, 50.0f}, 2.0f);
    ASSERT_EQ(one.GetControlPoints().size(), 8u);
    ASSERT_EQ(one.GetSamples().size(), 50u);
    // The first control point is (1, 3) before centring, so it lands at x = 100 - 0.875 * 2 =
    // 98.25 and y = 50 + 1.75 * 2 = 53.5.
    EXPECT_NEAR(one.GetSamples()[0].x, 100.0f + (1.0f - 1.875f) * 2.0f, 1e-4f);
    EXPECT_NEAR(one.GetSamples()[0].y, 50.0f + (3.0f - 1.25f) * 2.0f, 1e-4f);
    // Two glyphs share the joining point; an unknown character only advances the cell.
    const GlyphPathCurve joined("1x1", {0.0f, 0.0f}, 1.0f);
    const auto& points = joined.GetControlPoints();
    // Two glyphs of eight points less the shared one make 15, while the samples count all three
    // characters, the unknown one included.
    ASSERT_EQ(points.size(), 15u);
    EXPECT_EQ(joined.GetSamples().size(), 150u);
    // The second "1" sits in cell 2 (x offset 6): its first point is (7, 3) before centring.
    const glm::vec3 offset = points[7] - points[0];
    EXPECT_NEAR(offset.x, 6.0f, 1e-5f);
    EXPECT_NEAR(offset.y, 0.0f, 1e-5f);
    // With no known glyph there are no samples at all, whatever the text's length.
    EXPECT_TRUE(GlyphPathCurve("xyz", {0.0f, 0.0f}, 1.0f).GetSamples().empty());
}
