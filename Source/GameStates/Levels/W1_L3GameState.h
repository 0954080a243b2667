// The world-1 level W1_L3, which teaches the ground pound, in the second colour scheme. Its victory leads to
// W1_L1 and, as the game's last level, to the credits.
#pragma once

#include "GameStates/Levels/LevelGameState.h"

class W1_L3GameState : public LevelGameState
{
    LEVEL_STATE_TYPE(W1_L3GameState)
public:
    class W1_L3Data : public LevelBaseData
    {
    public:
        static constexpr unsigned kTimeLimit = 300;  // seconds
        W1_L3Data() : LevelBaseData(kTimeLimit) {}
    };

    W1_L3GameState();

    GameState* NewInstance() override;

protected:
    GameState* NewNextLevel() const override;
};
