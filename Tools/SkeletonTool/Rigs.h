// The rig of every skeleton of the game: bones, pictures and clips, one function per skeleton
// (or per family of skeletons that share a cut).
#pragma once

#include "RigBuilder.h"

void BuildPlayerRig(RigBuilder& rig);  // the player and the ghost
void BuildSwarmerRig(RigBuilder& rig);
void BuildFlypatherRig(RigBuilder& rig);
void BuildJumperRig(RigBuilder& rig);
void BuildCrawlerRig(RigBuilder& rig);
void BuildTriangleRig(RigBuilder& rig);
void BuildCrawlkerRig(RigBuilder& rig);
void BuildTurretRig(RigBuilder& rig);
void BuildMorosRig(RigBuilder& rig);
