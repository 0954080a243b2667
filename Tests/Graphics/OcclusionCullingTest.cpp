#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "Graphics/Gpu/TextureData.h"
#include "Graphics/OcclusionCulling.h"

namespace
{
constexpr int kWidth = 256;
constexpr int kHeight = 128;

// The mapping that puts a sprite's quad on the window rectangle [x0, x1] x [y0, y1] (pixels, y up).
glm::mat3 OnPixels(float x0, float y0, float x1, float y1)
{
    glm::mat3 t(1.0f);
    t[0][0] = (x1 - x0) / kWidth * 2.0f;
    t[1][1] = (y1 - y0) / kHeight * 2.0f;
    t[2][0] = (x0 + x1) / kWidth - 1.0f;
    t[2][1] = (y0 + y1) / kHeight - 1.0f;
    return t;
}

// A picture whose every column is visible throughout and opaque over rows [opaqueTop, height).
ColumnProfile Ground(int width, int height, int opaqueTop)
{
    ColumnProfile profile;
    profile.width = width;
    profile.height = height;
    profile.columns.assign(static_cast<std::size_t>(width / ColumnProfile::kColumnTexels),
                           {0, height, opaqueTop, height});
    return profile;
}

struct Rect
{
    float u0, v0, u1, v1;
};

std::vector<Rect> Rects(const std::vector<float>& vertices, int first, int count)
{
    std::vector<Rect> rects;
    for (int i = first; i < first + count; i += 6)
    {
        const float* p = &vertices[static_cast<std::size_t>(i) * 2];
        rects.push_back({std::min(p[0], p[4]), std::min(p[1], p[3]), std::max(p[0], p[4]), std::max(p[1], p[3])});
    }
    return rects;
}
}  // namespace

// Visible rows follow the texels with any alpha within the margin of a column; opaque rows need
// alpha 255 within the margin in both directions, wrapping round the picture as the repeating
// texture does, so a column next to a see-through one or the picture's far edge loses them.
TEST(ColumnProfile, VisibleAndOpaqueRowsKeepTheFilterMargin)
{
    // 128 x 64: see-through above row 20 and right of x 72, solid below row 20 left of it.
    const int w = 128, h = 64;
    std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 20; y < h; ++y)
        for (int x = 0; x < 72; ++x)
            rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 255;
    const ColumnProfile profile = MakeColumnProfile(rgba.data(), w, h);
    ASSERT_EQ(profile.columns.size(), 4u);
    struct Case
    {
        int column;
        ColumnProfile::Column expected;
    };
    const int m = kVisibleBoxMargin;
    const Case cases[] = {
        // Its filter reaches round to the see-through right edge: visible, never opaque.
        {0, {20 - m, h, 0, 0}},
        // Solid below row 20 as far as the margin reaches, but the bottom rows wrap to the top.
        {1, {20 - m, h, 20 + m, h - m}},
        // Solid up to x 72 only.
        {2, {20 - m, h, 0, 0}},
        // Nothing within the margin: no rows at all.
        {3, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.column);
        const ColumnProfile::Column& got = profile.columns[static_cast<std::size_t>(c.column)];
        EXPECT_EQ(got.visibleTop, c.expected.visibleTop);
        EXPECT_EQ(got.visibleBottom, c.expected.visibleBottom);
        EXPECT_EQ(got.opaqueTop >= got.opaqueBottom, c.expected.opaqueTop >= c.expected.opaqueBottom);
        if (c.expected.opaqueTop < c.expected.opaqueBottom)
        {
            EXPECT_EQ(got.opaqueTop, c.expected.opaqueTop);
            EXPECT_EQ(got.opaqueBottom, c.expected.opaqueBottom);
        }
    }
    // A picture without alpha is opaque throughout.
    const ColumnProfile solid = MakeColumnProfile(nullptr, 100, 40);
    ASSERT_EQ(solid.columns.size(), 4u);
    EXPECT_EQ(solid.columns[3].opaqueTop, 0);
    EXPECT_EQ(solid.columns[3].opaqueBottom, 40);
}

// A near picture opaque over its lower half covers the window's lower rows, a pixel inside its
// opaque edge; the far picture behind is drawn in strips that leave those rows out, and its
// opaque rows are drawn without blending.
TEST(OcclusionCulling, FarStripsLeaveOutWhatANearOpaquePictureCovers)
{
    OcclusionCulling culling;
    culling.Begin(kWidth, kHeight);
    const ColumnProfile nearGround = Ground(256, 256, 128);
    const ColumnProfile farSky = Ground(256, 256, 0);
    std::vector<OcclusionCulling::Plan> plans;
    std::vector<float> vertices;

    culling.PlanLayer({{&nearGround, OnPixels(0, 0, kWidth, kHeight), true}}, plans, vertices);
    ASSERT_TRUE(plans[0].strips);
    // Its lower half is opaque: window rows 0 to 64, less a pixel at each edge.
    for (const OcclusionCulling::Cover& band : culling.GetCover())
    {
        EXPECT_EQ(band.low, 1);
        EXPECT_EQ(band.high, 63);
    }

    culling.PlanLayer({{&farSky, OnPixels(0, 0, kWidth, kHeight), true}}, plans, vertices);
    ASSERT_TRUE(plans[0].strips);
    EXPECT_EQ(plans[0].blendedCount, 0) << "an opaque picture needs no blending";
    // y = 128 (1 - v): the covered rows 1 to 63 are v from 65/128 to 127/128.
    float drawn = 0.0f;
    for (const Rect& r : Rects(vertices, plans[0].first, plans[0].opaqueCount))
    {
        EXPECT_TRUE(r.v1 <= 65.0f / 128.0f + 1e-6f || r.v0 >= 127.0f / 128.0f - 1e-6f) << r.v0 << " " << r.v1;
        drawn += (r.u1 - r.u0) * (r.v1 - r.v0);
    }
    EXPECT_NEAR(drawn, 1.0f - 62.0f / 128.0f, 1e-4f) << "everything else is drawn";
}

// What hides nothing: a picture that does not replace what lies beneath (a translucent colour),
// and a picture of the same layer. What is drawn whole: pictures turned, drawn small, or more than
// twice minified.
TEST(OcclusionCulling, OnlyOpaqueNearerAlignedPicturesHideAndLargeOnesAreStripped)
{
    const ColumnProfile ground = Ground(256, 256, 0);
    std::vector<OcclusionCulling::Plan> plans;
    std::vector<float> vertices;
    const auto drawnShare = [&](const OcclusionCulling::Plan& plan) {
        float share = 0.0f;
        for (const Rect& r : Rects(vertices, plan.first, plan.opaqueCount + plan.blendedCount))
            share += (r.u1 - r.u0) * (r.v1 - r.v0);
        return share;
    };
    {
        OcclusionCulling culling;
        culling.Begin(kWidth, kHeight);
        culling.PlanLayer({{&ground, OnPixels(0, 0, kWidth, kHeight), false}}, plans, vertices);
        EXPECT_TRUE(std::all_of(culling.GetCover().begin(), culling.GetCover().end(),
                                [](const auto& band) { return band.low >= band.high; }));
        EXPECT_EQ(plans[0].opaqueCount, 0) << "a translucent picture is blended";
    }
    {
        OcclusionCulling culling;
        culling.Begin(kWidth, kHeight);
        culling.PlanLayer({{&ground, OnPixels(0, 0, kWidth, kHeight), true}, {&ground, OnPixels(0, 0, kWidth, kHeight), true}},
                          plans, vertices);
        EXPECT_NEAR(drawnShare(plans[0]), 1.0f, 1e-5f);
        EXPECT_NEAR(drawnShare(plans[1]), 1.0f, 1e-5f);
    }
    OcclusionCulling culling;
    culling.Begin(kWidth, kHeight);
    struct Case
    {
        const char* name;
        glm::mat3 transform;
        bool strips;
    };
    const Case cases[] = {
        {"window-sized", OnPixels(0, 0, kWidth, kHeight), true},
        {"turned", glm::mat3(glm::rotate(glm::mat4(1.0f), 0.3f, glm::vec3(0, 0, 1))), false},
        {"narrower than the minimum", OnPixels(0, 0, 100, kHeight), false},
        {"minified three times", OnPixels(0, 0, 200, 80), false},
        {"mirrored", OnPixels(kWidth, 0, 0, kHeight), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(culling.Qualifies({&ground, c.transform, true}), c.strips) << c.name;
}
