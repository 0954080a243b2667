// Every sound the tool makes: the file it writes and the recipe that renders it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Signal.h"

struct SoundRecipe
{
    std::string fileName;  // under the output folder; the extension picks the format
    int channels;          // 1 or 2
    std::function<Signal()> render;
};

// The music tracks: long, looping, stereo.
std::vector<SoundRecipe> MusicRecipes();
// The sound effects and stingers.
std::vector<SoundRecipe> EffectRecipes();
