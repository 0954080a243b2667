#include "GameStates/Levels/W2_L2GameState.h"

#include "GameStates/Levels/W2_L3GameState.h"

W2_L2GameState::W2_L2GameState() : RecordedLevelGameState(new W2_L2Data(), false) {}

GameState* W2_L2GameState::NewInstance() { return new W2_L2GameState(); }

// The always hook shows the overlay; the victory hook (and the debug keys' win) does nothing.
void W2_L2GameState::OnVictory() {}

GameState* W2_L2GameState::NewNextLevel() const { return new W2_L3GameState(); }
