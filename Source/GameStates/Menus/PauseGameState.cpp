/*
 * Adds up frame time from update to update and asks the state manager to resume once kDuration is
 * reached; the bloom setting saved at initialise comes back at shutdown.
 */
#include "GameStates/Menus/PauseGameState.h"

#include "Engine/Engine.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Graphics/GraphicsSystem.h"

PauseGameState::PauseGameState() : GameState(kStateMenu, new GameStateBaseData(true)) {}

void PauseGameState::OnInitialize()
{
    GraphicsSystem& graphics = GetEngine()->GetGraphicsSystem();
    m_savedBloom = graphics.IsBloomEnabled();
    graphics.SetBloomEnabled(false);
    ClearCamera();
}

void PauseGameState::OnShutdown() { GetEngine()->GetGraphicsSystem().SetBloomEnabled(m_savedBloom); }

void PauseGameState::OnUpdate(float* dt)
{
    m_elapsed += *dt;
    // m_leaving limits this to one request, since each Unpause takes away one overlay.
    if (m_elapsed >= kDuration && !m_leaving)
    {
        m_leaving = true;
        GetEngine()->GetGameStateManager()->Unpause();
    }
}

GameState* PauseGameState::NewInstance() { return new PauseGameState(); }
