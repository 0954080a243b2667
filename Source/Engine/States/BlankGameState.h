// A menu-kind state with no content of its own: it only has the default camera. The engine
// starts in it until the game's first screen exists.
#pragma once

#include "Engine/States/GameState.h"

class BlankGameState : public GameState
{
public:
    GAME_STATE_NAME(BlankGameState)
    BlankGameState();

    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;
};
