#include "GameStates/Levels/W2_L1GameState.h"

#include "GameStates/Levels/W2_L2GameState.h"

W2_L1GameState::W2_L1GameState() : RecordedLevelGameState(new W2_L1Data(), false) {}

GameState* W2_L1GameState::NewInstance() { return new W2_L1GameState(); }

// The always hook shows the overlay; the victory hook (and the debug keys' win) does nothing.
void W2_L1GameState::OnVictory() {}

GameState* W2_L1GameState::NewNextLevel() const { return new W2_L2GameState(); }
