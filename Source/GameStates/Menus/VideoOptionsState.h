// The video settings screen: for now a window with its "Back" button (and the pad's B picture when
// opened from the menu with a pad connected). Escape, pad B or "Back" return to the options screen:
// a pop of the state when opened from the menu, one overlay back in a level.
#pragma once

#include <memory>

#include "Engine/States/GameState.h"
#include "GameStates/UI/PadPictures.h"
#include "GameStates/UI/UI_Window.h"

class VideoOptionsState : public GameState
{
public:
    GAME_STATE_NAME(VideoOptionsState)
    explicit VideoOptionsState(bool openedFromMenu);
    ~VideoOptionsState() override;

    void OnInitialize() override;
    void OnShutdown() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override {}  // the window is drawn in the update
    GameState* NewInstance() override;

    bool IsOpenedFromMenu() const { return m_openedFromMenu; }
    UI_Window* GetWindow() const { return m_window.get(); }
    const PadPictures& GetPadPictures() const { return m_pad; }

private:
    // Kept from shutdown to the next initialise or the destruction: a button's press can end the
    // screen while its window is being drawn.
    std::unique_ptr<UI_Window> m_window;
    bool m_openedFromMenu;
    PadPictures m_pad;
};
