// The level W2_L3, which nothing in the game starts yet (see RecordedLevelGameState.h); its
// victory leads to W1_L1.
#pragma once

#include "GameStates/Levels/RecordedLevelGameState.h"

RECORDED_LEVEL_CLASS(W2_L3)
