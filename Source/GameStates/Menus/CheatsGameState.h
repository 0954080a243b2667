// A picture of the cheat keys, stacked over the pause overlay of a level. Escape, pad B or
// "Back" return to the pause overlay.
#pragma once

#include <memory>

#include "Engine/States/GameState.h"
#include "GameStates/UI/PadPictures.h"
#include "GameStates/UI/UI_Window.h"

class GameObject;

class CheatsGameState : public GameState
{
public:
    GAME_STATE_NAME(CheatsGameState)
    CheatsGameState();
    ~CheatsGameState() override;

    void OnLoad() override;
    void OnInitialize() override;
    void OnShutdown() override;
    void OnUnload() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

private:
    std::unique_ptr<UI_Window> m_window;
    GameObject* m_picture = nullptr;
    PadPictures m_pad;
};
