// Fixed physics scenes shared by the tests and the benchmark. Each builder adds its objects to
// a rig and lets them join the world; the scene's drive, when it has one, runs before every
// step (the movers' "input"). The same scene always gives the same result.
#pragma once

#include <functional>
#include <string>

class PhysicsSceneRig;

struct PhysicsScene
{
    std::string name;
    int steps = 0;
    std::function<void(PhysicsSceneRig& rig, int step)> drive;
};

// "level": 300 static tiles (a long floor and raised platforms) and 60 dynamic boxes that run to
// and fro over them and hop now and then, for 600 steps.
PhysicsScene BuildLevelScene(PhysicsSceneRig& rig);
// "pile": 1000 dynamic boxes dropped into a static container (floor and two walls), 600 steps.
PhysicsScene BuildPileScene(PhysicsSceneRig& rig);
// A small scene for the determinism check: a floor, two walls, a ramp, stacked and spinning
// boxes and a mover pressing a wall, 240 steps.
PhysicsScene BuildMixedScene(PhysicsSceneRig& rig);

// Runs the scene's steps with its drive.
void RunScene(PhysicsSceneRig& rig, const PhysicsScene& scene);
