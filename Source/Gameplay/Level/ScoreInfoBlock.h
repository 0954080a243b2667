// The score event: the level's remaining time in seconds at its victory. The level states send
// it through EventSystem<ScoreInfoBlock>; every live LevelDataComponent turns it into the score.
#pragma once

struct ScoreInfoBlock
{
    explicit ScoreInfoBlock(float remaining) : timeLeft(remaining) {}

    float timeLeft;  // seconds
};

// The score of a remaining time: its square, reckoned in single precision the way the HUD shows
// it (60 s gives 3600, 12.34 s gives 152, anything under 1 s gives 0).
int ScoreFromTimeLeft(float timeLeft);
