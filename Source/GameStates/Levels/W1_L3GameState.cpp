#include "GameStates/Levels/W1_L3GameState.h"

#include "Engine/States/GameStateBaseData.h"

W1_L3GameState::W1_L3GameState() : GameState(kStateLevel, new GameStateBaseData(false), 1.0f / 60.0f) {}

void W1_L3GameState::OnUpdate(float* /*dt*/) {}

void W1_L3GameState::DrawUI() {}

GameState* W1_L3GameState::NewInstance() { return new W1_L3GameState(); }
