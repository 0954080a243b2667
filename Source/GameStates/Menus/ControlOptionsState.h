// A picture of the controls: the pad's when a pad is connected, the keyboard's otherwise.
// Escape, pad B or "Back" return to the options screen.
#pragma once

#include <memory>

#include "Engine/States/GameState.h"
#include "GameStates/UI/PadPictures.h"
#include "GameStates/UI/UI_Window.h"

class GameObject;

class ControlOptionsState : public GameState
{
public:
    GAME_STATE_NAME(ControlOptionsState)
    explicit ControlOptionsState(bool openedFromMenu);
    ~ControlOptionsState() override;

    void OnLoad() override;
    void OnInitialize() override;
    void OnShutdown() override;
    void OnUnload() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

    GameObject* GetPicture() const { return m_picture; }

private:
    GameObject* m_picture = nullptr;
    std::unique_ptr<UI_Window> m_window;
    bool m_openedFromMenu;
    PadPictures m_pad;
};
