// The three early levels that stay beside the world-1 family; nothing in the game starts them.
//
// LevelOne: the tutorial, with help windows that appear where the player stands (TutorialZones)
// and, once per run, a game over when its minute runs out; won at its "VictoryBox", leading to
// W1_L1. LevelTwo: builds its own three-layer backdrop and is won by standing on the ledge at
// x 2016 to 2144, y 864 to 928; its two-minute countdown ends in a game over without retry.
// LevelThree: a bare level with its backdrop. Each has a 60-second level timer.
#pragma once

#include <memory>

#include "Engine/States/GameState.h"
#include "GameStates/Levels/LevelBaseData.h"
#include "GameStates/Levels/Statistics.h"
#include "Graphics/Hud/RecordingIndicator.h"

class LevelOneGameState : public GameState, public NamedLevelState
{
    LEVEL_STATE_TYPE(LevelOneGameState)
public:
    class LevelOneData : public LevelBaseData
    {
    public:
        LevelOneData() : LevelBaseData(60) {}
        std::unique_ptr<RecordingIndicator> indicator;
    };

    LevelOneGameState();
    // Forgets that the time stop was seen, so zone 3 waits for zone 2 again.
    ~LevelOneGameState() override;

    void OnLoad() override;
    void OnInitialize() override;
    void OnUpdate(float* dt) override;
    void OnUpdateAlways(float* dt) override;
    void DrawUI() override {}
    void OnUnload() override;
    GameState* NewInstance() override { return new LevelOneGameState(); }

    // The zone whose help showed in the last frame (0 for none).
    int GetActiveZone() const { return m_activeZone; }
    // Whether the run's one tutorial game over was shown.
    static bool IsTimeUpShown();
    static void ResetTimeUpShown();

private:
    LevelOneData* m_levelData;
    Statistics m_statistics;
    bool m_victoryHandled = false;
    int m_activeZone = 0;
};

class LevelTwoGameState : public GameState, public NamedLevelState
{
    LEVEL_STATE_TYPE(LevelTwoGameState)
public:
    class LevelTwoData : public LevelBaseData
    {
    public:
        static constexpr unsigned kSecondCountdown = 120;  // seconds
        LevelTwoData() : LevelBaseData(60), secondTimer(kSecondCountdown) {}
        std::unique_ptr<RecordingIndicator> indicator;
        LevelTimer secondTimer;
    };

    LevelTwoGameState();
    void OnLoad() override;
    void OnUpdate(float* dt) override;
    void OnUpdateAlways(float* dt) override;
    void DrawUI() override {}
    void OnUnload() override;
    GameState* NewInstance() override { return new LevelTwoGameState(); }

    bool IsWon() const { return m_won; }
    bool IsLost() const { return m_lost; }

private:
    LevelTwoData* m_levelData;
    // Each end is asked for once: the winning spot and the time-up test hold for many frames.
    bool m_won = false;
    bool m_lost = false;
};

class LevelThreeGameState : public GameState, public NamedLevelState
{
    LEVEL_STATE_TYPE(LevelThreeGameState)
public:
    class LevelThreeData : public LevelBaseData
    {
    public:
        LevelThreeData() : LevelBaseData(60) {}
    };

    LevelThreeGameState();
    void OnLoad() override;
    void OnUpdate(float* /*dt*/) override {}
    void OnUpdateAlways(float* dt) override;
    void DrawUI() override {}
    void OnUnload() override;
    GameState* NewInstance() override { return new LevelThreeGameState(); }

private:
    LevelThreeData* m_levelData;
};
