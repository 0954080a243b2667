// A timed pause overlay: shown over a level it switches bloom off and removes itself after
// three seconds. (The pause players use is the options screen's pause overlay.)
#pragma once

#include "Engine/States/GameState.h"

class PauseGameState : public GameState
{
public:
    GAME_STATE_NAME(PauseGameState)
    static constexpr float kDuration = 3.0f;  // seconds

    PauseGameState();

    void OnInitialize() override;
    void OnShutdown() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override {}
    GameState* NewInstance() override;

private:
    bool m_savedBloom = false;
    float m_elapsed = 0.0f;
    bool m_leaving = false;
};
