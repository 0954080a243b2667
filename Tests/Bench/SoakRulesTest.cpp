// The soak's rules: what it reads from the window title, the warm-up tour's screens, and its memory record.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../Bench/SoakRules.h"

TEST(SoakTitle, StateOverlayAndFrameComeFromTheTitle)
{
    struct Case
    {
        const char* title;
        long frame;
        const char* state;
        const char* overlay;
    };
    const Case cases[] = {
        {"Orbrisk frame 812 W1_L2GameState+VictoryGameState", 812, "W1_L2GameState", "VictoryGameState"},
        {"Orbrisk frame 0 IntroGameState", 0, "IntroGameState", ""},
        {"Orbrisk frame 17", 17, "", ""},
        {"Orbrisk", -1, "", ""},
        {"Orbrisk frame x MenuGameState", -1, "", ""},
        {"", -1, "", ""},
    };
    for (const Case& c : cases)
    {
        const soak::TitleInfo info = soak::ParseTitle(c.title);
        EXPECT_EQ(info.frame, c.frame) << c.title;
        EXPECT_EQ(info.state, c.state) << c.title;
        EXPECT_EQ(info.overlay, c.overlay) << c.title;
    }
    EXPECT_TRUE(soak::IsLevelState("W1_L3GameState"));
    EXPECT_FALSE(soak::IsLevelState("LevelSelectGameState"));
    EXPECT_FALSE(soak::IsLevelState("MenuGameState"));
}

// A level's visit counts the frames it plays; overlays pause the count, another state ends it.
TEST(SoakWarmUp, AVisitCountsThePlayedFramesOfOneLevel)
{
    soak::LevelRunCounter run;
    auto see = [&](long frame, const char* state, const char* overlay = "") {
        soak::TitleInfo info;
        info.frame = frame;
        info.state = state;
        info.overlay = overlay;
        run.Observe(info);
    };
    see(100, "MenuGameState");
    see(200, "W1_L1GameState");
    see(1200, "W1_L1GameState");
    EXPECT_EQ(run.Current(), 1000);
    see(1210, "W1_L1GameState", "OptionsGameState");  // paused 10 frames into this step
    see(1500, "W1_L1GameState", "TimeEditorState");
    EXPECT_EQ(run.Current(), 1010);
    see(1600, "W1_L1GameState");  // the frames under the overlays are not played ones
    EXPECT_EQ(run.Current(), 1010);
    see(-1, "");  // a window being made anew changes nothing
    see(2000, "W1_L1GameState");
    EXPECT_EQ(run.Current(), 1410);
    see(2100, "LoadingScreenGameState");  // a retry or the next level starts afresh
    see(2200, "W1_L1GameState");
    see(2600, "W1_L1GameState");
    EXPECT_EQ(run.Current(), 400);
    see(2700, "W1_L2GameState");
    see(2900, "W1_L2GameState");
    EXPECT_EQ(run.Current(), 200);
    EXPECT_EQ(run.Longest(), 1410);
}

// The screens a random 30-minute run visited, which left out two levels and the victory screen
// (they came first in a later run, and the memory rose then): the tour's list names exactly those.
TEST(SoakWarmUp, TheTourListNamesTheScreensARunHasNotSeen)
{
    const std::set<std::string> randomRun = {
        "AudioOptionsState", "CheatsGameState",   "ControlOptionsState",    "CreditsGameState", "GameOverGameState",
        "GlobalScores",      "IntroGameState",    "LevelSelectGameState",   "LoadingScreenGameState",
        "MenuGameState",     "OptionsGameState",  "TimeEditorState",        "W1_L2GameState"};
    EXPECT_EQ(soak::MissingTourScreens(randomRun),
              (std::vector<std::string>{"W1_L1GameState", "W1_L3GameState", "VictoryGameState"}));

    std::set<std::string> all(soak::TourScreens().begin(), soak::TourScreens().end());
    all.insert("ShowcaseGameState");  // a screen the tour need not show changes nothing
    EXPECT_TRUE(soak::MissingTourScreens(all).empty());
    EXPECT_EQ(soak::MissingTourScreens(std::set<std::string>{}).size(), soak::TourScreens().size());
}

TEST(SoakMemory, GrowthIsFromTheFirstWarmSampleToTheLast)
{
    soak::ProcessMemory memory;
    memory.Sample(100e6, 0.0, false);
    memory.Sample(0.0, 0.5, false);  // an unreadable sample is skipped
    memory.Sample(400e6, 3.0, true);
    memory.Sample(450e6, 10.0, true);
    memory.Sample(420e6, 30.0, true);
    EXPECT_DOUBLE_EQ(memory.atStart, 100e6);
    EXPECT_DOUBLE_EQ(memory.afterWarmUp, 400e6);
    EXPECT_DOUBLE_EQ(memory.warmUpMinute, 3.0);
    EXPECT_DOUBLE_EQ(memory.atEnd, 420e6);
    EXPECT_DOUBLE_EQ(memory.peak, 450e6);
    EXPECT_DOUBLE_EQ(memory.GrowthPercent(), 5.0);
    EXPECT_FALSE(soak::ProcessMemory().Warm());
}

// The peak the target is judged by is the highest sample from warm-up on: a higher sample during
// the tour does not count, and a peak in the middle counts even when the run ends lower.
TEST(SoakMemory, ThePeakAfterWarmUpIgnoresTheTourAndKeepsAMiddlePeak)
{
    soak::ProcessMemory memory;
    memory.Sample(100e6, 0.0, false);
    memory.Sample(600e6, 5.0, false);  // the tour's busiest moment
    memory.Sample(500e6, 9.0, true);
    memory.Sample(540e6, 20.0, true);
    memory.Sample(480e6, 40.0, true);
    EXPECT_DOUBLE_EQ(memory.peak, 600e6);
    EXPECT_DOUBLE_EQ(memory.peakAfterWarmUp, 540e6);
    EXPECT_DOUBLE_EQ(memory.peakAfterWarmUpMinute, 20.0);
    EXPECT_DOUBLE_EQ(memory.PeakGrowthPercent(), 8.0);
    EXPECT_LT(memory.GrowthPercent(), 0.0);

    soak::ProcessMemory flat;  // the warm-up sample itself is the peak: no rise
    flat.Sample(500e6, 9.0, true);
    flat.Sample(490e6, 20.0, true);
    EXPECT_DOUBLE_EQ(flat.PeakGrowthPercent(), 0.0);
    EXPECT_DOUBLE_EQ(flat.peakAfterWarmUpMinute, 9.0);
}

TEST(SoakChoice, TheSameSeedMakesTheSameChoicesAndZeroWeightsAreNeverChosen)
{
    std::mt19937 first(7), second(7);
    for (int i = 0; i < 200; ++i)
    {
        const std::size_t a = soak::Choose(first, {3, 0, 5, 1});
        EXPECT_EQ(a, soak::Choose(second, {3, 0, 5, 1}));
        EXPECT_NE(a, 1u);
        EXPECT_LT(a, 4u);
    }
}

// The breakdown of the game's resident memory: every mapping's Rss lands in one holder, by its
// name, and the anonymous ones by their size and whether they hold code.
TEST(SoakMemory, SmapsMappingsLandInTheirHolders)
{
    const char* const smaps =
        "55d0a0000000-55d0a8000000 rw-p 00000000 00:00 0                          [heap]\n"
        "Size:             131072 kB\n"
        "Rss:               10240 kB\n"
        "VmFlags: rd wr mr mw me ac sd\n"
        "7f0000000000-7f0000080000 rw-p 00000000 00:00 0 \n"
        "Rss:                 100 kB\n"
        "7f0000100000-7f0000400000 rw-p 00000000 00:00 0\n"
        "Rss:                2000 kB\n"
        "7f0001000000-7f0002000000 rw-p 00000000 00:00 0\n"
        "Rss:                3000 kB\n"
        "7f0004000000-7f0008000000 rw-p 00000000 00:00 0\n"
        "Rss:                4000 kB\n"
        "7f0010000000-7f0010001000 rwxp 00000000 00:00 0\n"
        "Rss:                   4 kB\n"
        "7f0020000000-7f0020100000 r-xp 00000000 08:01 1234  /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so\n"
        "Rss:                 700 kB\n"
        "7f0030000000-7f0030100000 r-xp 00000000 08:01 1235  /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
        "Rss:                 300 kB\n"
        "7f0040000000-7f0040100000 rw-s 00000000 00:01 99  /SYSV00000000 (deleted)\n"
        "Rss:                  50 kB\n"
        "7f0050000000-7f0050100000 r--p 00000000 08:01 1236  /work/orbrisk\n"
        "Rss:                  60 kB\n"
        "7ffc00000000-7ffc00021000 rw-p 00000000 00:00 0                          [stack]\n"
        "Rss:                  16 kB\n";
    std::istringstream text(smaps);
    const soak::MemoryBreakdown parts = soak::ParseSmaps(text);
    EXPECT_DOUBLE_EQ(parts.heap, 10240 * 1024.0);
    EXPECT_DOUBLE_EQ(parts.anonSmall, 100 * 1024.0);
    EXPECT_DOUBLE_EQ(parts.anonMedium, 2000 * 1024.0);  // 3 MiB
    EXPECT_DOUBLE_EQ(parts.anonLarge, 3000 * 1024.0);   // 16 MiB
    EXPECT_DOUBLE_EQ(parts.anonHuge, 4000 * 1024.0);    // 64 MiB
    EXPECT_DOUBLE_EQ(parts.anonCode, 4 * 1024.0);
    EXPECT_DOUBLE_EQ(parts.glFiles, 1000 * 1024.0);
    EXPECT_DOUBLE_EQ(parts.shared, 50 * 1024.0);
    EXPECT_DOUBLE_EQ(parts.files, 60 * 1024.0);
    EXPECT_DOUBLE_EQ(parts.other, 16 * 1024.0);
    EXPECT_DOUBLE_EQ(parts.Total(), (10240 + 100 + 2000 + 3000 + 4000 + 4 + 1000 + 50 + 60 + 16) * 1024.0);
}

// The allocator's line as the game writes it; a missing or empty file leaves every figure unknown.
TEST(SoakMemory, TheAllocatorLineGivesItsFigures)
{
    const soak::AllocatorFigures figures =
        soak::ParseAllocatorLine("in-use 1000 heap 2000 heap-free 300 mapped 400 top-free 5");
    EXPECT_DOUBLE_EQ(figures.inUse, 1000.0);
    EXPECT_DOUBLE_EQ(figures.heap, 2000.0);
    EXPECT_DOUBLE_EQ(figures.heapFree, 300.0);
    EXPECT_DOUBLE_EQ(figures.mapped, 400.0);
    EXPECT_DOUBLE_EQ(figures.topFree, 5.0);
    const soak::AllocatorFigures none = soak::ParseAllocatorLine("");
    EXPECT_LT(none.inUse, 0.0);
    EXPECT_LT(none.heap, 0.0);
}
