#include "GameStates/Levels/W1_L2GameState.h"

#include "Engine/States/GameStateBaseData.h"

W1_L2GameState::W1_L2GameState() : GameState(kStateLevel, new GameStateBaseData(false), 1.0f / 60.0f) {}

void W1_L2GameState::OnUpdate(float* /*dt*/) {}

void W1_L2GameState::DrawUI() {}

GameState* W1_L2GameState::NewInstance() { return new W1_L2GameState(); }
