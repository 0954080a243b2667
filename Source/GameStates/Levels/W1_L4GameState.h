// The level W1_L4, which nothing in the game starts yet (see RecordedLevelGameState.h); its
// victory leads to W2_L1.
#pragma once

#include "GameStates/Levels/RecordedLevelGameState.h"

RECORDED_LEVEL_CLASS(W1_L4)
