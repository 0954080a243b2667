// The credits: eight full-screen slides and the team picture scroll up with the credits music,
// then the column shakes with a growing swing under the tape-rewind effect and the screen pops
// back to the main menu. Enter, Escape, pad B or pad Start leave at any time.
//
// The scroll is counted per frame (4.5 pixels a frame), as the slides were timed to the music at
// 60 frames per second.
#pragma once

#include <array>

#include "Engine/States/GameState.h"

class GameObject;

class CreditsGameState : public GameState
{
public:
    GAME_STATE_NAME(CreditsGameState)
    static constexpr int kSlideCount = 8;
    static constexpr float kStartSpeed = 4.5f;  // pixels per frame
    static constexpr float kPause = 1.0f;       // seconds before the scroll and before the shaking
    static constexpr float kShakeGrowth = -1.05f;

    CreditsGameState();

    void OnLoad() override;
    void OnInitialize() override;
    void OnShutdown() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override {}
    GameState* NewInstance() override;

    bool HasTurnedAround() const { return m_turnedAround; }
    bool HasLeft() const { return m_left; }
    GameObject* GetTeamLogo() const { return m_teamLogo; }
    float GetScrollOffset() const { return m_scrollOffset; }
    float GetSpeed() const { return m_speed; }

private:
    void MoveAll(float dy);
    void Leave();

    float m_timer = 0.0f;
    std::array<GameObject*, kSlideCount> m_slides{};
    GameObject* m_teamLogo = nullptr;
    float m_scrollOffset = 0.0f;
    bool m_turnedAround = false;
    float m_speed = kStartSpeed;
    int m_endLimit = 0;
    // The pop is asked for once: a skip key in the frame the flourish ends must not pop twice.
    bool m_left = false;
};
