#include <gtest/gtest.h>

#include <GL/glew.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/ShowcaseGameState.h"
#include "Graphics/GraphicsSystem.h"
#include "Scenes/GlDriverPin.h"

namespace
{
// Long enough for every texture, skeleton and spark to be up and the camera to have moved.
constexpr int kWarmUpFrames = 60;
// The picture of the last frame, written into the run folder for people to look at.
const char* const kScreenshot = "showcase.png";

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows bottom first, as GL reads them

    const std::uint8_t* At(int x, int yFromTop) const
    {
        return &rgba[(static_cast<std::size_t>(height - 1 - yFromTop) * width + x) * 4];
    }
};

// Runs one whole frame of the engine, paced and shown.
void RunFrame(Engine& engine)
{
    ASSERT_TRUE(engine.IsRunning());
    engine.Update();
    engine.Draw();
}

// Runs a frame but reads it back instead of showing it: after a swap the back buffer's content
// is undefined.
Picture RunFrameAndRead(Engine& engine)
{
    EXPECT_TRUE(engine.IsRunning());
    engine.Update();
    engine.GetGraphicsSystem().Render();
    Picture picture;
    picture.width = static_cast<int>(engine.GetWindowSize().first);
    picture.height = static_cast<int>(engine.GetWindowSize().second);
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    return picture;
}

// A box of the window, in shares of its width and height, measured from the top left.
struct Region
{
    float left, top, right, bottom;
};

std::size_t DistinctColours(const Picture& p, const Region& r)
{
    std::set<std::uint32_t> colours;
    for (int y = static_cast<int>(r.top * p.height); y < static_cast<int>(r.bottom * p.height); ++y)
        for (int x = static_cast<int>(r.left * p.width); x < static_cast<int>(r.right * p.width); ++x)
        {
            const std::uint8_t* c = p.At(x, y);
            colours.insert(static_cast<std::uint32_t>(c[0]) << 16 | c[1] << 8 | c[2]);
        }
    return colours.size();
}

std::size_t CountBright(const Picture& p, const Region& r)
{
    std::size_t bright = 0;
    for (int y = static_cast<int>(r.top * p.height); y < static_cast<int>(r.bottom * p.height); ++y)
        for (int x = static_cast<int>(r.left * p.width); x < static_cast<int>(r.right * p.width); ++x)
        {
            const std::uint8_t* c = p.At(x, y);
            bright += (c[0] > 215 && c[1] > 215 && c[2] > 215) ? 1 : 0;
        }
    return bright;
}

std::size_t CountChanged(const Picture& a, const Picture& b, const Region& r)
{
    std::size_t changed = 0;
    for (int y = static_cast<int>(r.top * a.height); y < static_cast<int>(r.bottom * a.height); ++y)
        for (int x = static_cast<int>(r.left * a.width); x < static_cast<int>(r.right * a.width); ++x)
        {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            changed += (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ? 1 : 0;
        }
    return changed;
}

void WriteScreenshot(const Picture& p)
{
    std::vector<std::uint8_t> topFirst(p.rgba.size());
    const std::size_t row = static_cast<std::size_t>(p.width) * 4;
    for (int y = 0; y < p.height; ++y)
        std::copy_n(p.At(0, y), row, &topFirst[y * row]);
    for (std::size_t i = 3; i < topFirst.size(); i += 4)
        topFirst[i] = 255;
    ASSERT_NE(stbi_write_png(kScreenshot, p.width, p.height, 4, topFirst.data(), static_cast<int>(row)), 0);
}
}  // namespace

// The engine's default start: the scenery scrolls under a drifting camera, the title shows over
// it, and closing leaves no state, window or GUI behind.
TEST(ShowcaseGameState, StartsTheEngineWithTheScrollingSceneryAndTitle)
{
    auto engine = std::make_unique<Engine>();
    SetEngine(engine.get());
    engine->Init();
    PinGlDriverLibraries();
    ASSERT_NE(dynamic_cast<ShowcaseGameState*>(engine->GetGameStateManager()->GetGameState()), nullptr);

    for (int i = 0; i < kWarmUpFrames; ++i)
        RunFrame(*engine);
    const Picture before = RunFrameAndRead(*engine);
    for (int i = 0; i < kWarmUpFrames; ++i)
        RunFrame(*engine);
    const Picture after = RunFrameAndRead(*engine);
    WriteScreenshot(after);

    // The band between the title and the floor holds only scenery (and the characters).
    const Region scenery{0.0f, 0.25f, 1.0f, 0.6f};
    EXPECT_GT(DistinctColours(after, scenery), 200u) << "the backdrop drew its layers, not a flat fill";
    EXPECT_GT(CountChanged(before, after, {0.7f, 0.25f, 1.0f, 0.6f}), 1000u)
        << "the right of the scenery, where no character stands, moved with the camera";

    // The title is large, light text across the middle of the top of the window.
    const Region title{0.35f, 0.06f, 0.65f, 0.17f};
    EXPECT_GT(CountBright(after, title), 800u) << "the title drew";
    EXPECT_GT(DistinctColours(after, {0.3f, 0.17f, 0.7f, 0.23f}), 20u) << "the line under the title drew";

    engine->Quit();
    EXPECT_FALSE(engine->IsRunning());
    engine.reset();
    SetEngine(nullptr);
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}
