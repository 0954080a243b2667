// The world-1 level W1_L1, which teaches time stop and rewind. Its victory leads to
// W1_L2.
#pragma once

#include "GameStates/Levels/LevelGameState.h"

class W1_L1GameState : public LevelGameState
{
    LEVEL_STATE_TYPE(W1_L1GameState)
public:
    class W1_L1Data : public LevelBaseData
    {
    public:
        static constexpr unsigned kTimeLimit = 300;  // seconds
        W1_L1Data() : LevelBaseData(kTimeLimit) {}
    };

    W1_L1GameState();

    GameState* NewInstance() override;

protected:
    GameState* NewNextLevel() const override;
};
