// The recorded runs the whole-game playthrough plays (Tests/Game/Runs/W1_L2_Win.keys,
// W1_L3_Win.keys), replayed in-process on the real level with the real player through the input
// system: each wins its level through the victory box by play alone (run, jump, dash, pound; a
// developer key in a script fails it). Frames last exactly 1/60 s, as in the game under
// ORBRISK_FIXED_FRAME_TIME. The first level's runs are replayed in LevelKeyScriptGLTest.cpp.
//
// The winning runs are made from plans (Tests/Game/Runs/W1_L<n>_Win.plan; the plan language is in
// LevelRunPlayer.h), which wait for the player's place rather than for frames; each plan, played,
// still writes its committed key script line for line. Switches:
//   ORBRISK_RUN_PLAN=<plan> ORBRISK_RUN_WRITE=<keys>   LevelRuns.WriteAKeyScriptFromAPlan plays the
//       plan on its level (by the file's name: W1_L2_Win.plan plays W1_L2) and writes the keys it
//       pressed as a key script (header comments are for the author to add)
//   ORBRISK_RUN_TRACE=<n>    every replay and plan prints the player every n frames (frame, cell
//       column, position, velocity, the controller's state word, on the ground, overlay, the
//       nearest moving platform, enemies near): play a plan, read where the player went, move lines
//   ORBRISK_RUN_ONLY=<keys>  the winning replays here play only that script ("W1_L3_Win.keys")
//   ORBRISK_RUN_SEEDS=<n>    each winning run is played n times more with every key up to a frame
//       late (each key on its own, as a window may take it) and where it ended is printed
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "LevelRunPlayer.h"
#include "LevelTestSupport.h"

namespace
{
// A key sent to the game's window arrives up to this many frames after the frame it was meant for.
constexpr int kMostLate = 1;

void PrintRun(const std::string& name, const RunResult& run)
{
    std::printf("%s: %s at frame %ld, furthest column %.1f\n", name.c_str(),
                run.outcome.empty() ? "no end" : run.outcome.c_str(), run.frame, run.furthestColumn);
}
}  // namespace

// Each run wins its level as recorded. Played again with every key up to a frame late (each key
// on its own, as a window may take it), the runs are printed with where they ended: a figure of
// how much slack the recorded moments leave, not a condition (the real game's latency is close
// to the same for every key, which changes nothing).
TEST(LevelRuns, TheRecordedRunsWinTheirLevelsByPlay)
{
    const char* only = std::getenv("ORBRISK_RUN_ONLY");
    const char* seedsText = std::getenv("ORBRISK_RUN_SEEDS");
    const unsigned seeds = seedsText != nullptr ? static_cast<unsigned>(std::atoi(seedsText)) : 0u;
    for (const char* script : {"W1_L2_Win.keys", "W1_L3_Win.keys"})
    {
        if (only != nullptr && std::string(only) != script)
            continue;
        SCOPED_TRACE(script);
        const std::vector<KeyScriptEvent> events = ReadRunEvents(script);
        ASSERT_FALSE(events.empty());
        for (const KeyScriptEvent& event : events)
            ASSERT_TRUE(IsPlayKey(event.key))
                << "line " << event.lineNumber << " presses '" << event.key << "', not a play key";
        {
            LevelEngine engine;
            const RunResult run = PlayRun(engine, MakeLevelForRun(script), events, 0);
            PrintRun(script, run);
            EXPECT_EQ(run.outcome, "VictoryGameState")
                << "the run ended at column " << run.furthestColumn << ": " << run.where;
        }
        for (unsigned seed = 1; seed <= seeds; ++seed)
        {
            LevelEngine engine;
            const RunResult late = PlayRun(engine, MakeLevelForRun(script),
                                           LateEvents(events, seed, kMostLate), 0);
            PrintRun(std::string(script) + ", keys up to " + std::to_string(kMostLate) +
                         " frame late, seed " + std::to_string(seed),
                     late);
        }
    }
}

// A run plays the same however long its level stood frozen before the first key: the real game
// starts a run some frames later than a replay does (its driver first waits to see the HUD), and
// nothing may count those frames (a moving platform once built up speed in them). W1_L3, with its
// moving platforms, wall crawler and swarms, played with every key nine frames later, wins nine
// frames later.
TEST(LevelRuns, ARunPlaysTheSameHoweverLongItsLevelWaited)
{
    constexpr int kLater = 9;
    const std::vector<KeyScriptEvent> events = ReadRunEvents("W1_L3_Win.keys");
    ASSERT_FALSE(events.empty());
    RunResult run;
    RunResult later;
    {
        LevelEngine engine;
        run = PlayRun(engine, MakeLevelForRun("W1_L3_Win.keys"), events, 0);
    }
    {
        LevelEngine engine;
        later = PlayRun(engine, MakeLevelForRun("W1_L3_Win.keys"), LateEvents(events, 0, kLater), 0);
    }
    EXPECT_EQ(run.outcome, "VictoryGameState") << run.where;
    EXPECT_EQ(later.outcome, run.outcome) << later.where;
    EXPECT_EQ(later.frame, run.frame + kLater);
    EXPECT_EQ(later.furthestColumn, run.furthestColumn);
}

// Each winning run's plan, played, wins its level and presses exactly the committed key script:
// the plan is the run's source, and a change that moves the player shows up here as the first
// line where plan and script part.
class LevelRunPlans : public ::testing::TestWithParam<const char*>
{
};

TEST_P(LevelRunPlans, ThePlanWritesItsRecordedKeyScript)
{
    const std::string run = GetParam();
    std::vector<PlanCommand> plan;
    std::string error;
    ASSERT_TRUE(ReadPlan(RunFile(run + ".plan"), plan, &error)) << error;
    std::vector<KeyScriptLine> recorded;
    ASSERT_TRUE(ReadKeyScript(RunFile(run + ".keys"), recorded, &error)) << error;

    LevelEngine engine;
    const RunResult played = PlayRun(engine, MakeLevelForRun(run), {}, PlanKeyDelay(run), &plan);
    EXPECT_EQ(played.outcome, "VictoryGameState") << played.where;
    EXPECT_FALSE(played.timeStopped) << "an enemy caught the player";
    std::size_t differs = 0;
    while (differs < played.pressed.size() && differs < recorded.size() &&
           KeyScriptText({played.pressed[differs]}) == KeyScriptText({recorded[differs]}))
        ++differs;
    EXPECT_EQ(KeyScriptText(played.pressed), KeyScriptText(recorded))
        << "first difference at the script's line "
        << (differs < recorded.size() ? recorded[differs].lineNumber : -1) << ", the plan's line "
        << (differs < played.pressed.size() ? played.pressed[differs].lineNumber : -1);
}

INSTANTIATE_TEST_SUITE_P(WinningRuns, LevelRunPlans, ::testing::Values("W1_L1_Win", "W1_L2_Win", "W1_L3_Win"),
                         [](const ::testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });

// A plan that cannot be read is refused with its file and line, before anything is played.
TEST(LevelRuns, AMalformedPlanIsRefusedWithItsLine)
{
    const std::string path = ::testing::TempDir() + "orbrisk_bad.plan";
    const struct
    {
        const char* text;
        const char* message;
    } kCases[] = {
        {"down d\nfly 3\n", ":2: unknown command 'fly'"},
        {"# a comment\ntap F13\n", ":2: unknown key 'F13'"},
        {"up Hyper_L\n", ":1: unknown key 'Hyper_L'"},
        {"tap\n", ":1: expected 'tap <key>'"},
        {"down d up d\n", ":1: expected 'down <key>'"},
        {"cell>= forty\n", ":1: expected 'cell>= <number>'"},
        {"x>=\n", ":1: expected 'x>= <number>'"},
        {"wait 2.5\n", ":1: expected 'wait <frames>'"},
        {"wait -3\n", ":1: expected 'wait <frames>'"},
        {"landed 4\n", ":1: 'landed' takes nothing after it"},
    };
    for (const auto& bad : kCases)
    {
        SCOPED_TRACE(bad.text);
        std::ofstream(path) << bad.text;
        std::vector<PlanCommand> plan;
        std::string error;
        EXPECT_FALSE(ReadPlan(path, plan, &error));
        EXPECT_EQ(error, path + bad.message);
    }
    std::vector<PlanCommand> plan;
    std::string error;
    EXPECT_FALSE(ReadPlan(path + ".missing", plan, &error));
    EXPECT_EQ(error, "cannot read '" + path + ".missing'");

    std::ofstream(path) << "down d   # run\n\ncell>= 41.5\ntap space\nlanded\nwait 12\nup d\n";
    ASSERT_TRUE(ReadPlan(path, plan, &error)) << error;
    ASSERT_EQ(plan.size(), 6u);
    EXPECT_EQ(plan[1].kind, PlanCommand::Kind::CellAtLeast);
    EXPECT_EQ(plan[1].value, 41.5f);
    EXPECT_EQ(plan[1].lineNumber, 3);
    EXPECT_EQ(plan[2].action, KeyScriptLine::Action::Tap);
    EXPECT_EQ(plan[2].key, "space");
    EXPECT_EQ(plan[3].kind, PlanCommand::Kind::Landed);
    EXPECT_EQ(plan[4].value, 12.0f);
}

// Writes a key script from a plan on the plan's level; runs only when ORBRISK_RUN_PLAN and
// ORBRISK_RUN_WRITE are set (see the header).
TEST(LevelRuns, WriteAKeyScriptFromAPlan)
{
    const char* planPath = std::getenv("ORBRISK_RUN_PLAN");
    const char* output = std::getenv("ORBRISK_RUN_WRITE");
    if (planPath == nullptr || output == nullptr)
        GTEST_SKIP() << "an authoring aid: set ORBRISK_RUN_PLAN and ORBRISK_RUN_WRITE";
    std::vector<PlanCommand> plan;
    std::string error;
    ASSERT_TRUE(ReadPlan(planPath, plan, &error)) << error;
    GameState* level = MakeLevelForRun(planPath);
    ASSERT_NE(level, nullptr) << "no level for '" << planPath
                              << "': its name starts with the level's (W1_L2_...)";
    LevelEngine engine;
    const RunResult played = PlayRun(engine, level, {}, PlanKeyDelay(planPath), &plan);
    std::ofstream keys(output);
    keys << KeyScriptText(played.pressed);
    EXPECT_TRUE(keys.good()) << "cannot write '" << output << "'";
    PrintRun(planPath, played);
    std::printf("the plan ended at %s\n", played.where.c_str());
    if (played.planLine != 0)
        std::printf("the plan still waited at line %d\n", played.planLine);
    EXPECT_FALSE(played.timeStopped) << "an enemy caught the player";
    EXPECT_EQ(played.outcome, "VictoryGameState");
}
