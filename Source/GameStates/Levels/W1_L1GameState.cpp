/*
 * Supplies W1_L1's data, billboard pictures and successor to LevelGameState, which runs the level.
 */
#include "GameStates/Levels/W1_L1GameState.h"

#include "GameStates/Levels/W1_L2GameState.h"

namespace
{
LevelRules Rules()
{
    // Rules not set here keep the defaults of LevelRules.
    LevelRules rules;
    rules.billboardController = "Rewind_Tutorial_Controller.png";
    rules.billboardKeyboard = "Rewind_Tutorial_Keyboard.png";
    return rules;
}
}  // namespace

W1_L1GameState::W1_L1GameState() : LevelGameState(new W1_L1Data(), Rules()) {}

GameState* W1_L1GameState::NewInstance() { return new W1_L1GameState(); }

GameState* W1_L1GameState::NewNextLevel() const { return new W1_L2GameState(); }
