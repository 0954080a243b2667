// The later levels (W1_L4, W2_L1 to W2_L3), which nothing in the game starts yet: a 60-second
// level with the recording symbol in the corner and a second countdown that the score is taken
// from. No billboard, no death boxes; the level music rides on the player. Touching the
// "VictoryBox" shows the victory overlay at once, with the score of the second countdown.
#pragma once

#include <memory>

#include "Engine/States/GameState.h"
#include "GameStates/Levels/LevelBaseData.h"
#include "GameStates/Levels/Statistics.h"
#include "Graphics/Hud/RecordingIndicator.h"

class RecordedLevelGameState : public GameState, public NamedLevelState
{
public:
    class RecordedLevelData : public LevelBaseData
    {
    public:
        static constexpr unsigned kTimeLimit = 60;        // seconds
        static constexpr unsigned kSecondCountdown = 60;  // seconds
        RecordedLevelData() : LevelBaseData(kTimeLimit), m_secondTimer(kSecondCountdown) {}

        std::unique_ptr<RecordingIndicator>& GetIndicator() { return m_indicator; }
        LevelTimer& GetSecondTimer() { return m_secondTimer; }

    private:
        std::unique_ptr<RecordingIndicator> m_indicator;
        LevelTimer m_secondTimer;
    };

    void OnLoad() override;
    void OnUpdate(float* dt) override;
    void OnUpdateAlways(float* dt) override;
    void DrawUI() override {}
    void OnUnload() override;

    bool IsVictoryHandled() const { return m_victoryHandled; }

protected:
    // Takes ownership of data. victoryHook: the victory is the state's OnVictory (W1_L4); else
    // the always hook performs it and OnVictory does nothing.
    RecordedLevelGameState(RecordedLevelData* data, bool victoryHook);
    virtual GameState* NewNextLevel() const = 0;
    // Shows the victory overlay with the second countdown's score, once.
    void Win();
    bool HasVictoryHook() const { return m_victoryHook; }

private:
    RecordedLevelData* m_levelData;
    bool m_victoryHook;
    bool m_victoryHandled = false;
    Statistics m_statistics;
};

#define RECORDED_LEVEL_CLASS(T)                                                    \
    class T##GameState : public RecordedLevelGameState                                   \
    {                                                                                    \
        LEVEL_STATE_TYPE(T##GameState)                                                   \
    public:                                                                              \
        class T##Data : public RecordedLevelData                                         \
        {                                                                                \
        };                                                                               \
        T##GameState();                                                                  \
        GameState* NewInstance() override;                                               \
        void OnVictory() override;                                                       \
                                                                                         \
    protected:                                                                           \
        GameState* NewNextLevel() const override;                                        \
    };
