/*
 * Shows a loading picture and passes the state it carries to the manager on its first update.
 */
#include "GameStates/Menus/LoadingScreenGameState.h"

#include "Engine/Engine.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/ScreenObjects.h"
#include "Graphics/CreatePicture.h"
#include "Graphics/GraphicsSystem.h"

LoadingScreenGameState::LoadingScreenGameState(GameState* next)
    : GameState(kStateMenu, new GameStateBaseData(false)), m_next(next)
{
}

LoadingScreenGameState::~LoadingScreenGameState() = default;

void LoadingScreenGameState::OnLoad() { screen::StopSound(screen::kMenuMusic); }

void LoadingScreenGameState::OnInitialize()
{
    GetEngine()->GetGraphicsSystem().SetBloomEnabled(false);
    m_picture = CreatePicture(this, "Loading.jpg", Transformation({0.0f, 0.0f}, 0.0f, screen::WindowSize()), false);
}

void LoadingScreenGameState::OnShutdown()
{
    GetEngine()->GetGraphicsSystem().SetBloomEnabled(false);
    RetireScreenObject(GetData()->GetObjectManager(), m_picture);
}

void LoadingScreenGameState::OnUpdate(float* /*dt*/)
{
    // release() empties m_next as it hands the state over, so a later update requests nothing and
    // the destructor does not delete a state that the manager now has.
    if (m_next)
        ::SetGameState(m_next.release());
}

GameState* LoadingScreenGameState::NewInstance()
{
    // After the handover there is no next state to copy, so the new screen carries null and its
    // update does nothing.
    return new LoadingScreenGameState(m_next ? m_next->NewInstance() : nullptr);
}
