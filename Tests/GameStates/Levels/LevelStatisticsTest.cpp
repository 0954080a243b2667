// The level's name from its state's type name, and the statistics report a level writes when it
// unloads.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Core/EventRegistry.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Engine.h"
#include "GameStates/Levels/LevelBaseData.h"
#include "GameStates/Levels/Statistics.h"
#include "GameStates/Levels/W1_L1GameState.h"
#include "GameStates/Levels/W1_L3GameState.h"
#include "GameStates/Levels/W2_L2GameState.h"

// Two cuts are pinned here: a leading "class " is dropped when present, and everything from
// "GameState" to the end goes too, so "class W2_L3GameStateOld" gives "W2_L3". A name without
// "GameState" is kept whole after the first cut.
TEST(LevelBaseData, TheLevelNameIsTheClassNameWithoutGameState)
{
    const struct
    {
        const char* typeName;
        const char* level;
    } cases[] = {
        {"class W1_L1GameState", "W1_L1"},   {"class LevelOneGameState", "LevelOne"},
        {"class Sandbox", "Sandbox"},        {"class W2_L3GameStateOld", "W2_L3"},
        {"W1_L2GameState", "W1_L2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelBaseData::LevelNameFromTypeName(c.typeName), c.level) << c.typeName;
    EXPECT_EQ(W1_L1GameState::StateTypeName(), "class W1_L1GameState");
    EXPECT_EQ(W1_L3GameState().GetStateTypeName(), "class W1_L3GameState");
    EXPECT_EQ(W2_L2GameState::StateTypeName(), "class W2_L2GameState");
}

// Two jumps and one time stop of 1.5 s that was cancelled.
TEST(Statistics, ReportsJumpsAndTheTimeSpentInTimeStops)
{
    auto engine = std::make_unique<Engine>();
    SetEngine(engine.get());
    // Empties the queues before there is a listener, so that no event left over from earlier can
    // reach the counts below.
    DispatchAllEvents();
    {
        // The inner scope destroys the statistics while the engine is still installed.
        Statistics statistics;
        statistics.Start();
        engine->GetTotalTime() = 10.0f;
        // MoveRight is sent among the others to show that it leaves no mark on the report.
        for (ActionSignal signal : {ActionSignal::Jump, ActionSignal::MoveRight, ActionSignal::TimeStop})
            EventSystem<ActionSignal>::Send(signal);
        // Dispatched while the time still reads 10, so the stop begins there; the cancel is
        // dispatched at 11.5, and 11.5 - 10 gives the 1.5 of the report.
        DispatchAllEvents();
        engine->GetTotalTime() = 11.5f;
        EventSystem<ActionSignal>::Send(ActionSignal::TimeCancel);
        EventSystem<ActionSignal>::Send(ActionSignal::Jump);
        DispatchAllEvents();
        EXPECT_EQ(statistics.Report(),
                  "Jumps: 2\nTime Pause -> Cancel Duration: 1.5\nTime Pause -> Resume Duration: 0\n");

        // A resumed stop counts on the other line; a stopped listener counts nothing more.
        engine->GetTotalTime() = 20.0f;
        EventSystem<ActionSignal>::Send(ActionSignal::TimeStop);
        DispatchAllEvents();
        engine->GetTotalTime() = 20.25f;
        EventSystem<ActionSignal>::Send(ActionSignal::TimeResume);
        DispatchAllEvents();
        statistics.Stop();
        EventSystem<ActionSignal>::Send(ActionSignal::Jump);
        DispatchAllEvents();
        EXPECT_EQ(statistics.GetJumps(), 2u);
        EXPECT_DOUBLE_EQ(statistics.GetResumeDuration(), 0.25);
    }
    EXPECT_EQ(EventSystem<ActionSignal>::GetListenerCount(), 0u);
    // The global pointer still names the engine during its destruction and is cleared after it, so
    // no later test finds a dangling one.
    engine.reset();
    SetEngine(nullptr);
}
