// The level's trigger boxes and score, its tiles and the laser beam, in a small level with real
// colliders, bodies, timed actions and physics steps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Engine/Core/ActionSystem.h"
#include "Engine/Core/EventRegistry.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Gameplay/Level/BulletLinear.h"
#include "Gameplay/Level/CrumbleTileComponent.h"
#include "Gameplay/Level/GroundPoundTileComponent.h"
#include "Gameplay/Level/LevelDataComponent.h"
#include "Gameplay/Level/MovingTileComponent.h"
#include "Gameplay/Level/ScoreInfoBlock.h"
#include "Physics/BoxCollider.h"
#include "Physics/CollisionData.h"
#include "Physics/RigidBody.h"
#include "LevelTestWorld.h"

namespace
{
using BoxSpec = LevelTestWorld::BoxSpec;

constexpr std::uint32_t kPlayerGroup = 2;

glm::vec3 At(GameObject* object)
{
    return object->GetComponent<TransformComponent>("Default")->GetTranslation();
}

// A player-sized dynamic box named "Player" in group 2, dropped from above the point.
GameObject* DropPlayer(LevelTestWorld& world, glm::vec2 above)
{
    BoxSpec spec;
    spec.name = "Player";
    spec.position = above + glm::vec2(0.0f, 70.0f);
    spec.size = {48.0f, 64.0f};
    spec.physType = kPhysNonRotating;
    spec.group = kPlayerGroup;
    GameObject* player = world.AddBox(spec);
    world.Start(player);
    return player;
}

GameObject* TriggerBox(LevelTestWorld& world, const std::string& name, glm::vec2 position = {0.0f, 0.0f})
{
    BoxSpec spec;
    spec.name = name;
    spec.position = position;
    spec.size = {256.0f, 64.0f};
    GameObject* box = world.AddBox(spec);
    box->AddComponent(new LevelDataComponent(), "Default");
    world.Start(box);
    return box;
}
}  // namespace

TEST(ScoreFromTimeLeft, IsTheSquareOfTheTimeLeftInSinglePrecision)
{
    const struct
    {
        float timeLeft;
        int score;
    } cases[] = {{300.0f, 90000}, {60.0f, 3600}, {12.34f, 152}, {1.5f, 2}, {0.99f, 0}, {0.5f, 0}, {0.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ScoreFromTimeLeft(c.timeLeft), c.score) << c.timeLeft << " s";
}

// Which flag a contact raises, by the names of the two objects: only the player sets a flag, and
// the box's own name chooses which one.
TEST(LevelDataComponent, RaisesTheFlagOfItsBoxWhenThePlayerTouchesIt)
{
    const struct
    {
        const char* box;
        const char* other;
        bool victory;
        bool dead;
    } cases[] = {
        {"VictoryBox", "Player", true, false}, {"DeathBox", "Player", false, true},
        {"DeathBox", "Jumper", false, false},  {"Sign", "Player", false, false},
        {"VictoryBox", "Ghost", false, false},
    };
    for (const auto& c : cases)
    {
        for (const bool boxFirst : {true, false})
        {
            GameObject box(c.box, 1);
            GameObject other(c.other, 1);
            BoxCollider boxCollider;
            BoxCollider otherCollider;
            boxCollider.SetOwner(&box);
            otherCollider.SetOwner(&other);
            CollisionData data;
            data.objectA = boxFirst ? &box : &other;
            data.objectB = boxFirst ? &other : &box;
            data.colliderA = boxFirst ? &boxCollider : &otherCollider;
            data.colliderB = boxFirst ? &otherCollider : &boxCollider;
            LevelDataComponent component;
            EXPECT_FALSE(component.OnCollide(data)) << "a trigger box never pushes back";
            EXPECT_EQ(component.IsVictory(), c.victory) << c.box << " / " << c.other;
            EXPECT_EQ(component.IsDead(), c.dead) << c.box << " / " << c.other;
        }
    }
}

// In a running level the player falls through the box (no physical response), the flag stays
// set through later contacts and a rewind, and anything else passes through unnoticed.
TEST(LevelDataComponent, ThePlayerPassesThroughAndTheFlagStaysThroughARewind)
{
    LevelTestWorld world;
    GameObject* deathBox = TriggerBox(world, "DeathBox", {400.0f, 0.0f});
    BoxSpec enemySpec;
    enemySpec.name = "Jumper";
    enemySpec.position = {400.0f, 70.0f};
    enemySpec.size = {48.0f, 48.0f};
    enemySpec.physType = kPhysNonRotating;
    enemySpec.group = 4;
    GameObject* enemy = world.AddBox(enemySpec);
    world.Start(enemy);

    GameObject* victoryBox = TriggerBox(world, "VictoryBox");
    auto* victory = victoryBox->GetComponent<LevelDataComponent>("Default");
    std::unique_ptr<BaseComponent> before(victory->Clone());
    GameObject* player = DropPlayer(world, {0.0f, 0.0f});
    world.Run(60);

    EXPECT_TRUE(victory->IsVictory());
    EXPECT_FALSE(victory->IsDead());
    EXPECT_LT(At(player).y, -64.0f) << "the player fell through the box";
    EXPECT_FALSE(deathBox->GetComponent<LevelDataComponent>("Default")->IsDead()) << "an enemy is not the player";
    EXPECT_LT(At(enemy).y, -64.0f) << "the enemy fell through the death box";

    victory->CopyStateFrom(before.get());
    EXPECT_TRUE(victory->IsVictory()) << "restoring an older frame never clears the flag";
}

// A player put down across a box (narrower and taller than it, no corner of either inside the
// other) has no contact points with it, so the physics never reports the touch; the overlap test
// catches it, edges included, and leaves alone a player that ignores the box or stands apart.
TEST(LevelDataComponent, APlayerPutDownAcrossTheBoxIsCaughtByTheOverlapTest)
{
    const struct
    {
        const char* box;
        glm::vec2 at;
        bool ignores;
        bool caught;
        bool contacts;  // the box's corners lie on the player's edge: the physics sees that one
    } cases[] = {
        {"VictoryBox", {0.0f, 0.0f}, false, true, false},  {"DeathBox", {0.0f, 0.0f}, false, true, false},
        {"VictoryBox", {88.0f, 0.0f}, false, true, true},  // side edges touch: 64 + 24
        {"VictoryBox", {89.0f, 0.0f}, false, false, false}, {"VictoryBox", {0.0f, 0.0f}, true, false, false},
    };
    for (const auto& c : cases)
    {
        LevelTestWorld world;
        BoxSpec boxSpec;
        boxSpec.name = c.box;
        boxSpec.size = {128.0f, 192.0f};
        GameObject* box = world.AddBox(boxSpec);
        box->AddComponent(new LevelDataComponent(), "Default");
        world.Start(box);
        BoxSpec playerSpec;
        playerSpec.name = "Player";
        playerSpec.position = c.at;
        playerSpec.size = {48.0f, 250.0f};
        playerSpec.physType = kPhysNonRotating;
        playerSpec.group = kPlayerGroup;
        playerSpec.gravity = false;
        GameObject* player = world.AddBox(playerSpec);
        world.Start(player);
        if (c.ignores)
            player->GetComponent<BoxCollider>("Default")->SetIgnoreMask(0xFFFFFFFFu);
        world.Run(3);
        auto* data = box->GetComponent<LevelDataComponent>("Default");
        if (!c.contacts)
        {
            EXPECT_FALSE(data->IsVictory() || data->IsDead()) << "no contact points across the box";
        }
        data->CheckOverlap(player);
        const bool raised = std::string(c.box) == "VictoryBox" ? data->IsVictory() : data->IsDead();
        EXPECT_EQ(raised, c.caught) << c.box << " at " << c.at.x;
        EXPECT_FALSE(std::string(c.box) == "VictoryBox" ? data->IsDead() : data->IsVictory());
    }
    // Only the player is caught.
    LevelTestWorld world;
    GameObject* box = TriggerBox(world, "VictoryBox");
    BoxSpec ghostSpec;
    ghostSpec.name = "Ghost";
    ghostSpec.gravity = false;
    ghostSpec.physType = kPhysNonRotating;
    GameObject* ghost = world.AddBox(ghostSpec);
    world.Start(ghost);
    world.Run(1);
    box->GetComponent<LevelDataComponent>("Default")->CheckOverlap(ghost);
    box->GetComponent<LevelDataComponent>("Default")->CheckOverlap(nullptr);
    EXPECT_FALSE(box->GetComponent<LevelDataComponent>("Default")->IsVictory());
}

// The score event reaches every live box at the next dispatch point; until then they keep what
// they had.
TEST(LevelDataComponent, TheScoreEventScoresEveryBoxAtTheNextDispatch)
{
    LevelTestWorld world;
    GameObject* victory = TriggerBox(world, "VictoryBox");
    GameObject* death = TriggerBox(world, "DeathBox", {1000.0f, 0.0f});
    GameObject* sign = TriggerBox(world, "Sign", {2000.0f, 0.0f});
    EventSystem<ScoreInfoBlock>::Send(ScoreInfoBlock(12.34f));
    for (GameObject* box : {victory, death, sign})
        EXPECT_EQ(box->GetComponent<LevelDataComponent>("Default")->GetScore(), 0);
    DispatchAllEvents();
    for (GameObject* box : {victory, death, sign})
        EXPECT_EQ(box->GetComponent<LevelDataComponent>("Default")->GetScore(), 152) << box->GetName();

    // A shut-down box listens no more.
    death->Shutdown();
    EventSystem<ScoreInfoBlock>::Send(ScoreInfoBlock(60.0f));
    DispatchAllEvents();
    EXPECT_EQ(victory->GetComponent<LevelDataComponent>("Default")->GetScore(), 3600);
    EXPECT_EQ(death->GetComponent<LevelDataComponent>("Default")->GetScore(), 152);
}

// A crumble tile under a standing player: one dust burst, gone in the first update after the
// delay, and the dust object removed after its half second.
TEST(CrumbleTileComponent, ThePlayerStartsItOnceAndItFallsAfterItsDelay)
{
    LevelTestWorld world;
    BoxSpec tileSpec;
    tileSpec.name = "CrumbleTile";
    GameObject* tile = world.AddBox(tileSpec);
    auto* crumble = tile->AddComponent(new CrumbleTileComponent(), "Default");
    world.Start(tile);
    DropPlayer(world, {0.0f, 0.0f});

    int frames = 0;
    while (!crumble->IsTriggered() && frames < 120)
    {
        world.Run();
        ++frames;
    }
    ASSERT_TRUE(crumble->IsTriggered());
    world.Run(10);
    EXPECT_EQ(world.CountLive("CrumbleParticleObject"), 1) << "one burst, not one per contact step";
    EXPECT_EQ(world.Objects().GetObjectsNamed("CrumbleParticleObject").size(), 1u);
    EXPECT_FALSE(tile->IsDestroyed());

    // 0.5 s after the touch the tile is scheduled away; it goes one frame later.
    while (crumble->GetElapsed() <= crumble->GetDelay())
    {
        EXPECT_FALSE(tile->IsDestroyed());
        world.Run();
    }
    // The removal is a one-frame delay, which the same frame's action pass runs.
    EXPECT_TRUE(tile->IsDestroyed());
    EXPECT_EQ(world.CountLive("CrumbleParticleObject"), 0) << "the spent dust is destroyed";
}

TEST(CrumbleTileComponent, OnlyGroupTwoExactlyStartsIt)
{
    const struct
    {
        std::uint32_t group;
        bool triggers;
    } cases[] = {{2, true}, {3, false}, {1, false}, {4, false}, {6, false}};
    for (const auto& c : cases)
    {
        LevelTestWorld world;
        BoxSpec tileSpec;
        tileSpec.name = "CrumbleTile";
        GameObject* tile = world.AddBox(tileSpec);
        auto* crumble = tile->AddComponent(new CrumbleTileComponent(), "Default");
        world.Start(tile);
        BoxSpec boxSpec;
        boxSpec.position = {0.0f, 70.0f};
        boxSpec.physType = kPhysNonRotating;
        boxSpec.group = c.group;
        world.Start(world.AddBox(boxSpec));
        world.Run(40);
        EXPECT_EQ(crumble->IsTriggered(), c.triggers) << "group " << c.group;
    }
}

TEST(CrumbleTileComponent, ClonesFreshAndReadsItsDelay)
{
    CrumbleTileComponent tile;
    DataNode node("CrumbleTileComponent");
    node.AddFloat("CrumbleDelay", 1.25f);
    tile.Load(node);
    EXPECT_FLOAT_EQ(tile.GetDelay(), 1.25f);
    std::unique_ptr<BaseComponent> clone(tile.Clone());
    EXPECT_FLOAT_EQ(static_cast<CrumbleTileComponent*>(clone.get())->GetDelay(), CrumbleTileComponent::kDefaultDelay);
    DataNode saved;
    tile.Save(saved);
    EXPECT_EQ(saved.GetName(), "CrumbleTileComponent");
    float delay = 0.0f;
    saved.GetFloat("CrumbleDelay", delay);
    EXPECT_FLOAT_EQ(delay, 1.25f);
    EXPECT_EQ(saved.FindAttribute("ComponentName"), nullptr);
}

// The player falls through a pound tile, which stays where it is.
TEST(GroundPoundTileComponent, ThePlayerFallsThroughAndTheTileStays)
{
    LevelTestWorld world;
    BoxSpec tileSpec;
    tileSpec.name = "PoundTile";
    GameObject* tile = world.AddBox(tileSpec);
    tile->AddComponent(new GroundPoundTileComponent(), "Default");
    world.Start(tile);
    EXPECT_EQ(tile->GetComponent<BoxCollider>("Default")->GetIgnoreMask() & 2u, 2u);
    GameObject* player = DropPlayer(world, {0.0f, 0.0f});
    world.Run(60);
    EXPECT_LT(At(player).y, -64.0f);
    EXPECT_FALSE(tile->IsDestroyed());
    EXPECT_EQ(At(tile).y, 0.0f);
}

namespace
{
BoxSpec MovingTileSpec()
{
    BoxSpec spec;
    spec.name = "MovingTile";
    spec.physType = kPhysInfiniteMass;
    return spec;
}

MovingTileComponent* AddMovingTile(GameObject& object, const glm::vec2& endPoint)
{
    auto* tile = new MovingTileComponent();
    tile->SetEndPoint(endPoint);
    object.AddComponent(tile, "Default");
    return tile;
}
}  // namespace

// From (0, 0) towards (400, 0): full speed after 100 updates, braking past 380 units, and half a
// second later heading back with (400, 0) as the new start.
TEST(MovingTileComponent, AcceleratesBrakesAndTurnsRound)
{
    LevelTestWorld world;
    GameObject* object = world.AddBox(MovingTileSpec());
    auto* tile = AddMovingTile(*object, {400.0f, 0.0f});
    world.Start(object);
    EXPECT_FALSE(object->GetComponent<RigidBody>("Default")->UsesGravity());
    EXPECT_FLOAT_EQ(tile->GetPathLength(), 400.0f);

    auto* transform = object->GetComponent<TransformComponent>("Default");
    float dt = LevelTestWorld::kFrame;
    for (int i = 0; i < 100; ++i)
    {
        transform->SetTranslation(0.0f, 0.0f);
        tile->Update(&dt);
    }
    EXPECT_NEAR(tile->GetVelocity().x, 400.0f, 1e-3f);
    EXPECT_EQ(object->GetComponent<RigidBody>("Default")->GetVelocity().x, tile->GetVelocity().x);
    transform->SetTranslation(379.0f, 0.0f);
    tile->Update(&dt);
    EXPECT_FALSE(tile->IsBraking());

    transform->SetTranslation(381.0f, 0.0f);
    tile->Update(&dt);
    EXPECT_TRUE(tile->IsBraking());
    EXPECT_FLOAT_EQ(tile->GetTargetVelocity().x, -400.0f);
    const float speed = tile->GetVelocity().x;
    tile->Update(&dt);
    EXPECT_FLOAT_EQ(tile->GetVelocity().x, speed * 0.9f);

    world.GetEngine().GetActionSystem().Update(0.51f);
    EXPECT_FALSE(tile->IsBraking());
    EXPECT_EQ(tile->GetStart(), glm::vec2(400.0f, 0.0f));
    EXPECT_EQ(tile->GetEndPoint(), glm::vec2(0.0f, 0.0f));
}

// Frames without time (a level frozen until its first input) build no speed: the tile's run does
// not depend on how long the level waited.
TEST(MovingTileComponent, AFrameWithoutTimeBuildsNoSpeed)
{
    LevelTestWorld world;
    GameObject* object = world.AddBox(MovingTileSpec());
    auto* tile = AddMovingTile(*object, {400.0f, 0.0f});
    world.Start(object);
    float frozen = 0.0f;
    for (int i = 0; i < 50; ++i)
        tile->Update(&frozen);
    EXPECT_EQ(tile->GetVelocity().x, 0.0f);
    float dt = LevelTestWorld::kFrame;
    tile->Update(&dt);
    EXPECT_FLOAT_EQ(tile->GetVelocity().x, 4.0f) << "one update's share of 400";
}

// An end point on the start gives the tile no way to go: it stands still, with no NaN anywhere.
TEST(MovingTileComponent, WithItsEndOnItsStartItStandsStill)
{
    LevelTestWorld world;
    BoxSpec spec;
    spec.name = "MovingTile";
    spec.position = {128.0f, 64.0f};
    spec.physType = kPhysInfiniteMass;
    GameObject* object = world.AddBox(spec);
    auto* tile = new MovingTileComponent();
    tile->SetEndPoint({128.0f, 64.0f});
    object->AddComponent(tile, "Default");
    world.Start(object);
    world.Run(30);
    EXPECT_FALSE(std::isnan(tile->GetTargetVelocity().x));
    EXPECT_EQ(tile->GetVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(At(object), glm::vec3(128.0f, 64.0f, 0.0f));
}

TEST(MovingTileComponent, SavesAndLoadsItsEndPoint)
{
    MovingTileComponent tile;
    DataNode node("MovingTileComponent");
    node.AddVec2("End_Point", 640.0f, -128.0f);
    tile.Load(node);
    EXPECT_EQ(tile.GetEndPoint(), glm::vec2(640.0f, -128.0f));
    DataNode saved;
    tile.Save(saved);
    glm::vec2 end(0.0f);
    saved.GetVec2("End_Point", end);
    EXPECT_EQ(end, glm::vec2(640.0f, -128.0f));
    std::unique_ptr<BaseComponent> clone(tile.Clone());
    EXPECT_EQ(static_cast<MovingTileComponent*>(clone.get())->GetEndPoint(), glm::vec2(0.0f));
}

namespace
{
struct Beam
{
    GameObject* shooter;
    GameObject* beam;
    BulletLinear* laser;
};

Beam FireBeam(LevelTestWorld& world, glm::vec2 direction)
{
    BoxSpec shooterSpec;
    shooterSpec.name = "Moros";
    shooterSpec.position = {0.0f, 0.0f};
    shooterSpec.group = 4;
    GameObject* shooter = world.AddBox(shooterSpec);
    world.Start(shooter);
    BoxSpec beamSpec;
    beamSpec.name = "Laser";
    beamSpec.position = {0.0f, 0.0f};
    beamSpec.size = {1.0f, 16.0f};
    GameObject* beam = world.AddBox(beamSpec);
    auto* laser = beam->AddComponent(new BulletLinear(), "Default");
    world.Start(beam);
    laser->SetShooter(shooter->GetComponent<TransformComponent>("Default")->GetSelfHandle());
    laser->SetDirection(direction);
    laser->SetOrigin({0.0f, 400.0f});
    laser->SetLifetime(1.5f);
    laser->FireLaser();
    return {shooter, beam, laser};
}
}  // namespace

// Fired at nothing, to the left with a short direction: the far end 25000 direction lengths away,
// the beam growing on the left of the shooter, and gone after its lifetime.
TEST(BulletLinear, AFiredBeamGrowsOnItsSideAndGoesAfterItsLifetime)
{
    LevelTestWorld world;
    const Beam b = FireBeam(world, {-0.5f, 0.0f});
    EXPECT_EQ(b.beam->GetComponent<BoxCollider>("Default")->GetCollisionGroup(), BulletLinear::kBulletGroup);
    EXPECT_EQ(b.laser->GetEndPoint(), glm::vec2(-12500.0f, 400.0f));
    EXPECT_FLOAT_EQ(b.laser->GetBeamLength(), 12500.0f);
    EXPECT_EQ(b.laser->GetMidpoint(), glm::vec2(-6250.0f, 400.0f));

    world.Run(45);
    const float length = b.beam->GetComponent<TransformComponent>("Default")->GetScale().x;
    EXPECT_GT(length, 100.0f);
    EXPECT_FLOAT_EQ(b.beam->GetComponent<BoxCollider>("Default")->GetWidth(), length);
    EXPECT_FLOAT_EQ(At(b.beam).x, -length * 0.5f) << "the beam reaches out to the left, where it was fired";
    EXPECT_FALSE(b.beam->IsDestroyed());
    world.Run(60);
    EXPECT_TRUE(b.beam->IsDestroyed());
}

TEST(BulletLinear, DestroysEnemiesAndPassesThroughThePlayer)
{
    const struct
    {
        std::uint32_t group;
        bool response;
        bool destroyed;
    } cases[] = {{2, false, false}, {4, true, true}, {0x20, true, true}, {1, true, false}};
    for (const auto& c : cases)
    {
        LevelTestWorld world;
        const Beam b = FireBeam(world, {1.0f, 0.0f});
        BoxSpec spec;
        spec.name = "Target";
        spec.group = c.group;
        GameObject* target = world.AddBox(spec);
        world.Start(target);
        CollisionData data;
        data.objectA = target;
        data.objectB = b.beam;
        data.colliderA = target->GetComponent<BoxCollider>("Default");
        data.colliderB = b.beam->GetComponent<BoxCollider>("Default");
        EXPECT_EQ(b.laser->OnCollide(data), c.response) << "group " << c.group;
        EXPECT_EQ(target->IsDestroyed(), c.destroyed) << "group " << c.group;
    }
}

// The shooter gone, the beam stops growing where it is and still goes after its lifetime.
TEST(BulletLinear, StopsGrowingWhenItsShooterIsGone)
{
    LevelTestWorld world;
    const Beam b = FireBeam(world, {1.0f, 0.0f});
    world.Run(20);
    // A shut-down transform lets go of the handle the beam watches.
    b.shooter->Shutdown();
    world.Run(1);
    const float length = b.beam->GetComponent<TransformComponent>("Default")->GetScale().x;
    world.Run(30);
    EXPECT_EQ(b.beam->GetComponent<TransformComponent>("Default")->GetScale().x, length);
    world.Run(60);
    EXPECT_TRUE(b.beam->IsDestroyed());
}
