// A one-frame screen that shows "Loading.jpg" while the state it carries loads: its update
// requests that state, and the manager loads it at the start of the next frame, with the loading
// picture still the last thing on screen.
#pragma once

#include <memory>

#include "Engine/States/GameState.h"

class GameObject;

class LoadingScreenGameState : public GameState
{
public:
    GAME_STATE_NAME(LoadingScreenGameState)
    // Owns next until it hands it to the manager; a loading screen deleted before its update
    // (the game closing) deletes it.
    explicit LoadingScreenGameState(GameState* next);
    ~LoadingScreenGameState() override;

    void OnLoad() override;
    void OnInitialize() override;
    void OnShutdown() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override {}
    // A new loading screen carrying a fresh instance of the same next state.
    GameState* NewInstance() override;

    GameState* GetNextState() const { return m_next.get(); }

private:
    GameObject* m_picture = nullptr;
    std::unique_ptr<GameState> m_next;
};
