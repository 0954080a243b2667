// Physics step timings on the shared scenes "level" and "pile": median and 99th-percentile step
// time, steps per second, and a hash of the final positions, which is the same on every run of
// the same build.
//
// The engine reads its UI font at construction, so the program runs in the run folder; started
// elsewhere it moves there itself (the run folder beside the build's Bench folder).
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "Physics/PhysicsWorld.h"
#include "Scenes/PhysicsSceneRig.h"
#include "Scenes/PhysicsScenes.h"

namespace
{
const char* const kFontProbe = "Assets/Fonts";

bool EnterRunFolder()
{
    namespace fs = std::filesystem;
    if (fs::exists(kFontProbe))
        return true;
    std::error_code error;
    const fs::path runFolder = fs::canonical("/proc/self/exe", error).parent_path().parent_path() / "run";
    if (error || !fs::exists(runFolder / kFontProbe))
        return false;
    fs::current_path(runFolder);
    return true;
}

struct Figures
{
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double stepsPerSecond = 0.0;
    std::uint64_t hash = 0;
    std::size_t bodies = 0;
    std::size_t arbiters = 0;
};

template <class Build>
Figures Measure(Build build)
{
    PhysicsSceneRig rig;
    const PhysicsScene scene = build(rig);
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(scene.steps));
    double total = 0.0;
    for (int step = 0; step < scene.steps; ++step)
    {
        if (scene.drive)
            scene.drive(rig, step);
        const auto start = std::chrono::steady_clock::now();
        rig.Step();
        const auto end = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        times.push_back(ms);
        total += ms;
    }
    std::sort(times.begin(), times.end());
    Figures figures;
    figures.medianMs = times[times.size() / 2];
    figures.p99Ms = times[std::min(times.size() - 1, (times.size() * 99) / 100)];
    figures.stepsPerSecond = total > 0.0 ? 1000.0 * static_cast<double>(times.size()) / total : 0.0;
    figures.hash = rig.HashPositions();
    figures.bodies = rig.World().GetBodies().size();
    figures.arbiters = rig.World().GetArbiterCount();
    return figures;
}

void Print(const char* name, const Figures& figures)
{
    std::printf("%-6s median %8.3f ms   p99 %8.3f ms   %10.1f steps/s   hash %016" PRIx64
                "   (%zu bodies, %zu arbiters at the end)\n",
                name, figures.medianMs, figures.p99Ms, figures.stepsPerSecond, figures.hash, figures.bodies,
                figures.arbiters);
}
}  // namespace

int main()
{
    if (!EnterRunFolder())
    {
        std::fprintf(stderr, "PhysicsBench: start it in the build's run folder (it needs %s)\n", kFontProbe);
        return 1;
    }
    try
    {
        Print("level", Measure(BuildLevelScene));
        Print("pile", Measure(BuildPileScene));
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "PhysicsBench: %s\n", error.what());
        return 1;
    }
    return 0;
}
