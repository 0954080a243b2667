// The overlay over a lost level: a short picture animation, then "Retry" (Enter / pad A: a
// fresh instance of the level, behind a loading screen) or "Quit to Main Menu" (Escape /
// pad B). The keys act once the animation has run; the buttons at once.
//
// The overlay owns the level it was given to retry and deletes it with itself. Without one (a
// death that left too little recorded history) only the way back to the main menu is offered.
#pragma once

#include <memory>

#include "Engine/States/GameState.h"
#include "GameStates/UI/PadPictures.h"
#include "GameStates/UI/UI_Window.h"

class GameObject;

class GameOverGameState : public GameState
{
public:
    GAME_STATE_NAME(GameOverGameState)
    static constexpr float kFirstFrameTime = 0.5f;  // seconds
    static constexpr float kFrameTime = 0.2f;       // seconds
    static constexpr int kLastFrame = 5;

    // levelToRetry may be null (a death with too little recorded history).
    explicit GameOverGameState(GameState* levelToRetry);
    GameOverGameState();
    ~GameOverGameState() override;

    void OnInitialize() override;
    void OnShutdown() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

    GameState* GetLevelToRetry() const { return m_levelToRetry.get(); }
    UI_Window* GetWindow() const { return m_window.get(); }
    GameObject* GetPicture() const { return m_picture; }
    bool IsAnimationDone() const { return m_frameNumber > kLastFrame; }
    bool HasLeft() const { return m_left; }

    void Retry();
    void QuitToMenu();

private:
    std::unique_ptr<UI_Window> m_window;
    GameObject* m_picture = nullptr;
    std::unique_ptr<GameState> m_levelToRetry;
    float m_elapsed = 0.0f;
    bool m_animationStarted = false;
    int m_frameNumber = 3;
    bool m_left = false;
    PadPictures m_pad;
};
