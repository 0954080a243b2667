/*
 * Shows a text and a close button in a small window and suspends the player's input while the
 * first second runs. The update counts that second, then gives input back and accepts a key or pad
 * button as an answer. Closing only unpauses, so the level below goes on as it was.
 */
#include "GameStates/Overlays/TutorialGameOverGameState.h"

#include <string>

#include "Engine/Engine.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/UI_C_ClassButton.h"
#include "GameStates/UI/UI_C_Text.h"

namespace
{
const char* const kMessage =
    "You have run out of time to complete the level.\nNormally you would have to restart, but we\nwill let you off "
    "free this time.";
constexpr glm::vec4 kCloseBlue{0.0f, 0.0f, 1.0f, 1.0f};

struct CloseFunctor
{
    void operator()() const { GetEngine()->GetGameStateManager()->Unpause(); }
};
}  // namespace

TutorialGameOverGameState::TutorialGameOverGameState() : GameState(kStateMenu, new GameStateBaseData(true)) {}

void TutorialGameOverGameState::OnInitialize()
{
    const glm::vec2 size = screen::WindowSize();
    // Shifted left by 200 and up by 75 from the middle: in a 1920 by 1080 window the corner is at
    // 760, 465.
    m_window = UI_Window({size.x * 0.5f - 200.0f, size.y * 0.5f - 75.0f}, {0.0f, 0.0f}, 1.0f, "Message",
                         UI_Window::kMessageFlags);
    m_window.AddComponent("HelpText", new UI_C_Text({0.0f, 0.0f}, std::string(kMessage), screen::kBodyFont,
                                                     screen::kWhite));
    m_window.AddComponent("CloseButton", new UI_C_ClassButton<CloseFunctor>({150.0f, 85.0f}, CloseFunctor{},
                                                                            "Close", {0.0f, 0.0f},
                                                                            screen::kBodyFont, kCloseBlue));
    GetEngine()->SetInputSuspended(true);
}

void TutorialGameOverGameState::OnUpdate(float* dt)
{
    m_waited += *dt;
    if (m_waited > kKeyDelay)
    {
        // Input has to be given back before the key tests below, which would find nothing while it
        // is suspended. Repeating the call in later updates changes nothing.
        GetEngine()->SetInputSuspended(false);
        using namespace screen;
        // m_left keeps a second key press from unpausing again if another update still arrives.
        if (!m_left && (KeyTriggered(kKeyEnter) || KeyTriggered(kKeyEscape) || PadTriggered(kPadA) ||
                        PadTriggered(kPadB) || PadTriggered(kPadStart)))
        {
            m_left = true;
            GetEngine()->GetGameStateManager()->Unpause();
        }
    }
    // Stored during the delay too, so a pad button held since play is no new press when the delay
    // ends.
    screen::StorePadState();
}

void TutorialGameOverGameState::DrawUI() { m_window.Draw(); }

GameState* TutorialGameOverGameState::NewInstance() { return new TutorialGameOverGameState(); }
