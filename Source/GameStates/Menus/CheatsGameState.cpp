/*
 * Shows a full-window picture and a Back button, with bloom and the vignette off while the state
 * is loaded. OnLoad and OnUnload form one pair around the effects, OnInitialize and OnShutdown a
 * second around the picture and the pad symbol. The button, Escape and pad B all leave through
 * PopOverlayFunctor.
 */
#include "GameStates/Menus/CheatsGameState.h"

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

CheatsGameState::CheatsGameState() : GameState(kStateMenu, new GameStateBaseData(true)) {}

CheatsGameState::~CheatsGameState() = default;

void CheatsGameState::OnLoad()
{
    GraphicsSystem& graphics = GetEngine()->GetGraphicsSystem();
    graphics.SetBloomEnabled(false);
    graphics.SetEffectEnabled(GraphicsSystem::kEffectVignette, false, GraphicsSystem::kAllLayers);
}

void CheatsGameState::OnInitialize()
{
    const glm::vec2 size = screen::WindowSize();
    m_window = std::make_unique<UI_Window>(glm::vec2(-1.0f, -1.0f), size, 0.0f, "CheatsWindow",
                                           UI_Window::kScreenFlags);
    m_pad.HideAll();
    if (screen::PadConnected())
        m_pad.Show("B_Button", "XboxOne_B.png", {screen::PadColumn(275.0f) + 890.0f / size.x, -1325.0f / size.x},
                   screen::kPadPictureScale);
    // At 1920 by 1080 the button is placed at x = 1440 - 100 = 1340 and y = 810 + 50 = 860.
    m_window->AddComponent("BackButton", new UI_C_ClassButton<screen::PopOverlayFunctor>(
                                             {size.x * 0.25f * 3.0f - 100.0f, size.y * 0.25f * 3.0f + 50.0f},
                                             screen::PopOverlayFunctor{}, "Back", screen::kButtonSize,
                                             screen::kBodyFont, screen::kVisibleGrey));
    // An earlier picture is retired before the new one is made, so that initializing again does
    // not leave two in the object manager.
    RetireScreenObject(GetData()->GetObjectManager(), m_picture);
    m_picture = CreatePicture(this, "Cheats.jpg", Transformation({0.0f, 0.0f}, 0.0f, size), true);
}

void CheatsGameState::OnShutdown()
{
    m_pad.HideAll();
    RetireScreenObject(GetData()->GetObjectManager(), m_picture);
}

void CheatsGameState::OnUnload()
{
    // Both effects are switched on outright; their values from before OnLoad are not remembered.
    GraphicsSystem& graphics = GetEngine()->GetGraphicsSystem();
    graphics.SetBloomEnabled(true);
    graphics.SetEffectEnabled(GraphicsSystem::kEffectVignette, true, GraphicsSystem::kAllLayers);
}

void CheatsGameState::OnUpdate(float* /*dt*/)
{
    screen::NavigateWithKeys(m_window.get());
    if (screen::PadTriggered(screen::kPadB) || screen::KeyTriggered(screen::kKeyEscape))
        screen::PopOverlayFunctor{}();
    screen::StorePadState();
}

void CheatsGameState::DrawUI()
{
    // The pointer is null until OnInitialize has built the window.
    if (m_window)
        m_window->Draw();
}

GameState* CheatsGameState::NewInstance() { return new CheatsGameState(); }
