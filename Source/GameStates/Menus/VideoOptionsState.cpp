/*
 * Builds a one-button window at initialise, then handles focus keys, drawing and leaving in the
 * update. The button, Escape and pad B go through the same ResumeFunctor, where m_openedFromMenu
 * chooses between popping the state and unpausing one overlay. NewInstance passes that flag on, so
 * a copy leaves the same way.
 */
#include "GameStates/Menus/VideoOptionsState.h"

#include "Engine/States/GameStateBaseData.h"
#include "GameStates/Menus/ScreenFunctors.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/UI_C_ClassButton.h"

VideoOptionsState::VideoOptionsState(bool openedFromMenu)
    : GameState(kStateMenu, new GameStateBaseData(true)), m_openedFromMenu(openedFromMenu)
{
}

VideoOptionsState::~VideoOptionsState() = default;

void VideoOptionsState::OnInitialize()
{
    const glm::vec2 size = screen::WindowSize();
    // Opaque over the menu; half see-through over a paused level, which stays visible below.
    m_window = std::make_unique<UI_Window>(glm::vec2(-1.0f, -1.0f), size, m_openedFromMenu ? 1.0f : 0.5f,
                                           "VideoOptionsWindow", UI_Window::kScreenFlags);
    // In a 1920 by 1080 window this puts the button at x = 240 * 6 - 100 = 1340 and y = 1080 / 7 *
    // 6 - 25, about 901.
    m_window->AddComponent("BackButton", new UI_C_ClassButton<screen::ResumeFunctor>(
                                             {size.x * 0.125f * 6.0f - 100.0f, size.y / 7.0f * 6.0f - 25.0f},
                                             screen::ResumeFunctor{m_openedFromMenu}, "Back", screen::kButtonSize,
                                             screen::kBodyFont, screen::kVisibleGrey));
    // A picture from an earlier initialise must not stay when no pad is connected now.
    m_pad.HideAll();
    if (m_openedFromMenu && screen::PadConnected())
        m_pad.Show("B_Button", "XboxOne_B.png", {screen::PadColumn(275.0f) + 890.0f / size.x, -1525.0f / size.x},
                   screen::kPadPictureScale);
    if (!m_openedFromMenu)
        ClearCamera();
}

void VideoOptionsState::OnShutdown() { m_pad.HideAll(); }

void VideoOptionsState::OnUpdate(float* /*dt*/)
{
    if (m_window)
    {
        screen::NavigateWithKeys(m_window.get());
        m_window->Draw();
    }
    if (screen::PadTriggered(screen::kPadB) || screen::KeyTriggered(screen::kKeyEscape))
        screen::ResumeFunctor{m_openedFromMenu}();
    // Stored after the test above, because a pad press counts only as a change against the stored
    // state.
    screen::StorePadState();
}

GameState* VideoOptionsState::NewInstance() { return new VideoOptionsState(m_openedFromMenu); }
