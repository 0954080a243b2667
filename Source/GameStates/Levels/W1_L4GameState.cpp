/*
 * Builds the level on its recorded data, turns the victory hook into a win, and names W2_L1 as the
 * successor.
 */
#include "GameStates/Levels/W1_L4GameState.h"

#include "GameStates/Levels/W2_L1GameState.h"

W1_L4GameState::W1_L4GameState() : RecordedLevelGameState(new W1_L4Data(), true) {}

GameState* W1_L4GameState::NewInstance() { return new W1_L4GameState(); }

// The victory hook shows the overlay itself.
void W1_L4GameState::OnVictory()
{
    Win();
}

GameState* W1_L4GameState::NewNextLevel() const { return new W2_L1GameState(); }
