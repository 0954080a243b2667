// The world-1 level W1_L2, which teaches the dash. Its victory leads to
// W1_L3.
#pragma once

#include "GameStates/Levels/LevelGameState.h"

class W1_L2GameState : public LevelGameState
{
    LEVEL_STATE_TYPE(W1_L2GameState)
public:
    class W1_L2Data : public LevelBaseData
    {
    public:
        static constexpr unsigned kTimeLimit = 300;  // seconds
        W1_L2Data() : LevelBaseData(kTimeLimit) {}
    };

    W1_L2GameState();

    GameState* NewInstance() override;

protected:
    GameState* NewNextLevel() const override;
};
