// Renders a level-like screen (world layers, bloom, HUD, GUI text) through the running engine
// and prints the median and 99th percentile time per frame without and with the bloom, and the
// processor cores the frames kept busy (process CPU time / wall time: the software rasteriser
// runs on many threads).
//
//     RenderBench [--screenshot file.png]
//
// Run it in the run folder with a display (Xvfb is fine); the window takes the screen's size,
// so an Xvfb screen of 1280x720 or 1920x1080 sets the resolution. With --screenshot it also
// saves the last bloomed frame.
#include <GL/glew.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/FrameStats.h"
#include "Graphics/GraphicsSystem.h"
#include "Scenes/RenderShowcaseScene.h"

namespace
{
// Engine frames around the measurement (the state loads, the GUI settles), and frames measured
// per setting.
constexpr int kWarmUpFrames = 10;
constexpr int kMeasuredFrames = 200;

// Whole engine frames, paced as the game runs them.
void RunFrames(Engine& engine, int frames)
{
    for (int i = 0; i < frames && engine.IsRunning(); ++i)
    {
        engine.Update();
        engine.Draw();
    }
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Timing
{
    double median = 0.0;  // milliseconds per frame
    double p99 = 0.0;     // milliseconds per frame
    double cores = 0.0;   // process CPU time / wall time
};

// The renderer alone (the pacing sleep would hide its cost), each frame finished on the GPU.
Timing MeasureRender(GraphicsSystem& graphics, int frames)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    const double cpuStart = ProcessCpuSeconds();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i)
    {
        const auto frameStart = Clock::now();
        graphics.Update();
        graphics.Render();
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return {FrameStats::Percentile(times, 0.5), FrameStats::Percentile(times, 0.99),
            (ProcessCpuSeconds() - cpuStart) / wall};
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
    const Timing plain = MeasureRender(graphics, kMeasuredFrames);
    graphics.SetBloomEnabled(true);
    const Timing bloom = MeasureRender(graphics, kMeasuredFrames);
    RunFrames(*engine, kWarmUpFrames);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("RenderBench %ux%u, %d frames each, LP_NUM_THREADS %s\n", width, height, kMeasuredFrames,
                threads != nullptr ? threads : "unset (the driver's default)");
    std::printf("  without bloom: median %.2f ms, p99 %.2f ms per frame, %.1f cores busy\n", plain.median, plain.p99,
                plain.cores);
    std::printf("  with bloom:    median %.2f ms, p99 %.2f ms per frame, %.1f cores busy\n", bloom.median, bloom.p99,
                bloom.cores);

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
