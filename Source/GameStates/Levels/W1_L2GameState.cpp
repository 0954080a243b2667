/*
 * Configures LevelGameState for W1_L2 and names W1_L3 as its successor.
 */
#include "GameStates/Levels/W1_L2GameState.h"

#include "GameStates/Levels/W1_L3GameState.h"

namespace
{
LevelRules Rules()
{
    LevelRules rules;
    rules.billboardController = "Dash_Tutorial_Controller.png";
    rules.billboardKeyboard = "Dash_Tutorial_Keyboard.png";
    // Unlike W1_L1, this level also sets playerMusic and deathFirst.
    rules.playerMusic = true;
    rules.deathFirst = true;
    return rules;
}
}  // namespace

W1_L2GameState::W1_L2GameState() : LevelGameState(new W1_L2Data(), Rules()) {}

GameState* W1_L2GameState::NewInstance() { return new W1_L2GameState(); }

GameState* W1_L2GameState::NewNextLevel() const { return new W1_L3GameState(); }
