// Music and sound effects on and off, and their volumes. Pushed from the options screen of the
// main menu, or stacked over the pause overlay in a level; each change plays a sample so that
// the player hears it.
//
// Pad: A music on/off, X effects on/off, D-pad left/right music volume, D-pad up/down effect
// volume, B (or Escape) back. Keyboard: Enter music on/off, the arrows as the D-pad.
#pragma once

#include <memory>

#include "Engine/States/GameState.h"
#include "GameStates/UI/PadPictures.h"
#include "GameStates/UI/UI_Window.h"

class AudioOptionsState : public GameState
{
public:
    GAME_STATE_NAME(AudioOptionsState)
    // One D-pad press changes a volume by this much.
    static constexpr float kVolumeStep = 0.1f;

    explicit AudioOptionsState(bool openedFromMenu);
    ~AudioOptionsState() override;

    void OnInitialize() override;
    void OnShutdown() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override {}
    GameState* NewInstance() override;

    bool IsOpenedFromMenu() const { return m_openedFromMenu; }

    // The four changes, as the check boxes, sliders and pad buttons make them.
    static void ToggleMusic();
    static void ToggleEffects();
    static void ChangeMusicVolume(float volume);
    static void ChangeEffectVolume(float volume);

private:
    void DrawSettings();
    void Leave();

    std::unique_ptr<UI_Window> m_window;
    bool m_openedFromMenu;
    PadPictures m_pad;
    float m_width = 0.0f;
    float m_height = 0.0f;
};
