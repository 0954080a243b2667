// The first level's recorded runs (Tests/Game/Runs/W1_L1_*.keys, the files the whole-game test
// plays into the real program) replayed in-process through the real input system, logic only.
// Here a run takes seconds. The pit walk is also replayed with its keys landing late (up to two
// frames after their frames); the win is timed to the frame and replayed on time, as the
// whole-game driver, which holds the game's frames to the script, presses it.
//
// The replay and the plan tool that wrote W1_L1_Win.keys from W1_L1_Win.plan are shared with the
// other levels' runs: LevelRunPlayer.h (the plan language) and LevelRunsGLTest.cpp (the switches
// for authoring: ORBRISK_RUN_PLAN, ORBRISK_RUN_WRITE, ORBRISK_RUN_TRACE).
#include <gtest/gtest.h>

#include <vector>

#include "GameStates/Levels/W1_L1GameState.h"
#include "LevelRunPlayer.h"
#include "LevelTestSupport.h"

// Ordinary play wins the first level: the script runs, jumps and dashes (no developer key) over
// pits, spikes, crumbling tiles, ferries and enemies into the victory box, with no death on the
// way, and the victory overlay follows. Replayed on time only: its jumps are timed to the frame
// (the whole-game driver holds the real game's frames to the script, so keys land on time there).
TEST(LevelKeyScripts, OrdinaryPlayWinsTheFirstLevel)
{
    const std::vector<KeyScriptEvent> events = ReadRunEvents("W1_L1_Win.keys");
    ASSERT_FALSE(events.empty());
    for (const KeyScriptEvent& event : events)
        ASSERT_TRUE(IsPlayKey(event.key))
            << "line " << event.lineNumber << " presses '" << event.key << "', not a play key";

    LevelEngine engine;
    const RunResult run = PlayRun(engine, new W1_L1GameState(), events, 0);
    EXPECT_FALSE(run.timeStopped) << "an enemy caught the player; " << run.where;
    EXPECT_FALSE(run.defeat) << run.where;
    EXPECT_TRUE(run.victory) << run.where;
    EXPECT_EQ(run.outcome, "VictoryGameState") << run.where;
}

// Walking into the first pit loses the first level: the fall ends in the game-over overlay, also
// when the keys land late.
TEST(LevelKeyScripts, ThePitScriptLosesTheFirstLevelOnTimeAndWithLateKeys)
{
    const std::vector<KeyScriptEvent> events = ReadRunEvents("W1_L1_Pit.keys");
    ASSERT_FALSE(events.empty());
    // How late the keys land: on time, all late alike, and each late by its own amount.
    struct Lateness
    {
        const char* name;
        unsigned seed;  // 0: every key `most` frames late
        int most;
    };
    const Lateness kLateness[] = {
        {"on time", 0, 0}, {"every key two frames late", 0, 2}, {"each key late by 0-2 frames", 1, 2}};
    for (const Lateness& lateness : kLateness)
    {
        SCOPED_TRACE(lateness.name);
        LevelEngine engine;
        const RunResult run =
            PlayRun(engine, new W1_L1GameState(), LateEvents(events, lateness.seed, lateness.most),
                    0);
        EXPECT_TRUE(run.defeat) << run.where;
        EXPECT_FALSE(run.victory);
        EXPECT_EQ(run.outcome, "GameOverGameState") << run.where;
    }
}

// A late key still goes down before it comes up, a frame or more after its previous change, and
// the changes stay in frame order.
TEST(LevelKeyScripts, LateKeysKeepTheirOrder)
{
    const std::vector<KeyScriptEvent> events = {{10, "d", true, 1},
                                                {10, "d", false, 1},
                                                {11, "space", true, 2},
                                                {12, "d", true, 3},
                                                {14, "space", false, 2}};
    const std::vector<KeyScriptEvent> late = LateEvents(events, 0, 2);
    std::vector<std::pair<long, std::string>> got;
    for (const KeyScriptEvent& event : late)
        got.emplace_back(event.frame, (event.down ? "down " : "up ") + event.key);
    const std::vector<std::pair<long, std::string>> expected = {
        {12, "down d"}, {13, "up d"}, {13, "down space"}, {14, "down d"}, {16, "up space"}};
    EXPECT_EQ(got, expected);
}
