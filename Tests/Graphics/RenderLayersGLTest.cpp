/*
 * Draws small scenes in a GL window and reads pixels back to check layer order, picture
 * orientation, the layer effects and bloom. The tests mostly write tiny pictures into a scoped art
 * folder, load them, add sprites or rectangles, draw a frame and probe points whose colour follows
 * from the geometry. PixelAt takes positions measured from the window's centre with y upwards,
 * while Pixel and ReadWindow work in window pixels. The distortion tests compare whole windows
 * from before and after an effect, and the last two tests check the start-up state and the GUI
 * frame.
 */
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateManager.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/RenderSprite.h"
#include "Graphics/SpriteComponent.h"
#include "Graphics/Gpu/TextureLoader.h"
#include "GraphicsTestSupport.h"

namespace
{
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

// A 2 x 2 picture, rows top first: red, green / blue, white.
void WriteFourColours(const ScopedArtFolder& folder, const std::string& file)
{
    WriteImage(folder.Path(file), 2, 2, 4,
               {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}

void LoadFolder(GLScene& scene, const ScopedArtFolder& folder)
{
    // The tests draw and read pixels straight after this, so the loads have to be finished here.
    scene.Graphics().GetTextureLoader()->LoadFolderByString(folder.Name());
    scene.Graphics().GetTextureLoader()->FinishLoads();
}

// The quadrant centres of a picture show its four pixels upright; half is the distance from the
// picture's centre to a quadrant centre, in pixels.
void ExpectUpright(const GLScene& scene, glm::vec2 centre, glm::vec2 half, const char* context)
{
    // Names the calling step in a failure, since the checks below are shared by several callers.
    SCOPED_TRACE(context);
    // y grows upwards, so the top row of the picture is at plus half.y.
    const Rgba topLeft = scene.PixelAt(centre + glm::vec2(-half.x, half.y));
    const Rgba topRight = scene.PixelAt(centre + glm::vec2(half.x, half.y));
    const Rgba bottomLeft = scene.PixelAt(centre + glm::vec2(-half.x, -half.y));
    const Rgba bottomRight = scene.PixelAt(centre + glm::vec2(half.x, -half.y));
    // Loose bounds leave room for filtering and effects, yet a flipped or mirrored picture still
    // fails because each quadrant has its own colour.
    EXPECT_TRUE(topLeft.r > 180 && topLeft.g < 90 && topLeft.b < 90) << topLeft.r << "," << topLeft.g << "," << topLeft.b;
    EXPECT_TRUE(topRight.g > 180 && topRight.r < 90 && topRight.b < 90) << topRight.r << "," << topRight.g << "," << topRight.b;
    EXPECT_TRUE(bottomLeft.b > 180 && bottomLeft.r < 90 && bottomLeft.g < 90)
        << bottomLeft.r << "," << bottomLeft.g << "," << bottomLeft.b;
    EXPECT_TRUE(bottomRight.r > 180 && bottomRight.g > 180 && bottomRight.b > 180);
}
}  // namespace

TEST(RenderLayers, RectangleAndTexturedSpriteLandOnTheirPixels)
{
    GLScene scene;
    ScopedArtFolder folder("GLTest_Land");
    WriteImage(folder.Path("green.png"), 2, 2, 4, {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255});
    LoadFolder(scene, folder);
    // Covers x from -240 to -160 and y from 80 to 120, which places the probes at -237, -245 and
    // 125 just inside or outside an edge.
    scene.AddRectangle(3, {-200, 100}, {80, 40}, kRed);
    // Covers y from -130 to -70, so the probe at -135 is just below it.
    scene.AddSprite("green.png", 9, {200, -100}, {60, 60});
    scene.DrawFrame();

    EXPECT_TRUE(Near(scene.PixelAt({-200, 100}), 255, 0, 0));
    EXPECT_TRUE(Near(scene.PixelAt({-237, 117}), 255, 0, 0));  // just inside the corner
    EXPECT_TRUE(Near(scene.PixelAt({-245, 100}), 0, 0, 0));    // just outside the left edge
    EXPECT_TRUE(Near(scene.PixelAt({-200, 125}), 0, 0, 0));    // just above
    EXPECT_TRUE(Near(scene.PixelAt({200, -100}), 0, 255, 0));
    EXPECT_TRUE(Near(scene.PixelAt({200, -135}), 0, 0, 0));
    EXPECT_TRUE(Near(scene.PixelAt({0, 0}), 0, 0, 0));
}

TEST(RenderLayers, HigherLayersCoverLowerOnes)
{
    struct Case
    {
        int redLayer;
        int blueLayer;
        int expectR;
        int expectB;
    };
    GLScene scene;
    // Both sprites are added before their pictures are written and loaded, so they have to find
    // their textures by name later.
    SpriteComponent* red = scene.AddSprite("red.png", 0, {0, 0}, {100, 100})->GetComponent<SpriteComponent>();
    SpriteComponent* blue = scene.AddSprite("blue.png", 0, {0, 0}, {100, 100})->GetComponent<SpriteComponent>();
    ScopedArtFolder folder("GLTest_Layers");
    WriteImage(folder.Path("red.png"), 1, 1, 4, {255, 0, 0, 255});
    WriteImage(folder.Path("blue.png"), 1, 1, 4, {0, 0, 255, 255});
    LoadFolder(scene, folder);
    // Blue is added last throughout, so the cases that expect red show that the layer decides and
    // not the order of creation.
    for (const Case& c : {Case{2, 5, 0, 255}, Case{5, 2, 255, 0}, Case{9, 12, 0, 255}, Case{11, 4, 255, 0}})
    {
        SCOPED_TRACE("red on " + std::to_string(c.redLayer) + ", blue on " + std::to_string(c.blueLayer));
        red->SetLayer(c.redLayer);
        blue->SetLayer(c.blueLayer);
        scene.DrawFrame();
        EXPECT_TRUE(Near(scene.PixelAt({0, 0}), c.expectR, 0, c.expectB));
    }
    // Moving sprites between layers neither duplicates nor loses one.
    EXPECT_EQ(scene.Graphics().GetSpriteCount(), 2u);
}

TEST(RenderLayers, FourColourImageStaysUprightWithAndWithoutEffects)
{
    GLScene scene;
    ScopedArtFolder folder("GLTest_Upright");
    WriteFourColours(folder, "quad.png");
    LoadFolder(scene, folder);
    scene.AddSprite("quad.png", 6, {0, 0}, {200, 200});
    scene.DrawFrame();
    // The picture is 200 pixels wide and high, so its quadrant centres are 50 from the middle.
    ExpectUpright(scene, {0, 0}, {50, 50}, "plain");

    // Two chain passes: a vignette that leaves the centre alone and a vortex of radius 0.
    scene.Graphics().SetVortexCenter(0, 0, 0);
    // A nonzero intensity also switches the effect on, so no SetEffectEnabled call is needed.
    scene.Graphics().SetEffectIntensity(GraphicsSystem::kEffectVignette, 1.0f, 6);
    scene.Graphics().SetEffectIntensity(GraphicsSystem::kEffectVortex, 3.0f, 6);
    scene.DrawFrame();
    ExpectUpright(scene, {0, 0}, {50, 50}, "through effects");

    // Vignette and vortex are still on, so this frame runs them together with the bloom.
    scene.Graphics().SetBloomEnabled(true);
    scene.DrawFrame();
    ExpectUpright(scene, {0, 0}, {50, 50}, "with bloom");
}

TEST(RenderLayers, ScreenSpaceLayersAreUprightAndHonourVisibility)
{
    GLScene scene;
    ScopedArtFolder folder("GLTest_Screen");
    WriteFourColours(folder, "quad.png");
    LoadFolder(scene, folder);
    // Scale 0.5 in normalised device coordinates: a quarter of the window's width and height.
    GameObject* picture = scene.AddSprite("quad.png", 14, {0, 0}, {0.5f, 0.5f});
    scene.DrawFrame();
    // The picture is 320 x 180 pixels on a 1280 x 720 window, which puts the quadrant centres 80
    // and 45 from the middle.
    ExpectUpright(scene, {0, 0}, {80, 45}, "screen space");

    picture->GetComponent<SpriteComponent>()->GetRenderSprite()->SetVisible(false);
    scene.DrawFrame();
    // This point lies in the picture's red quadrant, so black shows that the sprite is gone.
    EXPECT_TRUE(Near(scene.PixelAt({-80, 80}), 0, 0, 0));
}

TEST(RenderLayers, EachEffectChangesPixelsAsItShould)
{
    GLScene scene;
    ScopedArtFolder folder("GLTest_Effects");
    WriteFourColours(folder, "quad.png");
    LoadFolder(scene, folder);
    GraphicsSystem& graphics = scene.Graphics();

    // Black and white: every channel equal.
    scene.AddSprite("quad.png", 4, {-400, 0}, {200, 200});
    graphics.SetEffectEnabled(GraphicsSystem::kEffectBlackAndWhite, true, 4);
    scene.DrawFrame();
    // The red, green and blue quadrants; the white one has equal channels even without the effect
    // and would prove nothing.
    for (glm::vec2 p : {glm::vec2(-450, 50), glm::vec2(-350, 50), glm::vec2(-450, -50)})
    {
        const Rgba c = scene.PixelAt(p);
        EXPECT_LE(std::abs(c.r - c.g), 2);
        EXPECT_LE(std::abs(c.g - c.b), 2);
        // Black has equal channels as well, so a picture that failed to draw must not pass.
        EXPECT_GT(c.r, 10);
    }

    // Vignette: a white screen is darker in the corners than in the middle.
    scene.AddRectangle(2, {0, 0}, {1280, 720}, {1, 1, 1, 1});
    graphics.SetEffectEnabled(GraphicsSystem::kEffectVignette, true, 2);
    scene.DrawFrame();
    // Pixel takes window pixels, so (640, 360) is the middle. The sprite left over from the first
    // part covers window x from 140 to 340 and touches neither probe.
    const Rgba middle = scene.Pixel(640, 360);
    const Rgba corner = scene.Pixel(2, 2);
    EXPECT_GT(middle.r, 240);
    EXPECT_LT(corner.r, middle.r - 60);
}

TEST(RenderLayers, VortexLeavesPixelsOutsideItsRadiusAlone)
{
    GLScene scene;
    ScopedArtFolder folder("GLTest_Vortex");
    // Vertical stripes, so a swirl shows wherever it turns the picture.
    std::vector<uint8_t> stripes;
    // Columns alternate between full green and full red, and blue rises by 30 per row.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (uint8_t v : {uint8_t(x % 2 ? 255 : 0), uint8_t(x % 2 ? 0 : 255), uint8_t(y * 30), uint8_t(255)})
                stripes.push_back(v);
    WriteImage(folder.Path("stripes.png"), 8, 8, 4, stripes);
    LoadFolder(scene, folder);
    scene.AddSprite("stripes.png", 7, {0, 0}, {1280, 720});
    scene.DrawFrame();
    const std::vector<uint8_t> before = scene.ReadWindow();

    constexpr float kRadius = 150.0f;
    scene.Graphics().SetVortexCenter(0, 0, kRadius);
    // The centre is kept in window pixels: 0 from the middle becomes 1280 / 2 = 640.
    EXPECT_FLOAT_EQ(scene.Graphics().GetVortexCenter().x, 640.0f);
    scene.Graphics().SetEffectIntensity(GraphicsSystem::kEffectVortex, 4.0f, 7);
    scene.DrawFrame();
    const std::vector<uint8_t> after = scene.ReadWindow();

    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < kTestWindowHeight; ++y)
        for (int x = 0; x < kTestWindowWidth; ++x)
        {
            const size_t i = (static_cast<size_t>(y) * kTestWindowWidth + x) * 4;
            // The stripes differ in red and green, so those two channels reveal a swirl; a
            // difference of up to 4 counts as unchanged.
            const bool differs = std::abs(before[i] - after[i]) > 4 || std::abs(before[i + 1] - after[i + 1]) > 4;
            // Distance from the window's middle to the centre of the pixel, hence the added half.
            const float d = std::hypot(x + 0.5f - 640.0f, y + 0.5f - 360.0f);
            // A ring 2 pixels to either side of the radius is left unjudged, as the edge may fall
            // within a pixel there.
            if (d > kRadius + 2.0f)
                changedOutside += differs;
            else if (d < kRadius - 2.0f)
                changedInside += differs;
        }
    EXPECT_EQ(changedOutside, 0);
    // About 68,800 pixels lie inside the judged circle, so 1000 is a low bar that only asks for a
    // visible swirl.
    EXPECT_GT(changedInside, 1000);
}

TEST(RenderLayers, BloomSpreadsABrightSpot)
{
    GLScene scene;
    // A bright 40-pixel square on black: the glow shows beside it only with the bloom.
    scene.AddRectangle(1, {0, 0}, {40, 40}, {1, 1, 1, 1});
    scene.DrawFrame();
    std::vector<Rgba> plain, bloom;
    // The square ends 20 pixels from the middle, so the probes sit 2, 6 and 12 pixels beyond its
    // right edge.
    for (float x : {22.0f, 26.0f, 32.0f})
        plain.push_back(scene.PixelAt({x, 0}));
    scene.Graphics().SetBloomEnabled(true);
    scene.DrawFrame();
    for (float x : {22.0f, 26.0f, 32.0f})
        bloom.push_back(scene.PixelAt({x, 0}));
    for (size_t i = 0; i < plain.size(); ++i)
    {
        EXPECT_TRUE(Near(plain[i], 0, 0, 0)) << i;
        EXPECT_GT(bloom[i].r, 8) << i;
    }
    // Falling off with distance, and gone far away; the spot itself stays white.
    EXPECT_GT(bloom[0].r, bloom[2].r);
    EXPECT_TRUE(Near(scene.PixelAt({0, 0}), 255, 255, 255));
    EXPECT_TRUE(Near(scene.PixelAt({300, 200}), 0, 0, 0));
}

// The tape-rewind effect distorts a rolling band of rows (about a twelfth of the picture) and
// leaves the rest readable: the ghost is drawn through it. A picture of vertical stripes shows
// both: a row whose stripes moved is displaced; elsewhere the stripes stay in place.
TEST(RenderLayers, TapeRewindDisplacesOnlyItsBandOfRows)
{
    GLScene scene;
    ScopedArtFolder folder("GLTest_Tape");
    constexpr int kStripes = 40;  // 32 window pixels each
    std::vector<uint8_t> stripes;
    for (int i = 0; i < kStripes; ++i)
    {
        const uint8_t v = i % 2 == 0 ? 0 : 255;
        stripes.insert(stripes.end(), {v, v, v, 255});
    }
    WriteImage(folder.Path("stripes.png"), kStripes, 1, 4, stripes);
    LoadFolder(scene, folder);
    scene.AddSprite("stripes.png", 3, {0, 0}, {1280, 720});
    scene.DrawFrame();
    const std::vector<uint8_t> before = scene.ReadWindow();
    scene.Graphics().SetEffectIntensity(GraphicsSystem::kEffectTapeRewind, 2.0f, 3);
    // The band moves with time, so several moments are tried; each one is compared with the same
    // undistorted frame.
    for (const float time : {0.0f, 0.7f, 1.9f, 12.3f})
    {
        SCOPED_TRACE(time);
        // GetTotalTime returns a reference, which lets the test set the clock the effect runs on.
        scene.GetEngine().GetTotalTime() = time;
        scene.DrawFrame();
        const std::vector<uint8_t> after = scene.ReadWindow();
        int displaced = 0;
        long long calmDifference = 0;
        long long calmPixels = 0;
        for (int y = 0; y < kTestWindowHeight; ++y)
        {
            int moved = 0;
            long long difference = 0;
            for (int x = 0; x < kTestWindowWidth; ++x)
            {
                // The stripes are black and white, so one channel is enough.
                const std::size_t i = (static_cast<std::size_t>(y) * kTestWindowWidth + x) * 4 + 1;  // green
                const int d = std::abs(before[i] - after[i]);
                // A displaced stripe changes a pixel by up to 255, while scan lines and noise
                // should stay below 100.
                moved += d > 100;
                difference += d;
            }
            // A row counts as displaced when more than a fifth of it moved: 257 * 5 = 1285 exceeds
            // 1280, 256 * 5 does not.
            if (moved * 5 > kTestWindowWidth)
            {
                ++displaced;
            }
            else
            {
                calmDifference += difference;
                calmPixels += kTestWindowWidth;
            }
        }
        // Of 720 rows the bounds below allow 8 to 107; a twelfth of the picture would be 60 rows,
        // a share of about 0.083.
        const double share = static_cast<double>(displaced) / kTestWindowHeight;
        EXPECT_GT(share, 0.01) << "the band shows";
        EXPECT_LT(share, 0.15) << "the noise band covers only its band";
        // Stops the test before the division below if every row was displaced.
        ASSERT_GT(calmPixels, 0);
        EXPECT_LT(static_cast<double>(calmDifference) / static_cast<double>(calmPixels), 30.0)
            << "outside the band the picture stays as it was but for scan lines and a slight jitter";
    }
}

TEST(RenderLayers, StartUpStateOfTheLayers)
{
    GLScene scene;
    GraphicsSystem& graphics = scene.Graphics();
    EXPECT_FALSE(graphics.IsBloomEnabled());
    for (int layer = 0; layer < GraphicsSystem::kLayerCount; ++layer)
    {
        // Layer 10 alone starts with black-and-white and tape rewind switched on.
        const bool ghost = layer == 10;
        EXPECT_EQ(graphics.IsEffectEnabled(GraphicsSystem::kEffectBlackAndWhite, layer), ghost) << layer;
        EXPECT_EQ(graphics.IsEffectEnabled(GraphicsSystem::kEffectTapeRewind, layer), ghost) << layer;
        EXPECT_FALSE(graphics.IsEffectEnabled(GraphicsSystem::kEffectVignette, layer));
    }
    EXPECT_FLOAT_EQ(graphics.GetEffectIntensity(GraphicsSystem::kEffectTapeRewind, 10), 2.0f);
}

TEST(RenderLayers, AFrameWithoutACameraStillClosesTheGuiFrame)
{
    GLScene scene;
    ImGuiIO& io = ImGui::GetIO();
    // No window backend feeds ImGui here, so the test sets the display size itself before
    // NewFrame.
    io.DisplaySize = ImVec2(static_cast<float>(kTestWindowWidth), static_cast<float>(kTestWindowHeight));
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Called for its side effect of building the font atlas, which NewFrame needs; the returned
    // pixels are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    scene.GetEngine().GetGameStateManager()->GetGameState()->ClearCamera();

    ImGui::NewFrame();
    scene.DrawFrame();
    // An internal ImGui flag, true from NewFrame until the frame is ended, so false means
    // DrawFrame closed it.
    EXPECT_FALSE(ImGui::GetCurrentContext()->WithinFrameScope);
    ImGui::NewFrame();  // would assert if the previous frame were still open
    // Closes the second frame too, so none is left open when the scene is torn down.
    ImGui::EndFrame();
}
