// The main menu: the background picture with its five drawn entries, invisible buttons over
// them, the animated logo, Mirrel, pad-button pictures, a confirmation before quitting,
// recurring sparks and the menu music.
//
// The menu is shut down whenever a screen is pushed over it and initialised again when that
// screen pops; initialising first releases everything a previous initialise built (pictures,
// window, music player, the spark chain), so nothing of the menu is ever doubled.
//
// Keys and pad: Enter / A the level select, Y the high scores, Start the options, Back the
// credits, Escape / B the quit confirmation; in it Enter / A / 'Y' quit and Escape / B / 'N'
// return. The confirmation's "No" button returns as well. The arrows move a focus over the
// entries (or the confirmation's answers), and Enter then presses the focused one.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Engine/States/GameState.h"
#include "GameStates/UI/Confirmation.h"
#include "GameStates/UI/PadPictures.h"
#include "GameStates/UI/UI_Window.h"

class DynamicSoundComponent;
class GameObject;

class MenuGameState : public GameState
{
public:
    GAME_STATE_NAME(MenuGameState)
    static constexpr const char* kQuitMessage = "Are you sure you would like to return to the Desktop?";
    // Seconds each logo frame shows; the logo has ten frames.
    static constexpr float kLogoFrameTime = 0.2f;
    static constexpr int kLogoFrames = 10;
    // A spark lives this long (its emission and its longest particle) before it is destroyed.
    static constexpr float kSparkLife = 1.7f;  // seconds

    MenuGameState();
    ~MenuGameState() override;

    void OnLoad() override;
    void OnInitialize() override;
    void OnShutdown() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

    // Spawns one or two sparks and schedules the next spawn.
    void SpawnSparks();
    // Shuts the music player down, which stops the menu music.
    void StopMusic();

    // For tests and for the screens that look at the menu.
    bool IsInConfirmMode() const { return m_confirmMode; }
    const Confirmation& GetConfirmation() const { return m_confirmation; }
    Confirmation& GetConfirmation() { return m_confirmation; }
    UI_Window* GetWindow() const { return m_window.get(); }
    int GetLogoFrame() const { return m_logoFrame; }
    std::size_t GetLiveSparkCount() const { return m_sparks.size(); }
    const PadPictures& GetPadPictures() const { return m_pad; }
    DynamicSoundComponent* GetMusicPlayer() const { return m_music.get(); }

private:
    struct Spark
    {
        GameObject* object;
        float age;
    };

    // The pictures, sparks and confirmation, released (shutdown); and with them the window and
    // the music player (before a new build).
    void ReleasePictures();
    void Release();
    void OpenQuitConfirmation();
    void LeaveConfirmMode();
    void UpdateLogo(float dt);
    void UpdateSparks(float dt);
    void RetireObject(GameObject*& object);

    std::unique_ptr<DynamicSoundComponent> m_music;
    Confirmation m_confirmation;
    std::unique_ptr<UI_Window> m_window;
    GameObject* m_background = nullptr;
    GameObject* m_logo = nullptr;
    GameObject* m_mirrel = nullptr;
    PadPictures m_pad;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_padColumn = 0.0f;
    bool m_confirmMode = false;
    float m_logoTimer = 0.0f;
    int m_logoFrame = 1;
    std::vector<Spark> m_sparks;
    // Each initialise starts a new spark chain; a scheduled spawn of an older chain ends it.
    unsigned m_sparkChain = 0;
};

// The request of the menu buttons that lead away from the menu music: the push, then the
// menu's music player shut down.
void PushGameStateAndStopMusic(GameState* state);
