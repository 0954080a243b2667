// The high-score screen: the list of GlobalScores.xml, largest first, over the menu background.
// Escape, pad B or "Back" return to the main menu.
#pragma once

#include "Engine/States/GameState.h"
#include "GameStates/UI/PadPictures.h"
#include "GameStates/UI/UI_Window.h"

class GameObject;

class GlobalScores : public GameState
{
public:
    GAME_STATE_NAME(GlobalScores)
    GlobalScores();

    void OnLoad() override;
    void OnInitialize() override;
    void OnShutdown() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

    const UI_Window& GetWindow() const { return m_window; }

private:
    UI_Window m_window;
    GameObject* m_background = nullptr;
    PadPictures m_pad;
};
