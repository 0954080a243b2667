#include "GameStates/Levels/W2_L3GameState.h"

#include "GameStates/Levels/W1_L1GameState.h"

W2_L3GameState::W2_L3GameState() : RecordedLevelGameState(new W2_L3Data(), false) {}

GameState* W2_L3GameState::NewInstance() { return new W2_L3GameState(); }

// The always hook shows the overlay; the victory hook (and the debug keys' win) does nothing.
void W2_L3GameState::OnVictory() {}

GameState* W2_L3GameState::NewNextLevel() const { return new W1_L1GameState(); }
