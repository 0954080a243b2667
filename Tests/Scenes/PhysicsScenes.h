// Fixed physics scenes shared by the tests and the benchmark. Each builder adds its objects to
// a rig and lets them join the world; the scene's drive, when it has one, runs before every
// step (the movers' "input"). The same scene always gives the same result.
#pragma once

#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "PhysicsSceneRig.h"

struct PhysicsScene
{
    std::string name;
    int steps = 0;
    std::function<void(PhysicsSceneRig& rig, int step)> drive;
};

// The boxes of a scene in the order they are added, which of them are the level's movers, and
// how many steps the scene runs: enough to build the same scene in another engine.
struct PhysicsLayout
{
    std::vector<PhysicsSceneRig::BoxSpec> boxes;
    std::vector<std::size_t> movers;  // positions in boxes
    int steps = 0;
};

// The level as long as `length` levels one after the other: 300 x length static tiles and
// 60 x length movers.
PhysicsLayout LevelLayout(int length);
PhysicsLayout PileLayout();
// The velocity the level's drive gives mover number `mover` before step `step`, from the
// velocity it has and whether it stands on something.
glm::vec2 LevelMoverVelocity(std::size_t mover, int step, const glm::vec2& velocity, bool grounded);

// "level": 300 static tiles (a long floor and raised platforms) and 60 dynamic boxes that run to
// and fro over them and hop now and then, for 600 steps.
PhysicsScene BuildLevelScene(PhysicsSceneRig& rig);
// "level-large": the level ten times as long, 3000 static tiles and 600 movers.
PhysicsScene BuildLargeLevelScene(PhysicsSceneRig& rig);
// "level-xN": the level N times as long, 300 x N static tiles and 60 x N movers.
PhysicsScene BuildLongLevelScene(PhysicsSceneRig& rig, int length);
// "pile": 1000 dynamic boxes dropped into a static container (floor and two walls), 600 steps.
PhysicsScene BuildPileScene(PhysicsSceneRig& rig);
// A small scene for the determinism check: a floor, two walls, a ramp, stacked and spinning
// boxes and a mover pressing a wall, 240 steps.
PhysicsScene BuildMixedScene(PhysicsSceneRig& rig);

// Runs the scene's steps with its drive.
void RunScene(PhysicsSceneRig& rig, const PhysicsScene& scene);
