#include "GameStates/Levels/W1_L1GameState.h"

#include "Engine/States/GameStateBaseData.h"

W1_L1GameState::W1_L1GameState() : GameState(kStateLevel, new GameStateBaseData(false), 1.0f / 60.0f) {}

void W1_L1GameState::OnUpdate(float* /*dt*/) {}

void W1_L1GameState::DrawUI() {}

GameState* W1_L1GameState::NewInstance() { return new W1_L1GameState(); }
