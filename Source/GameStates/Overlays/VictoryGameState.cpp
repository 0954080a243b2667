#include "GameStates/Overlays/VictoryGameState.h"

#include "Engine/States/GameStateBaseData.h"

VictoryGameState::VictoryGameState(GameState* nextLevel, int score, bool lastLevel)
    : GameState(kStateMenu, new GameStateBaseData(true)), m_nextLevel(nextLevel), m_score(score), m_lastLevel(lastLevel)
{
}

VictoryGameState::~VictoryGameState() { delete m_nextLevel; }

void VictoryGameState::OnUpdate(float* /*dt*/) {}

void VictoryGameState::DrawUI() {}

GameState* VictoryGameState::NewInstance()
{
    return new VictoryGameState(m_nextLevel ? m_nextLevel->NewInstance() : nullptr, m_score, m_lastLevel);
}
