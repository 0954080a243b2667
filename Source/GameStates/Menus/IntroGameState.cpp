/*
 * Plays the splash sequence from one clock, m_elapsed, which OnUpdate advances by capped frame
 * times. Each threshold swaps the single picture object through ShowPicture, and a flag makes each
 * swap happen once. Both ways out, a skip press and the end of the timeline, go through
 * RequestMenu, which hands over to the menu a single time.
 */
#include "GameStates/Menus/IntroGameState.h"

#include <algorithm>

#include "Audio/StaticSoundComponent.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/MenuGameState.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/ScreenObjects.h"
#include "Graphics/CreatePicture.h"

IntroGameState::IntroGameState() : GameState(kStateMenu, new GameStateBaseData(true)) {}

void IntroGameState::OnInitialize() { ShowPicture("TamberlindLogo.png", "SFX/Misc/splashscreen_tamberlind"); }

void IntroGameState::ShowPicture(const char* texture, const char* sound)
{
    // The old splash goes with its sound, so that neither can come back.
    RetireScreenObject(GetData()->GetObjectManager(), m_picture);
    m_picture = CreatePicture(this, texture, Transformation({0.0f, 0.0f}, 0.0f, screen::WindowSize()), false);
    if (sound != nullptr)
        m_picture->AddComponent(new StaticSoundComponent(sound, true, EventableSounds::NoEvent), "Default");
}

void IntroGameState::OnShutdown()
{
    RetireScreenObject(GetData()->GetObjectManager(), m_picture);
}

void IntroGameState::RequestMenu()
{
    // A skip press on a frame where the clock is already past the end calls this twice; the flag
    // stops a second menu from being created.
    if (m_menuRequested)
        return;
    m_menuRequested = true;
    ::SetGameState(new MenuGameState());
}

void IntroGameState::OnUpdate(float* dt)
{
    // A loading frame of 2 s adds just 0.1, so it cannot jump over a splash.
    const float counted = std::min(*dt, kLongestFrame);
    if (m_elapsed > kSkipAfter && (screen::KeyTriggered(screen::kKeyEnter) || screen::KeyTriggered(screen::kKeyEscape) ||
                                   screen::PadTriggered(screen::kPadB) || screen::PadTriggered(screen::kPadStart)))
        RequestMenu();
    if (!m_teamLogoShown && m_elapsed > kTeamLogoAt)
    {
        ShowPicture("TeamLogo.jpg", "SFX/Misc/splashscreen_varrowen");
        m_teamLogoShown = true;
    }
    if (m_teamLogoShown && !m_controllerShown && m_elapsed > kControllerAt)
    {
        ShowPicture("ControllerRecommended.jpg", nullptr);
        m_controllerShown = true;
    }
    if (m_elapsed > kMenuAt)
        RequestMenu();
    // Added after the checks, so the first update still sees 0.
    m_elapsed += counted;
    screen::StorePadState();
}

GameState* IntroGameState::NewInstance() { return new IntroGameState(); }
