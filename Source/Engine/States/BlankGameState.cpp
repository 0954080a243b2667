/*
 * Leaves the update and UI hooks empty, so a frame here only updates the state's objects.
 */
#include "Engine/States/BlankGameState.h"

#include "Engine/States/GameStateBaseData.h"

BlankGameState::BlankGameState() : GameState(kStateMenu, new GameStateBaseData(false)) {}

void BlankGameState::OnUpdate(float* /*dt*/) {}

void BlankGameState::DrawUI() {}

GameState* BlankGameState::NewInstance() { return new BlankGameState(); }
