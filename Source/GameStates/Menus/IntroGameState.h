// The first screen of the game: the publisher's splash with its sound, the team's splash with
// its sound, and a picture recommending a controller, then the main menu.
//
// Timeline (seconds of counted time): the first splash from 0, the team splash from 3, the
// controller picture from 6, the menu at 9. From 2 s on, Enter, Escape, pad B or pad Start skip
// to the menu. A long frame (the first after loading, a slow machine) counts as 0.1 s, so the
// intro always moves on.
#pragma once

#include "Engine/States/GameState.h"

class GameObject;

class IntroGameState : public GameState
{
public:
    GAME_STATE_NAME(IntroGameState)
    // Frames longer than this count as this long.
    static constexpr float kLongestFrame = 0.1f;   // seconds
    static constexpr float kSkipAfter = 2.0f;       // seconds
    static constexpr float kTeamLogoAt = 3.0f;      // seconds
    static constexpr float kControllerAt = 6.0f;    // seconds
    static constexpr float kMenuAt = 9.0f;          // seconds

    IntroGameState();

    void OnInitialize() override;
    void OnShutdown() override;
    void OnUpdate(float* dt) override;
    void DrawUI() override {}
    GameState* NewInstance() override;

    float GetElapsed() const { return m_elapsed; }
    GameObject* GetPicture() const { return m_picture; }
    bool HasRequestedMenu() const { return m_menuRequested; }

private:
    void ShowPicture(const char* texture, const char* sound);
    void RequestMenu();

    float m_elapsed = 0.0f;
    GameObject* m_picture = nullptr;
    bool m_teamLogoShown = false;
    bool m_controllerShown = false;
    bool m_menuRequested = false;
};
