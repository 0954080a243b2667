// Renders a level-like screen (world layers, bloom, HUD, GUI text) through the running engine
// and prints the time per frame with and without the bloom.
//
//     RenderBench [--screenshot file.png]
//
// Run it in the run folder with a display (Xvfb is fine); with --screenshot it also saves the
// last bloomed frame.
#include <GL/glew.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Graphics/GraphicsSystem.h"
#include "Scenes/RenderShowcaseScene.h"

namespace
{
// Engine frames around the measurement (the state loads, the GUI settles), and frames measured
// per setting.
constexpr int kWarmUpFrames = 10;
constexpr int kMeasuredFrames = 60;

// Whole engine frames, paced as the game runs them.
void RunFrames(Engine& engine, int frames)
{
    for (int i = 0; i < frames && engine.IsRunning(); ++i)
    {
        engine.Update();
        engine.Draw();
    }
}

// The renderer alone (the pacing sleep would hide its cost): milliseconds per drawn frame.
double MeasureRender(GraphicsSystem& graphics, int frames)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
    {
        graphics.Update();
        graphics.Render();
        glFinish();
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / frames;
}

// One whole engine frame whose drawing is kept in the back buffer and saved before the swap.
bool SaveFrame(Engine& engine, const std::string& path, int width, int height)
{
    if (!engine.IsRunning())
        return false;
    engine.Update();
    engine.GetGraphicsSystem().Render();
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom up; the picture is opaque whatever the window's alpha.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * width * 4], &pixels[static_cast<size_t>(height - 1 - y) * width * 4],
                    static_cast<size_t>(width) * 4);
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), width * 4) != 0;
}
}  // namespace

int main(int argc, char** argv)
{
    const std::string screenshot = argc == 3 && std::string(argv[1]) == "--screenshot" ? argv[2] : "";
    auto* engine = new Engine();
    SetEngine(engine);
    engine->Init(new RenderShowcaseState());
    const auto [width, height] = engine->GetWindowSize();

    GraphicsSystem& graphics = engine->GetGraphicsSystem();
    RunFrames(*engine, kWarmUpFrames);
    graphics.SetBloomEnabled(false);
    const double plain = MeasureRender(graphics, kMeasuredFrames);
    graphics.SetBloomEnabled(true);
    const double bloom = MeasureRender(graphics, kMeasuredFrames);
    RunFrames(*engine, kWarmUpFrames);
    std::printf("RenderBench %ux%u: %.2f ms per frame without bloom, %.2f ms with bloom\n", width, height, plain,
                bloom);

    int status = 0;
    if (!screenshot.empty())
    {
        if (SaveFrame(*engine, screenshot, static_cast<int>(width), static_cast<int>(height)))
            std::printf("screenshot written to %s\n", screenshot.c_str());
        else
            status = 1;
    }
    delete engine;
    return status;
}
