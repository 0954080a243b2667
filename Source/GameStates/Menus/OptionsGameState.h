// The options screen, in two roles. Opened from the main menu it is a pushed screen: full
// screen, audio, controls and back. Opened in a level it is the pause overlay: resume, the
// controls, audio and cheats screens as stacked overlays, full screen, and, after a
// confirmation, the way back to the main menu or out of the game.
//
// Keys and pad, from the menu: Escape / B back, A full screen, Y audio, X controls. In a level:
// Escape / Start resume, Y controls, X full screen, D-pad left audio, D-pad right cheats, B the
// return confirmation, Back the quit confirmation; in a confirmation A confirms and B returns.
// (Without a pad the input layer itself answers Escape under a level's overlay by resuming.)
// The arrows move a focus over the buttons (or a confirmation's answers); Enter presses it.
#pragma once

#include <memory>

#include "Engine/States/GameState.h"
#include "GameStates/UI/Confirmation.h"
#include "GameStates/UI/PadPictures.h"
#include "GameStates/UI/UI_Window.h"

class OptionsGameState : public GameState
{
public:
    GAME_STATE_NAME(OptionsGameState)
    static constexpr const char* kPadReturnMessage = "Are you sure you would like to return to the Menu?";
    static constexpr const char* kPadQuitMessage = "Are you sure you would like to return to desktop?";
    static constexpr const char* kReturnMessage = "Are you sure you would like to return to the Main Menu?";
    static constexpr const char* kQuitMessage = "Are you sure you would like to return to the Desktop?";

    explicit OptionsGameState(bool openedFromMenu);
    ~OptionsGameState() override;

    void OnInitialize() override;
    void OnShutdown() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

    bool IsOpenedFromMenu() const { return m_openedFromMenu; }
    bool IsInReturnConfirmMode() const { return m_returnConfirmMode; }
    bool IsInQuitConfirmMode() const { return m_quitConfirmMode; }
    UI_Window* GetWindow() const { return m_window.get(); }
    Confirmation& GetConfirmation() { return m_confirmation; }
    const PadPictures& GetPadPictures() const { return m_pad; }

    // "Return to Menu" confirmed: back to the stacked main menu and the overlay removed.
    static void ReturnToMenu();

private:
    enum class PadConfirm
    {
        Return,
        Quit,
    };

    void BuildMenuLayout(float w, float h);
    void BuildPauseLayout(float w, float h);
    void UpdateFromMenu();
    void UpdateAsPause();
    void OpenPadConfirmation(PadConfirm which);
    // Ends a confirm mode: the Accept and Cancel pictures go and the screen is built again.
    void LeavePadConfirmation();

    bool m_openedFromMenu;
    std::unique_ptr<UI_Window> m_window;
    Confirmation m_confirmation;
    bool m_returnConfirmMode = false;
    bool m_quitConfirmMode = false;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_padColumn = 0.0f;
    PadPictures m_pad;
};
