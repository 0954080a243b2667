#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/FrameStats.h"
#include "Engine/FrameSteps.h"
#include "StateTestSupport.h"

namespace
{
constexpr std::int64_t kMs = 1000000;  // nanoseconds

// Frame steps that do nothing: the scripted clock alone says how long a frame takes.
class IdleSteps : public FrameSteps
{
public:
    bool IsWindowClosing() override { return false; }
    void BeginGuiFrame() override {}
    void PollWindowEvents() override {}
    void UpdateInput() override {}
    void UpdateActions(float) override {}
    void DispatchEvents() override {}
    void UpdatePhysics(float) override {}
    bool CancelTimeStopStep() override { return true; }
    void UpdateGraphics() override {}
    void UpdateSound() override {}
    void Render() override { clock->AdvanceMilliseconds(renderMilliseconds); }
    void SwapBuffers() override {}
    void ResizeGraphics(int, int) override {}

    ScriptedClock* clock = nullptr;
    double renderMilliseconds = 0.0;
};

// Sets an environment variable for the test's length.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) { setenv(name, value, 1); }
    ~ScopedEnvironment() { unsetenv(m_name); }

private:
    const char* m_name;
};
}  // namespace

TEST(FrameStats, PercentilesAreNearestRank)
{
    struct Case
    {
        std::vector<double> values;
        double share;
        double expected;
    };
    const std::vector<double> hundred = [] {
        std::vector<double> v;
        for (int i = 100; i >= 1; --i)
            v.push_back(i);
        return v;
    }();
    for (const Case& c : {Case{{}, 0.5, 0.0}, Case{{7.0}, 0.99, 7.0}, Case{{3.0, 1.0, 2.0}, 0.5, 2.0},
                          Case{{4.0, 1.0, 3.0, 2.0}, 0.5, 2.0}, Case{hundred, 0.5, 50.0}, Case{hundred, 0.95, 95.0},
                          Case{hundred, 0.99, 99.0}, Case{hundred, 1.0, 100.0}})
        EXPECT_DOUBLE_EQ(FrameStats::Percentile(c.values, c.share), c.expected) << c.values.size() << " at " << c.share;
}

TEST(FrameStats, FramesSplitIntoLogicDrawingAndSwapWaitAndUndrawnOnesAreDropped)
{
    FrameStats stats;
    std::int64_t t = 0;
    // Ten frames of 2 ms logic, 3 ms drawing and 11 ms wait; one 40 ms drawing.
    for (int i = 0; i < 10; ++i)
    {
        stats.BeginFrame(t);
        stats.EndLogic(t + 2 * kMs);
        stats.EndDrawing(t + (i == 9 ? 40 : 5) * kMs);
        t += (i == 9 ? 51 : 16) * kMs;
    }
    // A frame that never draws (minimised, or the window closed) is not counted.
    stats.BeginFrame(t);
    stats.EndLogic(t + kMs);
    stats.BeginFrame(t + 50 * kMs);
    stats.EndRun(t + 60 * kMs);
    ASSERT_EQ(stats.GetFrameCount(), 10u);

    std::ostringstream report;
    stats.Print(report);
    const std::string text = report.str();
    EXPECT_NE(text.find("Frame stats: 10 frames, in milliseconds"), std::string::npos) << text;
    EXPECT_NE(text.find("    median      p95      p99"), std::string::npos) << text;
    // The median frame is the ordinary one; p95 and p99 of ten frames are the long one.
    EXPECT_NE(text.find("  frame         16.00    51.00    51.00"), std::string::npos) << text;
    EXPECT_NE(text.find("  logic          2.00     2.00     2.00"), std::string::npos) << text;
    EXPECT_NE(text.find("  drawing        3.00    38.00    38.00"), std::string::npos) << text;
    EXPECT_NE(text.find("  swap/wait     11.00    11.00    11.00"), std::string::npos) << text;
}

TEST(FrameStats, TheSwitchIsReadFromTheEnvironment)
{
    struct Case
    {
        const char* value;
        bool on;
        std::size_t limit;
    };
    for (const Case& c : {Case{"1", true, 0}, Case{"yes", true, 0}, Case{"600", true, 600}, Case{"12x", true, 0},
                          Case{"0", false, 0}, Case{"", false, 0}})
    {
        ScopedEnvironment set(FrameStats::kEnvironmentSwitch, c.value);
        EXPECT_EQ(FrameStats::RequestedByEnvironment(), c.on) << '"' << c.value << '"';
        // Complete once the limit's frames are drawn; never without a limit.
        FrameStats stats = FrameStats::FromEnvironment();
        for (std::size_t i = 0; i < 600; ++i)
        {
            EXPECT_FALSE(stats.IsComplete()) << '"' << c.value << "\" after " << i << " frames";
            stats.BeginFrame(static_cast<std::int64_t>(i) * 16 * kMs);
            stats.EndDrawing(static_cast<std::int64_t>(i) * 16 * kMs + kMs);
            if (stats.IsComplete())
                break;
        }
        EXPECT_EQ(stats.IsComplete(), c.limit > 0) << '"' << c.value << '"';
    }
    unsetenv(FrameStats::kEnvironmentSwitch);
    EXPECT_FALSE(FrameStats::RequestedByEnvironment());
}

// The engine stamps its own frames: paced at 60 frames a second, 4 ms of logic and 6 ms of
// drawing leave the rest of each frame to the pacing sleep, and the report comes at exit. A frame
// count as the switch's value ends the run after that many frames.
TEST(FrameStats, TheEnginePrintsItsPacedFramesAtExit)
{
    ScopedEnvironment set(FrameStats::kEnvironmentSwitch, "30");
    std::string output;
    {
        ScopedEngine engine;
        auto idle = std::make_unique<IdleSteps>();
        IdleSteps* steps = idle.get();
        auto scripted = std::make_unique<ScriptedClock>();
        steps->clock = scripted.get();
        steps->renderMilliseconds = 6.0;
        ScriptedClock* clock = scripted.get();
        engine->SetFrameSteps(std::move(idle));
        engine->SetClock(std::move(scripted));
        HookLog log;
        engine->StartGameStates(new LoggingState("A", log));
        int frames = 0;
        for (; engine->IsRunning() && frames < 100; ++frames)
        {
            clock->AdvanceMilliseconds(4.0);
            engine->Update();
            engine->Draw();
        }
        EXPECT_EQ(frames, 30);
        testing::internal::CaptureStdout();
        engine.Destroy();
        output = testing::internal::GetCapturedStdout();
    }
    EXPECT_NE(output.find("Frame stats: 30 frames, in milliseconds"), std::string::npos) << output;
    EXPECT_NE(output.find("  logic          4.00"), std::string::npos) << output;
    EXPECT_NE(output.find("  drawing        6.00"), std::string::npos) << output;
    // The sleep: (16.67 - 10) ms x 1.01, truncated to whole milliseconds.
    EXPECT_NE(output.find("  swap/wait      6.00"), std::string::npos) << output;
    EXPECT_NE(output.find("  frame         16.00"), std::string::npos) << output;
}
