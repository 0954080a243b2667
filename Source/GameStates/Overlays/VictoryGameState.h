// The overlay over a won level: the score (entered into the high-score list at once), and the
// way on: "Next Level" (Enter / pad A) or "Back to Main Menu" (Escape / pad B); after the last
// level a single "Victory!" button (Escape / pad B) to the credits, over a short animation of the
// win screen, after which Enter / A leave for the main menu as well.
//
// The overlay owns the next level it was given: it starts a fresh instance of it and deletes the
// original with itself, whether or not the player went on.
#pragma once

#include <memory>

#include "Engine/States/GameState.h"
#include "GameStates/UI/PadPictures.h"
#include "GameStates/UI/UI_Window.h"

class GameObject;

class VictoryGameState : public GameState
{
public:
    GAME_STATE_NAME(VictoryGameState)
    // The last level's win screen: the first picture shows this long, each next one this long.
    static constexpr float kFirstFrameTime = 1.0f;  // seconds
    static constexpr float kFrameTime = 0.2f;       // seconds
    static constexpr int kLastFrame = 5;

    // nextLevel: the state whose fresh instance "Next Level" starts (owned; may be null);
    // score: shown and recorded; lastLevel: the won level was the game's last.
    VictoryGameState(GameState* nextLevel, int score, bool lastLevel);
    VictoryGameState();
    ~VictoryGameState() override;

    void OnLoad() override;
    void OnInitialize() override;
    void OnShutdown() override;
    void OnUnload() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override;
    GameState* NewInstance() override;

    int GetScore() const { return m_score; }
    bool IsLastLevel() const { return m_lastLevel; }
    GameState* GetNextLevel() const { return m_nextLevel.get(); }
    UI_Window* GetWindow() const { return m_window.get(); }
    GameObject* GetPicture() const { return m_picture; }
    const PadPictures& GetPadPictures() const { return m_pad; }
    bool HasLeft() const { return m_left; }

    // The button actions. Leave runs the first way out asked for and ignores any later one.
    void Advance();
    void Leave(void (*how)());
    static void BackToMenu();
    static void ToCredits();

private:
    void UpdateAnimation(float dt);

    std::unique_ptr<UI_Window> m_window;
    GameObject* m_picture = nullptr;
    std::unique_ptr<GameState> m_nextLevel;
    int m_score = 0;
    float m_elapsed = 0.0f;
    bool m_animationStarted = false;
    int m_frameNumber = 3;
    bool m_lastLevel = false;
    bool m_bloomOnLeave = false;
    bool m_advanceRequested = false;
    bool m_recorded = false;
    // One way out: the requests of one update must not both run (credits and the menu).
    bool m_left = false;
    PadPictures m_pad;
};
