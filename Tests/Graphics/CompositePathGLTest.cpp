// The renderer's fast paths against the pictures they replace.
//
// Layers without effects are drawn straight onto the composite; the comparison draws the same
// screens with every layer sent through its off-screen buffer, as all layers once were. The bloom
// runs its bright pass and blurs at half resolution and below; its reference is the full
// resolution chain it replaced, computed here on the CPU from the frame drawn without bloom:
// bright pass at full size, three blurs (full, half and quarter size, two rounds of horizontal and
// vertical each, taps two source texels apart) and the sum of scene and blurs, with every
// intermediate image rounded to 8 bits as the GPU stores it. Sprites draw only the visible box of
// their picture; the reference is the same picture made visible to its corners.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Graphics/Gpu/FramebufferSet.h"
#include "Graphics/Gpu/TextureLoader.h"
#include "Graphics/ParallaxComponent.h"
#include "Graphics/RenderSprite.h"
#include "Graphics/SpriteComponent.h"
#include "Graphics/GraphicsSystem.h"
#include "GraphicsTestSupport.h"
#include "Scenes/RenderShowcaseScene.h"

namespace
{
// A float RGBA picture, rows bottom first, sampled as the GPU samples a framebuffer texture:
// bilinear between texel centres, clamped to the edge.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<glm::vec4> texels;

    Image(int w, int h) : width(w), height(h), texels(static_cast<std::size_t>(w) * h) {}
    glm::vec4& At(int x, int y) { return texels[static_cast<std::size_t>(y) * width + x]; }
    const glm::vec4& Texel(int x, int y) const
    {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return texels[static_cast<std::size_t>(y) * width + x];
    }
    glm::vec4 Sample(float u, float v) const
    {
        const float x = u * width - 0.5f;
        const float y = v * height - 0.5f;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0;
        const float fy = y - y0;
        const glm::vec4 bottom = Texel(x0, y0) * (1.0f - fx) + Texel(x0 + 1, y0) * fx;
        const glm::vec4 top = Texel(x0, y0 + 1) * (1.0f - fx) + Texel(x0 + 1, y0 + 1) * fx;
        return bottom * (1.0f - fy) + top * fy;
    }
};

float Unorm8(float v)
{
    return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f;
}

glm::vec4 Unorm8(const glm::vec4& v)
{
    return {Unorm8(v.r), Unorm8(v.g), Unorm8(v.b), Unorm8(v.a)};
}

float SmoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The composite of the world layers, from the window drawn without bloom: the present blends the
// composite over the cleared window, which leaves (rgb x alpha, alpha x alpha).
Image CompositeFromWindow(const std::vector<uint8_t>& window)
{
    Image composite(kTestWindowWidth, kTestWindowHeight);
    for (std::size_t i = 0; i < composite.texels.size(); ++i)
    {
        const float alpha = std::sqrt(window[i * 4 + 3] / 255.0f);
        const float scale = alpha > 0.0f ? 1.0f / (255.0f * alpha) : 0.0f;
        composite.texels[i] = {std::min(1.0f, window[i * 4] * scale), std::min(1.0f, window[i * 4 + 1] * scale),
                               std::min(1.0f, window[i * 4 + 2] * scale), alpha};
    }
    return composite;
}

// One blur pass of the replaced chain: the target keeps the window's viewport, so its pixel
// (x, y) reads the source at the window position scaled by the target's size step.
Image Blur(const Image& source, int width, int height, float uvScale, bool horizontal)
{
    static constexpr std::array<float, 5> kWeights{0.227027f, 0.1945946f, 0.1216216f, 0.054054f, 0.016216f};
    constexpr float kTapSpacing = 2.0f;
    Image target(width, height);
    const float stepU = horizontal ? kTapSpacing / source.width : 0.0f;
    const float stepV = horizontal ? 0.0f : kTapSpacing / source.height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float u = (x + 0.5f) / kTestWindowWidth * uvScale;
            const float v = (y + 0.5f) / kTestWindowHeight * uvScale;
            glm::vec4 sum = source.Sample(u, v) * kWeights[0];
            for (int k = 1; k < 5; ++k)
                sum += (source.Sample(u + stepU * k, v + stepV * k) + source.Sample(u - stepU * k, v - stepV * k)) *
                       kWeights[k];
            target.At(x, y) = Unorm8(glm::vec4(sum.r, sum.g, sum.b, 1.0f));
        }
    return target;
}

// Two rounds of horizontal and vertical blur from the bright pass, at one of the pair sizes.
Image BlurChain(const Image& bright, int pair)
{
    const auto [w, h] = FramebufferSet::PairSize(kTestWindowWidth, kTestWindowHeight, pair);
    const float scale = static_cast<float>(1 << pair);
    Image image = Blur(bright, static_cast<int>(w), static_cast<int>(h), scale, true);
    image = Blur(image, image.width, image.height, scale, false);
    image = Blur(image, image.width, image.height, scale, true);
    return Blur(image, image.width, image.height, scale, false);
}

// The replaced bloom over a composite: the window's pixels, rows bottom first, RGBA.
std::vector<uint8_t> ReferenceBloom(const Image& scene)
{
    Image bright(scene.width, scene.height);
    for (std::size_t i = 0; i < scene.texels.size(); ++i)
    {
        const glm::vec4& s = scene.texels[i];
        const float keep = SmoothStep(0.7f, 1.0f, std::max(s.r, std::max(s.g, s.b)));
        const glm::vec4 b(glm::vec3(s) * keep * 0.3f, s.a * keep);
        // Blended over the cleared buffer with (source alpha, one minus source alpha).
        bright.texels[i] = Unorm8(b * b.a);
    }
    const Image full = BlurChain(bright, 0);
    const Image half = BlurChain(bright, 1);
    const Image quarter = BlurChain(bright, 2);
    std::vector<uint8_t> window(scene.texels.size() * 4);
    for (int y = 0; y < scene.height; ++y)
        for (int x = 0; x < scene.width; ++x)
        {
            const float u = (x + 0.5f) / scene.width;
            const float v = (y + 0.5f) / scene.height;
            const glm::vec4 sum = Unorm8(scene.Texel(x, y)) + full.Texel(x, y) + Unorm8(half.Sample(u, v)) +
                                  Unorm8(quarter.Sample(u, v));
            const std::size_t i = (static_cast<std::size_t>(y) * scene.width + x) * 4;
            for (int c = 0; c < 3; ++c)
                window[i + c] = static_cast<uint8_t>(Unorm8(sum[c]) * 255.0f + 0.5f);
            window[i + 3] = 255;
        }
    return window;
}

// The showcase's level HUD without its screen-space pictures, which are drawn over the bloomed
// scene and so are no part of the bloom's comparison.
void HideScreenLayers(GLScene& scene)
{
    GameObjectManager& objects = scene.GetEngine().GetGameStateManager()->GetGameState()->GetData()->GetObjectManager();
    for (const char* name : {"OrbriskIcon", "OrbriskIcon_Dash", "OrbriskIcon_Slam", "OrbriskIcon_TimerBar",
                             "OrbriskIcon_TimerBarGlow", "RecordingSymbol"})
        objects.FindObject(name)->GetComponent<SpriteComponent>()->GetRenderSprite()->SetVisible(false);
}

struct Difference
{
    int largest = 0;      // the largest difference of one colour channel, in 8-bit steps
    double mean = 0.0;    // the mean over all colour channels
    double overTwo = 0.0;   // share of pixels with a channel more than 2 steps off
    double overFour = 0.0;  // share of pixels with a channel more than 4 steps off
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    Difference d;
    long long total = 0;
    long long overTwo = 0;
    long long overFour = 0;
    const std::size_t pixels = a.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i)
    {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
        {
            const int delta = std::abs(a[i * 4 + c] - b[i * 4 + c]);
            worst = std::max(worst, delta);
            total += delta;
        }
        d.largest = std::max(d.largest, worst);
        overTwo += worst > 2 ? 1 : 0;
        overFour += worst > 4 ? 1 : 0;
    }
    d.mean = static_cast<double>(total) / (pixels * 3.0);
    d.overTwo = static_cast<double>(overTwo) / pixels;
    d.overFour = static_cast<double>(overFour) / pixels;
    return d;
}

std::ostream& operator<<(std::ostream& out, const Difference& d)
{
    return out << "largest " << d.largest << ", mean " << d.mean << ", share over 2: " << d.overTwo << ", over 4: " << d.overFour;
}
}  // namespace

// The pixels that differ by more than tolerance in some colour channel.
int CountOver(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance)
{
    int count = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(a[i + c] - b[i + c]) > tolerance)
            {
                ++count;
                break;
            }
    return count;
}

// Draws one frame of the scene through the straight path and one through the off-screen path.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> DrawBothPaths(GLScene& scene)
{
    scene.Graphics().SetDirectLayers(true);
    scene.DrawFrame();
    std::vector<uint8_t> straight = scene.ReadWindow();
    scene.Graphics().SetDirectLayers(false);
    scene.DrawFrame();
    std::vector<uint8_t> offscreen = scene.ReadWindow();
    scene.Graphics().SetDirectLayers(true);
    return {std::move(straight), std::move(offscreen)};
}

// Layers drawn straight onto the composite give the picture of the off-screen path: the
// benchmark's level screen (opaque shapes, translucent picture edges, the multiplying shadow
// layer, the HUD) without and with bloom, and a screen where every effect is on some layer between
// layers drawn straight. Pixels where translucent drawings of one layer overlap may differ by a
// few steps; nothing else may differ by more than the 8-bit rounding of the skipped buffer.
TEST(CompositePath, LayersWithoutEffectsDrawnStraightMatchTheOffscreenPath)
{
    GLScene scene(new RenderShowcaseState());
    GraphicsSystem& graphics = scene.Graphics();
    struct Case
    {
        const char* name;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"level screen", [&] { graphics.SetBloomEnabled(false); }},
        {"level screen with bloom", [&] { graphics.SetBloomEnabled(true); }},
        {"every effect on",
         [&] {
             graphics.SetEffectEnabled(GraphicsSystem::kEffectBlackAndWhite, true, 1);
             graphics.SetEffectIntensity(GraphicsSystem::kEffectVignette, 1.5f, 3);
             graphics.SetEffectIntensity(GraphicsSystem::kEffectTapeRewind, 2.0f, 5);
             graphics.SetVortexCenter(kTestWindowWidth * 0.22f, kTestWindowHeight * 0.17f, 120.0f);
             graphics.SetEffectIntensity(GraphicsSystem::kEffectVortex, 3.0f, 9);
             graphics.SetEffectEnabled(GraphicsSystem::kEffectBlackAndWhite, true, 9);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.setUp();
        const auto [straight, offscreen] = DrawBothPaths(scene);
        const Difference d = Compare(straight, offscreen);
        std::cout << c.name << ", straight against off-screen: " << d << std::endl;
        EXPECT_LE(d.largest, 3) << d;
        EXPECT_LT(d.overTwo, 0.0005) << d;
    }
    // The vortex and the tape rewind did turn their layers: the effects screen is not the plain one.
    graphics.SetEffectEnabled(GraphicsSystem::kEffectVortex, false, GraphicsSystem::kAllLayers);
    graphics.SetEffectEnabled(GraphicsSystem::kEffectTapeRewind, false, GraphicsSystem::kAllLayers);
    scene.DrawFrame();
    const std::vector<uint8_t> calmer = scene.ReadWindow();
    graphics.SetEffectIntensity(GraphicsSystem::kEffectVortex, 3.0f, 9);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectTapeRewind, 2.0f, 5);
    scene.DrawFrame();
    EXPECT_GT(Compare(scene.ReadWindow(), calmer).largest, 40);
}

// A textured sprite draws only its picture's visible box. Against the same picture with its four
// corner texels made barely visible (alpha 1 of 255, which keeps the whole picture in the box),
// the game's parallax art at full and at reduced size (where the mipmaps reach further), in world
// layers and in a screen layer, gives the same pixels, but for the wrap-around seam the linear filter drew along the picture's
// transparent edges.
TEST(CompositePath, SpritesDrawnInTheirVisibleBoxKeepTheirPixels)
{
    GLScene scene;
    ScopedArtFolder folder("GLTest_VisibleBox");
    const char* const pictures[] = {"layer_3.png", "layer_6.png"};
    for (const char* picture : pictures)
    {
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load((std::string("Assets/Art/LevelOne-4/") + picture).c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << picture;
        std::vector<uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(pixels);
        WriteImage(folder.Path(picture), w, h, 4, rgba);
        for (std::size_t corner : {std::size_t(0), std::size_t(w - 1), std::size_t(w) * (h - 1), std::size_t(w) * h - 1})
            rgba[corner * 4 + 3] = std::max<uint8_t>(rgba[corner * 4 + 3], 1);
        WriteImage(folder.Path(std::string("whole_") + picture), w, h, 4, rgba);
    }
    scene.Graphics().GetTextureLoader()->LoadFolderByString(folder.Name());
    scene.Graphics().GetTextureLoader()->FinishLoads();
    const auto& trimmed = scene.Graphics().GetTextureLoader()->GetTexture("layer_3.png").visibleBox;
    EXPECT_GT(trimmed[1], 0.3f) << "the sky above the towers is left out";
    EXPECT_FLOAT_EQ(scene.Graphics().GetTextureLoader()->GetTexture("whole_layer_3.png").visibleBox[1], 0.0f);

    scene.AddRectangle(0, {0, 0}, {1280, 720}, {0.1f, 0.1f, 0.2f, 1.0f});
    struct Placement
    {
        int layer;
        glm::vec2 centre;
        glm::vec2 size;
    };
    // World layers, and a screen layer (the HUD's, placed in normalised device coordinates).
    const Placement placements[] = {{2, {0, -40}, {1280, 640}}, {9, {200, -60}, {700, 350}}, {14, {-300, 120}, {520, 260}}};
    std::vector<RenderSprite*> boxedSprites, wholeSprites;
    for (std::size_t i = 0; i < std::size(placements); ++i)
        for (const std::string prefix : {"", "whole_"})
        {
            const Placement& p = placements[i];
            const glm::vec2 toDevice = p.layer >= GraphicsSystem::kFirstScreenLayer
                                           ? glm::vec2(2.0f / kTestWindowWidth, 2.0f / kTestWindowHeight)
                                           : glm::vec2(1.0f);
            GameObject* object = scene.AddSprite(prefix + pictures[i % std::size(pictures)], p.layer, p.centre * toDevice,
                                                 p.size * toDevice);
            (prefix.empty() ? boxedSprites : wholeSprites)
                .push_back(object->GetComponent<SpriteComponent>()->GetRenderSprite());
        }
    const auto draw = [&](const std::string& prefix) {
        for (RenderSprite* sprite : boxedSprites)
            sprite->SetVisible(prefix.empty());
        for (RenderSprite* sprite : wholeSprites)
            sprite->SetVisible(!prefix.empty());
        scene.DrawFrame();
        return scene.ReadWindow();
    };
    const std::vector<uint8_t> boxed = draw("");
    const std::vector<uint8_t> whole = draw("whole_");
    const Difference d = Compare(boxed, whole);
    std::cout << "visible box against the whole picture: " << d << std::endl;
    // Away from the sprites' edges no channel differs by more than the corners' 1 of 255.
    const auto onEdge = [&](int x, int y) {
        for (const Placement& p : placements)
        {
            const float left = kTestWindowWidth / 2 + p.centre.x - p.size.x / 2;
            const float bottom = kTestWindowHeight / 2 + p.centre.y - p.size.y / 2;
            const bool nearX = std::abs(x + 0.5f - left) < 1.5f || std::abs(x + 0.5f - left - p.size.x) < 1.5f;
            const bool nearY = std::abs(y + 0.5f - bottom) < 1.5f || std::abs(y + 0.5f - bottom - p.size.y) < 1.5f;
            const bool insideX = x + 0.5f > left - 1.5f && x + 0.5f < left + p.size.x + 1.5f;
            const bool insideY = y + 0.5f > bottom - 1.5f && y + 0.5f < bottom + p.size.y + 1.5f;
            if ((nearX && insideY) || (nearY && insideX))
                return true;
        }
        return false;
    };
    int offEdge = 0;
    for (int y = 0; y < kTestWindowHeight; ++y)
        for (int x = 0; x < kTestWindowWidth; ++x)
        {
            const std::size_t i = (static_cast<std::size_t>(y) * kTestWindowWidth + x) * 4;
            for (int c = 0; c < 3; ++c)
                if (std::abs(boxed[i + c] - whole[i + c]) > 1 && !onEdge(x, y))
                    ++offEdge;
        }
    EXPECT_EQ(offEdge, 0) << d;
    EXPECT_LT(d.overTwo, 0.003) << d;
}

// The bloom's glow is computed at half resolution and below; against the full-resolution chain
// the picture stays within a few steps, all inside the glows: no channel more than 12 of 255 off,
// a mean difference under 0.25 steps, under 3 % of the pixels more than 2 steps off and under 1 %
// more than 4. (The reference itself agrees with the replaced GPU chain within 4 steps.)
TEST(CompositePath, HalfResolutionBloomMatchesTheFullResolutionChain)
{
    GLScene scene(new RenderShowcaseState());
    GraphicsSystem& graphics = scene.Graphics();
    HideScreenLayers(scene);
    graphics.SetBloomEnabled(false);
    scene.DrawFrame();
    const Image composite = CompositeFromWindow(scene.ReadWindow());
    graphics.SetBloomEnabled(true);
    scene.DrawFrame();
    const std::vector<uint8_t> bloomed = scene.ReadWindow();

    const std::vector<uint8_t> reference = ReferenceBloom(composite);
    const Difference d = Compare(bloomed, reference);
    std::cout << "bloom against the full-resolution chain: " << d << std::endl;
    EXPECT_LE(d.largest, 12) << d;
    EXPECT_LT(d.mean, 0.25) << d;
    EXPECT_LT(d.overTwo, 0.03) << d;
    EXPECT_LT(d.overFour, 0.01) << d;
    // The glow is there at all: the bloomed frame is brighter round the orbs than the composite.
    const Difference glow = Compare(bloomed, [&] {
        std::vector<uint8_t> plain(bloomed.size());
        for (std::size_t i = 0; i < composite.texels.size(); ++i)
            for (int c = 0; c < 4; ++c)
                plain[i * 4 + c] = static_cast<uint8_t>(Unorm8(composite.texels[i][c]) * 255.0f + 0.5f);
        return plain;
    }());
    EXPECT_GT(glow.largest, 30) << glow;
}

// The parallax scenery drawn in strips, without the rows that nearer layers' opaque ground
// hides, against each picture drawn as one quad over its visible box: the same pixels, with the
// layers at the offsets the camera's travel gives them. Cases: the first scenery at the level's
// size (magnified, read without mipmaps), the second one, a backdrop at a third of the size
// (minified: the first two mipmap levels), a translucent near layer (which hides nothing), a
// near layer with an effect (drawn off-screen, so it neither hides nor is trimmed) and a camera
// high above the ground (the far layers' tops shown).
TEST(CompositePath, StripsWithoutHiddenRowsKeepThePixels)
{
    GLScene scene;
    GraphicsSystem& graphics = scene.Graphics();
    for (const char* folder : {"LevelOne-4", "W1_L3-2"})
    {
        graphics.GetTextureLoader()->LoadFolder(folder);
        graphics.GetTextureLoader()->FinishLoads();
    }
    TransformComponent* camera =
        scene.GetEngine().GetGameStateManager()->GetCamera()->GetComponent<TransformComponent>();
    struct Case
    {
        const char* name;
        float scale;
        bool second;
        std::function<void(GameObject&)> setUp;
        glm::vec2 cameraEnd;
    };
    const auto layerSprite = [](GameObject& backdrop, int layer) {
        return backdrop.GetComponent<SpriteComponent>("layer_" + std::to_string(layer) + ".0")->GetRenderSprite();
    };
    const Case cases[] = {
        {"first scenery", 1.0f, false, [](GameObject&) {}, {2600.0f, -150.0f}},
        {"second scenery", 1.0f, true, [](GameObject&) {}, {-3100.0f, 200.0f}},
        {"a third of the size", 0.33f, false, [](GameObject&) {}, {900.0f, 40.0f}},
        {"translucent near layer", 1.0f, false,
         [&](GameObject& backdrop) { layerSprite(backdrop, 7)->SetAlpha(0.5f); }, {1800.0f, -100.0f}},
        {"near layer with an effect", 1.0f, false,
         [&](GameObject&) { graphics.SetEffectEnabled(GraphicsSystem::kEffectBlackAndWhite, true, 6); },
         {1200.0f, -120.0f}},
        {"camera high", 1.0f, false, [](GameObject&) {}, {500.0f, 700.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        camera->SetTranslation(0.0f, 0.0f);
        auto* parallax = new ParallaxComponent();
        parallax->SetSecondScenery(c.second);
        GameObject* backdrop = CreateObject("Backdrop", 16, Transformation({0.0f, 0.0f}, 0.0f, {c.scale, c.scale}));
        backdrop->AddComponent(parallax);
        backdrop->Initialize();
        c.setUp(*backdrop);
        // The camera travels in steps, as in play, so the layers slide apart by their factors.
        float dt = 1.0f / 60.0f;
        for (int step = 1; step <= 20; ++step)
        {
            camera->SetTranslation(c.cameraEnd * (step / 20.0f));
            backdrop->Update(&dt);
        }
        graphics.SetStripDrawing(false);
        scene.DrawFrame();
        const std::vector<uint8_t> whole = scene.ReadWindow();
        graphics.SetStripDrawing(true);
        scene.DrawFrame();
        const std::vector<uint8_t> strips = scene.ReadWindow();
        const Difference d = Compare(strips, whole);
        std::cout << c.name << ", strips against whole pictures: " << d << ", pixels over 1: "
                  << CountOver(strips, whole, 1) << std::endl;
        EXPECT_EQ(CountOver(strips, whole, 0), 0) << d;
        // The nearer layers' ground did hide rows of the farther ones.
        const auto& cover = graphics.GetOcclusionCulling().GetCover();
        const auto covered = std::count_if(cover.begin(), cover.end(), [](const auto& band) { return band.high - band.low > 100; });
        EXPECT_GT(covered, static_cast<long>(cover.size() / 2));
        graphics.SetEffectEnabled(GraphicsSystem::kEffectBlackAndWhite, false, 6);
        DestroyObject(backdrop);
        scene.DrawFrame();
    }
}
