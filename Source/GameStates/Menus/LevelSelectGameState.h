// The screen from which the player starts one of the three levels of world 1. It pops back to
// the main menu, or replaces itself, through a loading screen, with the chosen level, so that
// the menu stays stacked under the level.
//
// Keys and pad: Enter / '1' / A level 1, '2' / Y level 2, '3' / X level 3, Escape / B back.
#pragma once

#include <memory>

#include "Engine/States/GameState.h"
#include "GameStates/UI/PadPictures.h"
#include "GameStates/UI/UI_Window.h"

class LevelSelectGameState : public GameState
{
public:
    GAME_STATE_NAME(LevelSelectGameState)
    LevelSelectGameState();
    ~LevelSelectGameState() override;

    void OnLoad() override;
    void OnInitialize() override;
    void OnShutdown() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

    UI_Window* GetWindow() const { return m_window.get(); }
    const PadPictures& GetPadPictures() const { return m_pad; }

private:
    std::unique_ptr<UI_Window> m_window;
    PadPictures m_pad;
};
