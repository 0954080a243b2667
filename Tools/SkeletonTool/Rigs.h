// The rig of every skeleton of the game: bones, pictures and clips, one function per skeleton
// (or per family of skeletons that share a cut).
#pragma once

#include <cmath>

#include "RigBuilder.h"

// Slot tint of the parts on the far side of a body, so they read as behind it.
inline constexpr const char* kFarSide = "b4b8d0ff";

// A sine wave over a loop's phase (0..1): cycles per loop, shifted by a fraction of a cycle.
inline float Sine(float phase, float cycles = 1.0f, float shift = 0.0f)
{
    return std::sin(6.28318530718f * (phase * cycles + shift));
}

void BuildPlayerRig(RigBuilder& rig);  // the player and the ghost
void BuildSwarmerRig(RigBuilder& rig);
void BuildFlypatherRig(RigBuilder& rig);
void BuildJumperRig(RigBuilder& rig);
void BuildCrawlerRig(RigBuilder& rig);
void BuildTriangleRig(RigBuilder& rig);
void BuildCrawlkerRig(RigBuilder& rig);
void BuildTurretRig(RigBuilder& rig);
void BuildMorosRig(RigBuilder& rig);
