#include "GameStates/Overlays/GameOverGameState.h"

#include "Engine/States/GameStateBaseData.h"

GameOverGameState::GameOverGameState(GameState* levelToRetry)
    : GameState(kStateMenu, new GameStateBaseData(true)), m_levelToRetry(levelToRetry)
{
}

GameOverGameState::~GameOverGameState() { delete m_levelToRetry; }

void GameOverGameState::OnUpdate(float* /*dt*/) {}

void GameOverGameState::DrawUI() {}

GameState* GameOverGameState::NewInstance()
{
    return new GameOverGameState(m_levelToRetry ? m_levelToRetry->NewInstance() : nullptr);
}
