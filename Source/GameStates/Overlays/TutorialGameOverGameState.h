// The message over the tutorial level when its time runs out: a note that the player is let off
// this time, and "Close" (or Enter, Escape, pad A, B or Start after one second) to play on.
#pragma once

#include "Engine/States/GameState.h"
#include "GameStates/UI/UI_Window.h"

class TutorialGameOverGameState : public GameState
{
public:
    GAME_STATE_NAME(TutorialGameOverGameState)
    // Keys are ignored this long, so that a key held in play does not close the message at once.
    static constexpr float kKeyDelay = 1.0f;  // seconds

    TutorialGameOverGameState();

    void OnInitialize() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

    const UI_Window& GetWindow() const { return m_window; }

private:
    UI_Window m_window;
    float m_waited = 0.0f;
    bool m_left = false;
};
