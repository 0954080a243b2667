// Records 1800 snapshots into the frame history with the game's own recorder (FrameRecorder: the
// main thread reads the live objects and hands the frame over, the recorder thread builds it and
// pushes it into the history) and prints, per 1800 frames, for two scenes:
// - "scene": Tests/Scenes/SnapshotScene, built from the game's own classes (250 still tiles, 50
//   moving bodies, the skeleton-animated player, the parallax backdrop), stepped by hand, with
//   1 ms of other frame work (graphics, drawing) between handing a frame over and waiting for it;
// - "W1_L1": the real level file loaded by the game's own level state in a real engine with a
//   window (run under Xvfb), played for 1800 recorded frames by scripted keys through the input
//   system (the player runs right and left and jumps), every frame the engine's logic, snapshot,
//   graphics and sound updates, each frame exactly 1/60 s of game time (nothing is drawn).
// The figures:
// - the snapshot: its main-thread half (reading the objects, cloning what changed, handing the
//   frame over; in the level also listing the state's filed objects), its recorder-thread half
//   (building the frame's shared runs and pushing it), and their sum, median and 99th percentile;
// - the main thread's time for the recorder per frame: its half of the snapshot plus its wait at
//   the end of the frame for the recorder thread, median and 99th percentile;
// - the heap the 1800 frames hold: the allocator's bytes in use (glibc's mallinfo2, ordinary and
//   mmapped blocks) with the frames, minus the same once they are dropped and freed, in MB (10^6
//   bytes);
// - dropping them: FrameDeque::Clear on the main thread, as a level's unload calls it;
// - whether restoring frames gives back the recorded state.
// Times are wall-clock (std::chrono::steady_clock).
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Levels/W1_L1GameState.h"
#include "Gameplay/Input/InputSystem.h"
#include "Gameplay/TimeControl/Frame.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Gameplay/TimeControl/FrameRecorder.h"
#include "Physics/RigidBody.h"
#include "Platform/KeyCodes.h"
#include "Scenes/SnapshotScene.h"
#include "ScriptedEngineParts.h"

namespace
{
using bench::HeapInUse;
using bench::ScriptedKeys;

constexpr int kSnapshots = 1800;
// The frames the restore checks go back to, counted from the newest.
constexpr int kRestoreChecks[] = {0, 1, 59, 600, 1799};
// The scene's other work of a frame between handing the frame over and waiting for it, in microseconds.
constexpr double kOtherFrameWorkUs = 1000.0;
constexpr double kBytesPerMB = 1e6;
// The level's scripted keys: right for a while, then left as long, jumping now and then; the
// player stays on the ground before the first pit, where the level's enemies come for it.
constexpr int kRunFrames = 80;
constexpr int kJumpEvery = 40;
constexpr int kJumpHold = 8;
// When the script holds the god-mode chord (Left Control + 1).
constexpr int kGodModeFrom = 4;
constexpr int kGodModeTo = 8;
// Frames the level may take to load and come up.
constexpr int kLoadFrames = 10;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

struct Spread
{
    double median = 0.0;
    double p99 = 0.0;
};

Spread SpreadOf(std::vector<double> times)
{
    if (times.empty())
        return {};
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[(times.size() * 99) / 100]};
}

std::vector<double> MicrosecondsOf(const std::vector<std::int64_t>& nanoseconds)
{
    std::vector<double> out;
    out.reserve(nanoseconds.size());
    for (std::int64_t ns : nanoseconds)
        out.push_back(static_cast<double>(ns) / 1e3);
    return out;
}

double MB(long long bytes) { return static_cast<double>(bytes) / kBytesPerMB; }

void Work(double microseconds)
{
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::micro>(microseconds));
    while (Clock::now() < until)
    {
    }
}

// What one recording of 1800 frames gives.
struct Figures
{
    std::size_t objects = 0;
    std::size_t frames = 0;
    Spread capture;
    Spread build;
    Spread snapshot;
    Spread mainThread;
    long long heapWithFrames = 0;
    long long heapDropped = 0;
    double dropUs = 0.0;
    bool exact = true;
};

void TakeTimings(const FrameRecorder::Timings& timings, Figures& figures)
{
    figures.frames = timings.capture.size();
    figures.capture = SpreadOf(MicrosecondsOf(timings.capture));
    figures.build = SpreadOf(MicrosecondsOf(timings.build));
    std::vector<double> snapshot;
    std::vector<double> mainThread;
    for (std::size_t i = 0; i < timings.capture.size() && i < timings.build.size() && i < timings.wait.size(); ++i)
    {
        snapshot.push_back(static_cast<double>(timings.capture[i] + timings.build[i]) / 1e3);
        mainThread.push_back(static_cast<double>(timings.capture[i] + timings.wait[i]) / 1e3);
    }
    figures.snapshot = SpreadOf(std::move(snapshot));
    figures.mainThread = SpreadOf(std::move(mainThread));
}

// Drops the history as a level's unload does, on the main thread.
void Drop(FrameDeque& history, Figures& figures)
{
    figures.heapWithFrames = HeapInUse();
    const auto start = Clock::now();
    history.Clear();
    figures.dropUs = Microseconds(Clock::now() - start);
    figures.heapDropped = HeapInUse();
}

void Print(const char* name, const Figures& f)
{
    std::printf("[%s] %zu objects, %zu snapshots\n", name, f.objects, f.frames);
    std::printf("[%s] Snapshot: median %.1f us, 99th percentile %.1f us (main-thread half: median %.1f us, "
                "99th percentile %.1f us; recorder-thread half: median %.1f us, 99th percentile %.1f us)\n",
                name, f.snapshot.median, f.snapshot.p99, f.capture.median, f.capture.p99, f.build.median, f.build.p99);
    std::printf("[%s] Main thread's time for the recorder per frame (its half + waiting at the end of the frame): "
                "median %.1f us, 99th percentile %.1f us\n",
                name, f.mainThread.median, f.mainThread.p99);
    std::printf("[%s] Heap held by the %zu frames: %.2f MB (%lld bytes; in use %.2f MB with them, %.2f MB once freed)\n",
                name, f.frames, MB(f.heapWithFrames - f.heapDropped), f.heapWithFrames - f.heapDropped,
                MB(f.heapWithFrames), MB(f.heapDropped));
    std::printf("[%s] Dropping them (on the main thread): %.2f ms\n", name, f.dropUs / 1000.0);
    std::printf("[%s] Restore exact: %s\n", name, f.exact ? "yes" : "NO");
}

// ---- The scene built from the game's classes ----

// Restores the frame `back` steps from the newest and compares the movers and the backdrop with
// where the scene put them at that frame.
bool SceneRestoresExactly(const FrameDeque& history, Scenes::SnapshotScene& scene, int back)
{
    for (const ObjectSnapshot& snapshot : history.GetFrame(static_cast<std::size_t>(back)).GetObjectSnapshots())
        snapshot.RestoreComponents();
    const int recordedAt = kSnapshots - 1 - back;
    const auto& movers = scene.GetMovers();
    bool exact = true;
    for (int m = 0; m < static_cast<int>(movers.size()); ++m)
    {
        exact = exact && glm::vec2(movers[m]->GetComponent<TransformComponent>()->GetTranslation()) ==
                             Scenes::SnapshotScene::MoverPosition(m, recordedAt);
        exact = exact && movers[m]->GetComponent<RigidBody>()->GetVelocity() ==
                             Scenes::SnapshotScene::MoverVelocity(m, recordedAt);
    }
    // The backdrop as the scene puts it at that frame: step a second scene there and compare.
    Scenes::SnapshotScene reference;
    reference.Step(recordedAt);
    for (const char* tile : {"layer_1.0", "layer_4.1", "layer_7.0"})
        exact = exact && scene.GetParallax().GetComponent<TransformComponent>(tile)->GetTranslation() ==
                             reference.GetParallax().GetComponent<TransformComponent>(tile)->GetTranslation();
    return exact;
}

// The median time of listing the filed objects of a manager shaped like the scene (the game's
// recorder lists them on the main thread; the scene's objects are never filed).
double TimeWalk()
{
    GameObjectManager manager;
    for (int i = 0; i < Scenes::SnapshotScene::kTileCount; ++i)
        manager.CreateObject("Tile", 1, Transformation());
    for (int i = 0; i < Scenes::SnapshotScene::kMoverCount; ++i)
        manager.CreateObject("Mover", 1, Transformation());
    manager.CreateObject("Player", 1, Transformation());
    manager.CreateObject("Parallax", 1, Transformation());
    std::vector<double> times;
    std::size_t listed = 0;
    for (int i = 0; i < kSnapshots; ++i)
    {
        const auto start = Clock::now();
        listed += manager.GetFiledObjects().size();
        times.push_back(Microseconds(Clock::now() - start));
    }
    return listed > 0 ? SpreadOf(std::move(times)).median : 0.0;
}

Figures RecordScene()
{
    Figures figures;
    Scenes::SnapshotScene scene;
    figures.objects = scene.GetObjects().size();
    FrameDeque history;
    FrameRecorder::Timings timings;
    timings.capture.reserve(kSnapshots);
    timings.build.reserve(kSnapshots);
    timings.wait.reserve(kSnapshots);
    {
        FrameRecorder recorder(history);
        recorder.SetTimings(&timings);
        for (int frame = 0; frame < kSnapshots; ++frame)
        {
            scene.Step(frame);  // the frame's logic
            recorder.Take(scene.GetObjects());
            Work(kOtherFrameWorkUs);  // graphics update, drawing, swap, pacing
            if (recorder.Wait())
                figures.exact = false;
        }
    }
    TakeTimings(timings, figures);
    for (int back : kRestoreChecks)
        figures.exact = SceneRestoresExactly(history, scene, back) && figures.exact;
    Drop(history, figures);
    return figures;
}

// ---- W1_L1 ----

struct LevelRun
{
    Figures figures;
    float playerLeft = 0.0f;
    float playerRight = 0.0f;
    float playerTop = 0.0f;
    bool playing = true;  // still the level, without an overlay, at the end
};

LevelRun RecordLevel()
{
    LevelRun run;
    // Every frame is exactly the target time, so that a record tick falls on every frame.
    auto owner = std::make_unique<Engine>();
    Engine& engine = *owner;
    ScriptedKeys& keys = bench::StartScriptedEngine(engine);
    GameStateManager& states = *engine.GetGameStateManager();
    GameState* const level = states.SetGameState(new W1_L1GameState());
    // A whole frame while the level loads; then frames of logic, as the level tests' long runs
    // take them: the GUI frame is closed and the snapshot awaited as drawing would, but nothing
    // is drawn (software GL would take most of a minute to draw them).
    auto frame = [&engine] {
        if (!engine.IsRunning())
            return false;
        engine.Update();
        engine.Draw();
        return true;
    };
    auto logicFrame = [&engine, &states] {
        if (!engine.IsRunning())
            return false;
        engine.Update();
        ImGui::EndFrame();
        states.WaitForSnapshot();
        engine.GetFrameTime() = engine.IsTimeFrozen() ? 0.0f : engine.GetTargetFrameTime();
        engine.GetTotalTime() += engine.GetFrameTime();
        return true;
    };
    for (int i = 0; i < kLoadFrames && states.GetGameState() != level; ++i)
        frame();
    frame();
    GameObject* const player = states.GetPlayer();
    if (states.GetGameState() != level || player == nullptr)
    {
        std::printf("[W1_L1] the level did not come up with a player\n");
        run.playing = false;
        owner.reset();
        SetEngine(nullptr);
        return run;
    }
    run.figures.objects = level->GetData()->GetObjectManager().GetFiledObjects().size();
    FrameDeque& history = engine.GetFrameDeque();
    history.Clear();

    FrameRecorder::Timings timings;
    states.GetFrameRecorder().SetTimings(&timings);
    // Where the player stood at each recorded frame, taken after the frame (nothing after the
    // snapshot moves the player).
    std::vector<glm::vec2> places;
    run.playerLeft = run.playerRight = player->GetComponent<TransformComponent>()->GetTranslation().x;
    run.playerTop = player->GetComponent<TransformComponent>()->GetTranslation().y;
    for (int f = 0; timings.capture.size() < static_cast<std::size_t>(kSnapshots) && f < 3 * kSnapshots; ++f)
    {
        const bool right = (f / kRunFrames) % 2 == 0;
        keys.Set(Key::D, right);
        keys.Set(Key::A, !right);
        keys.Set(Key::Space, f % kJumpEvery >= kJumpEvery - kJumpHold);
        // God mode (the developer chord), so that the enemies that come for the player do not end
        // the run before its 1800 frames.
        keys.Set(Key::LeftControl, f >= kGodModeFrom && f < kGodModeTo);
        keys.Set(Key::Digit0 + 1, f >= kGodModeFrom + 1 && f < kGodModeTo);
        const std::size_t before = timings.capture.size();
        if (!logicFrame() || states.GetGameState() != level || states.IsPaused())
            break;
        const glm::vec2 at(player->GetComponent<TransformComponent>()->GetTranslation());
        if (timings.capture.size() > before)
            places.push_back(at);
        run.playerLeft = std::min(run.playerLeft, at.x);
        run.playerRight = std::max(run.playerRight, at.x);
        run.playerTop = std::max(run.playerTop, at.y);
    }
    states.GetFrameRecorder().SetTimings(nullptr);
    run.playing = states.GetGameState() == level && !states.IsPaused();
    TakeTimings(timings, run.figures);

    // Restoring the player's part of a frame puts it back where it stood then.
    const std::size_t recorded = std::min(places.size(), history.GetSize());
    for (int back : kRestoreChecks)
    {
        if (static_cast<std::size_t>(back) >= recorded)
            continue;
        for (const ObjectSnapshot& snapshot : history.GetFrame(static_cast<std::size_t>(back)).GetObjectSnapshots())
        {
            if (snapshot.GetObject() == player)
                snapshot.RestoreComponents();
        }
        run.figures.exact = run.figures.exact && glm::vec2(player->GetComponent<TransformComponent>()->GetTranslation()) ==
                                                     places[places.size() - 1 - static_cast<std::size_t>(back)];
    }
    Drop(history, run.figures);
    engine.Quit();
    owner.reset();
    SetEngine(nullptr);
    return run;
}
}  // namespace

int main()
{
    const Figures scene = RecordScene();
    const double walkUs = TimeWalk();
    std::printf("Snapshot benchmark: %d snapshots of each scene\n", kSnapshots);
    std::printf("[scene] %d still tiles, %d moving bodies, the skeleton-animated player, the parallax backdrop with "
                "%d layers; %s\n",
                Scenes::SnapshotScene::kTileCount, Scenes::SnapshotScene::kMoverCount,
                Scenes::SnapshotScene::kParallaxLayers, Scenes::SnapshotScene().DescribeComponents().c_str());
    Print("scene", scene);
    std::printf("[scene] (the game's main thread also lists the state's %zu filed objects first: median %.1f us)\n",
                scene.objects, walkUs);
    std::fflush(stdout);

    const LevelRun level = RecordLevel();
    Print("W1_L1", level.figures);
    std::printf("[W1_L1] The player ran between x = %.0f and %.0f and jumped up to y = %.0f; %s\n", level.playerLeft,
                level.playerRight, level.playerTop,
                level.playing ? "the level was still playing at the end" : "the level had ENDED or was paused");
    const bool ok = scene.exact && level.figures.exact && level.playing &&
                    level.figures.frames == static_cast<std::size_t>(kSnapshots);
    return ok ? 0 : 1;
}
