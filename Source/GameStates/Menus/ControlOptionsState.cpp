/*
 * Shows the picture of the controls that matches the input device found at initialization, with a
 * Back button. The button, Escape and pad B all hand m_openedFromMenu to ResumeFunctor, so they
 * return the same way. Bloom is off while the state is loaded, and OnUnload then sets it by the
 * kind of state the manager reports.
 */
#include "GameStates/Menus/ControlOptionsState.h"

#include "Engine/Engine.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/ScreenFunctors.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/ScreenObjects.h"
#include "GameStates/UI/UI_C_ClassButton.h"
#include "Graphics/CreatePicture.h"
#include "Graphics/GraphicsSystem.h"

ControlOptionsState::ControlOptionsState(bool openedFromMenu)
    : GameState(kStateMenu, new GameStateBaseData(true)), m_openedFromMenu(openedFromMenu)
{
}

ControlOptionsState::~ControlOptionsState() = default;

void ControlOptionsState::OnLoad() { GetEngine()->GetGraphicsSystem().SetBloomEnabled(false); }

void ControlOptionsState::OnInitialize()
{
    const glm::vec2 size = screen::WindowSize();
    m_window = std::make_unique<UI_Window>(glm::vec2(-1.0f, -1.0f), size, 0.0f, "ControlOptionsWindow",
                                           UI_Window::kScreenFlags);
    m_window->AddComponent("BackButton", new UI_C_ClassButton<screen::ResumeFunctor>(
                                             {size.x * 0.125f * 6.0f - 100.0f, size.y / 7.0f * 6.0f - 25.0f},
                                             screen::ResumeFunctor{m_openedFromMenu}, "Back", screen::kButtonSize,
                                             screen::kBodyFont, screen::kVisibleGrey));
    // Asked once and used for both the picture and the B symbol, so the two agree. A pad plugged
    // in later changes neither until the screen is initialized again.
    const bool pad = screen::PadConnected();
    RetireScreenObject(GetData()->GetObjectManager(), m_picture);
    m_picture = CreatePicture(this, pad ? "ControllerControls.jpg" : "KeyboardControls.jpg",
                              Transformation({0.0f, 0.0f}, 0.0f, size), true);
    m_pad.HideAll();
    if (pad)
        m_pad.Show("B_Button", "XboxOne_B.png", {screen::PadColumn(275.0f) + 890.0f / size.x, -1465.0f / size.x},
                   screen::kPadPictureScale);
    if (!m_openedFromMenu)
        ClearCamera();
}

void ControlOptionsState::OnShutdown()
{
    m_pad.HideAll();
    RetireScreenObject(GetData()->GetObjectManager(), m_picture);
}

void ControlOptionsState::OnUnload()
{
    GameStateManager* const states = GetEngine()->GetGameStateManager();
    // Bloom stays off over a menu-kind state, and also without a manager, which is treated as one;
    // over a level it comes back on.
    const bool overScreen = states == nullptr || states->GetGameStateKind() == kStateMenu;
    GetEngine()->GetGraphicsSystem().SetBloomEnabled(!overScreen);
}

void ControlOptionsState::OnUpdate(float* /*dt*/)
{
    screen::NavigateWithKeys(m_window.get());
    if (screen::PadTriggered(screen::kPadB) || screen::KeyTriggered(screen::kKeyEscape))
    {
        // The same functor as the Back button's, built on the spot; the back sound is requested
        // after it has run.
        screen::ResumeFunctor{m_openedFromMenu}();
        screen::PlaySound(screen::kBackSound);
    }
    screen::StorePadState();
}

void ControlOptionsState::DrawUI()
{
    if (m_window)
        m_window->Draw();
}

// The flag is passed on, so the new instance leaves the same way as this one.
GameState* ControlOptionsState::NewInstance() { return new ControlOptionsState(m_openedFromMenu); }
