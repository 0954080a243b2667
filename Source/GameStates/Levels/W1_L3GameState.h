// The world-1 level W1_L3: a level state of kind 1 recorded every 1/60 s.
#pragma once

#include "Engine/States/GameState.h"

class W1_L3GameState : public GameState
{
public:
    W1_L3GameState();

    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;
};
