/*
 * Describes test scenes as plain box lists or direct calls, turns them into rig objects and plays
 * them step by step. LevelLayout and PileLayout only compute data; BuildLevel and BuildPileScene
 * feed it to the rig in list order, while the mixed scene adds its boxes directly. Each builder
 * ends its additions with Join and returns a PhysicsScene, which RunScene plays by calling the
 * drive, if there is one, before each rig step. Positions and velocities come from indices, step
 * numbers and body state, not from a clock or random numbers.
 */
#include "PhysicsScenes.h"

#include <string>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"
#include "PhysicsSceneRig.h"

namespace
{
// Level: tiles of a default object's size, a floor of 200 and 10 platforms of 10.
constexpr float kTile = 64.0f;
constexpr int kFloorTiles = 200;
constexpr int kPlatforms = 10;
constexpr int kPlatformTiles = 10;
constexpr int kMovers = 60;
constexpr float kMoverSize = 48.0f;
constexpr float kRunSpeed = 300.0f;  // units per second
constexpr float kHopSpeed = 600.0f;  // units per second, upward
// At 60 steps a second this is 1.5 seconds, so an unhindered mover covers 450 units before it
// turns.
constexpr int kTurnEverySteps = 90;  // a mover turns round this often
// Half the turning interval, so every second chance to hop falls on the step where the mover
// turns.
constexpr int kHopEverySteps = 45;   // and hops this often when standing
constexpr int kLevelSteps = 600;

// Pile: 1000 boxes of 32 in 40 columns and 25 rows, 40 apart, above a floor between two walls.
constexpr int kPileColumns = 40;
constexpr int kPileRows = 25;
constexpr float kPileBox = 32.0f;
constexpr float kPileSpacing = 40.0f;
constexpr float kContainerHalfWidth = 850.0f;
constexpr float kWallHeight = 2400.0f;
constexpr int kPileSteps = 600;

constexpr int kMixedSteps = 240;

// physType keeps its default of 0, which makes the box static.
PhysicsSceneRig::BoxSpec Tile(const glm::vec2& position, const glm::vec2& size)
{
    PhysicsSceneRig::BoxSpec spec;
    spec.name = "Tile";
    spec.position = position;
    spec.size = size;
    return spec;
}

PhysicsSceneRig::BoxSpec Mover(const glm::vec2& position, float size, int physType)
{
    PhysicsSceneRig::BoxSpec spec;
    spec.name = "Mover";
    spec.position = position;
    spec.size = glm::vec2(size, size);
    spec.physType = physType;
    return spec;
}
}  // namespace

PhysicsLayout LevelLayout(int length)
{
    PhysicsLayout layout;
    // The first centre is at x 32, so the floor starts at 0 and, for length 1, ends at 12800; its
    // top is at y 32.
    for (int i = 0; i < kFloorTiles * length; ++i)
        layout.boxes.push_back(
            Tile(glm::vec2(kTile * 0.5f + kTile * static_cast<float>(i), 0.0f), glm::vec2(kTile)));
    for (int p = 0; p < kPlatforms * length; ++p)
    {
        // Platforms start 1200 apart and cycle through heights 256, 384 and 512. The first has
        // tile centres from x 400 to 976.
        const float left = 400.0f + 1200.0f * static_cast<float>(p);
        const float height = 256.0f + 128.0f * static_cast<float>(p % 3);
        for (int i = 0; i < kPlatformTiles; ++i)
            layout.boxes.push_back(
                Tile(glm::vec2(left + kTile * static_cast<float>(i), height), glm::vec2(kTile)));
    }
    for (int m = 0; m < kMovers * length; ++m)
    {
        // The spacing keeps all movers above the floor: for length 1 the last is at 200 + 210 * 59
        // = 12590, short of 12800.
        const float x = 200.0f + 210.0f * static_cast<float>(m);
        const float y = (m % 2 == 0) ? 120.0f : 480.0f;
        // The index is taken before the push, so it is the position the mover is about to get; for
        // length 1 the first is 300, after 200 floor and 100 platform tiles.
        layout.movers.push_back(layout.boxes.size());
        layout.boxes.push_back(Mover(glm::vec2(x, y), kMoverSize, kPhysNonRotating));
    }
    layout.steps = kLevelSteps;
    return layout;
}

PhysicsLayout PileLayout()
{
    PhysicsLayout layout;
    // The floor's top is at y 0, and its extra two tiles of width carry it under both walls, out
    // to x 914 on either side.
    layout.boxes.push_back(
        Tile(glm::vec2(0.0f, -kTile * 0.5f), glm::vec2(kContainerHalfWidth * 2.0f + 2.0f * kTile, kTile)));
    // The half tile added to the offset puts the wall's inner face exactly at the container's half
    // width, 850.
    layout.boxes.push_back(Tile(glm::vec2(-kContainerHalfWidth - kTile * 0.5f, kWallHeight * 0.5f),
                                glm::vec2(kTile, kWallHeight)));
    layout.boxes.push_back(Tile(glm::vec2(kContainerHalfWidth + kTile * 0.5f, kWallHeight * 0.5f),
                                glm::vec2(kTile, kWallHeight)));
    // Centres the columns on x 0: 40 columns run from -780 to 780. With the shift of 8 in odd rows
    // the outermost box edge reaches 804, inside the wall at 850.
    const float firstX = -kPileSpacing * 0.5f * static_cast<float>(kPileColumns - 1);
    for (int row = 0; row < kPileRows; ++row)
    {
        for (int column = 0; column < kPileColumns; ++column)
        {
            // Odd rows sit half a box to the side, so the pile settles into a brick pattern.
            const float shift = (row % 2 == 0) ? 0.0f : kPileBox * 0.25f;
            const glm::vec2 position(firstX + kPileSpacing * static_cast<float>(column) + shift,
                                     60.0f + kPileSpacing * static_cast<float>(row));
            layout.boxes.push_back(Mover(position, kPileBox, kPhysNonRotating));
        }
    }
    layout.steps = kPileSteps;
    return layout;
}

glm::vec2 LevelMoverVelocity(std::size_t mover, int step, const glm::vec2& velocity, bool grounded)
{
    // Each mover runs 7 steps ahead of the one before, so they do not all turn and hop together.
    // Mover 3 at step 69 has phase 90: it turns to the left and, if grounded, hops.
    const int phase = step + static_cast<int>(mover) * 7;
    const float direction = ((phase / kTurnEverySteps) % 2 == 0) ? 1.0f : -1.0f;
    float vy = velocity.y;
    // A mover in the air at this step misses its hop and has to wait 45 steps for the next chance.
    if (phase % kHopEverySteps == 0 && grounded)
        vy = kHopSpeed;
    // Outside a hop the vertical speed is passed through, so the drive does not cancel falling or
    // landing.
    return glm::vec2(direction * kRunSpeed, vy);
}

namespace
{
PhysicsScene BuildLevel(PhysicsSceneRig& rig, int length, const std::string& name)
{
    const PhysicsLayout layout = LevelLayout(length);
    std::vector<GameObject*> objects;
    // Objects are created in list order, so the mover indices of the layout also fit this vector.
    for (const PhysicsSceneRig::BoxSpec& spec : layout.boxes) objects.push_back(rig.AddBox(spec));
    std::vector<GameObject*> movers;
    for (std::size_t index : layout.movers) movers.push_back(objects[index]);
    rig.Join();

    PhysicsScene scene;
    scene.name = name;
    scene.steps = layout.steps;
    // The drive holds copies of the pointers, but the rig owns the objects, so the scene must not
    // be run after its rig is gone.
    scene.drive = [movers](PhysicsSceneRig& /*rig*/, int step)
    {
        for (std::size_t m = 0; m < movers.size(); ++m)
        {
            RigidBody& body = PhysicsSceneRig::Body(*movers[m]);
            const glm::vec2 velocity =
                LevelMoverVelocity(m, step, body.GetVelocity(), PhysicsSceneRig::Box(*movers[m]).IsGrounded());
            body.SetVelocityXY(velocity.x, velocity.y);
        }
    };
    return scene;
}
}  // namespace

PhysicsScene BuildLevelScene(PhysicsSceneRig& rig)
{
    return BuildLevel(rig, 1, "level");
}

PhysicsScene BuildLargeLevelScene(PhysicsSceneRig& rig)
{
    return BuildLevel(rig, 10, "level-large");
}

PhysicsScene BuildLongLevelScene(PhysicsSceneRig& rig, int length)
{
    return BuildLevel(rig, length, "level-x" + std::to_string(length));
}

PhysicsScene BuildPileScene(PhysicsSceneRig& rig)
{
    for (const PhysicsSceneRig::BoxSpec& spec : PileLayout().boxes) rig.AddBox(spec);
    rig.Join();

    PhysicsScene scene;
    scene.name = "pile";
    scene.steps = kPileSteps;
    return scene;
}

PhysicsScene BuildMixedScene(PhysicsSceneRig& rig)
{
    rig.AddBox(Tile(glm::vec2(0.0f, -32.0f), glm::vec2(1024.0f, 64.0f)));
    rig.AddBox(Tile(glm::vec2(-544.0f, 256.0f), glm::vec2(64.0f, 640.0f)));
    rig.AddBox(Tile(glm::vec2(544.0f, 256.0f), glm::vec2(64.0f, 640.0f)));
    PhysicsSceneRig::BoxSpec ramp = Tile(glm::vec2(-200.0f, 120.0f), glm::vec2(256.0f, 32.0f));
    ramp.rotation = -0.3f;
    rig.AddBox(ramp);

    // The centres are 70 apart for boxes of 64, so the stack starts with gaps of 6 and its lowest
    // box 8 above the floor.
    for (int i = 0; i < 5; ++i)
        rig.AddBox(Mover(glm::vec2(200.0f, 40.0f + 70.0f * static_cast<float>(i)), 64.0f, kPhysNonRotating));
    for (int i = 0; i < 4; ++i)
        rig.AddBox(
            Mover(glm::vec2(-260.0f + 40.0f * static_cast<float>(i), 300.0f + 50.0f * static_cast<float>(i)),
                  32.0f, kPhysRotating));
    // Its right edge starts at 504, 8 short of the wall's inner face at 512, so the drive soon
    // brings it into contact.
    GameObject* presser = rig.AddBox(Mover(glm::vec2(480.0f, 200.0f), 48.0f, kPhysNonRotating));
    GameObject* drifter = rig.AddBox(Mover(glm::vec2(-400.0f, 400.0f), 40.0f, kPhysInfiniteMass));
    // Set once and not repeated by the drive, unlike the presser's velocity.
    PhysicsSceneRig::Body(*drifter).SetVelocityXY(30.0f, -60.0f);
    rig.Join();

    PhysicsScene scene;
    scene.name = "mixed";
    scene.steps = kMixedSteps;
    scene.drive = [presser](PhysicsSceneRig& /*rig*/, int /*step*/)
    {
        RigidBody& body = PhysicsSceneRig::Body(*presser);
        // Sideways speed is renewed before each step, since contact with the wall would otherwise
        // end the push; vertical speed is left as it is.
        body.SetVelocityXY(150.0f, body.GetVelocity().y);
    };
    return scene;
}

void RunScene(PhysicsSceneRig& rig, const PhysicsScene& scene)
{
    for (int step = 0; step < scene.steps; ++step)
    {
        // The pile has no drive, and calling an empty std::function would throw.
        if (scene.drive)
            scene.drive(rig, step);
        rig.Step();
    }
}
