// The physics step beside Box2D 2.4's on the same scenes: "level", "level-large" and "pile",
// built box for box from the scenes' layouts (same positions, sizes, static or moving, fixed
// rotation, friction 0.9, the level's drive and the fixed step of 0.0266667 s). Box2D runs with
// its usual settings: 20 velocity and 3 position iterations, warm starting and continuous
// collision on. Lengths are divided by 32 for Box2D (one of its metres is 32 of the game's units),
// which keeps its sizes and speeds in the range it is tuned for.
//
// The two engines take turns: every round runs the whole scene in one and then the other, and
// the order swaps every round, so that the machine's load falls on both alike. The figures are
// the medians over all steps of all rounds, and the ratio is this engine's median step over
// Box2D's (below 1: faster).
//
// "--rounds N" sets the number of rounds (default 5).
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "Physics/BoxCollider.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"
#include "Scenes/PhysicsSceneRig.h"
#include "Scenes/PhysicsScenes.h"

namespace
{
const char* const kFontProbe = "Assets/Fonts";
constexpr float kUnitsPerMetre = 32.0f;
constexpr float kFriction = 0.9f;
constexpr int kVelocityIterations = 20;
constexpr int kPositionIterations = 3;

bool EnterRunFolder()
{
    namespace fs = std::filesystem;
    if (fs::exists(kFontProbe))
        return true;
    std::error_code error;
    const fs::path runFolder = fs::canonical("/proc/self/exe", error).parent_path().parent_path() / "run";
    if (error || !fs::exists(runFolder / kFontProbe))
        return false;
    fs::current_path(runFolder);
    return true;
}

double Milliseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// One run of the scene in this game's physics; appends every step's time.
void RunOrbrisk(PhysicsScene (*build)(PhysicsSceneRig&), std::vector<double>& times)
{
    PhysicsSceneRig rig;
    const PhysicsScene scene = build(rig);
    for (int step = 0; step < scene.steps; ++step)
    {
        if (scene.drive)
            scene.drive(rig, step);
        const auto start = std::chrono::steady_clock::now();
        rig.Step();
        times.push_back(Milliseconds(start, std::chrono::steady_clock::now()));
    }
}

// Whether the body stands on something: a touching contact whose normal pushes it up.
bool StandsOnSomething(const b2Body& body)
{
    for (const b2ContactEdge* edge = body.GetContactList(); edge != nullptr; edge = edge->next)
    {
        const b2Contact* contact = edge->contact;
        if (!contact->IsTouching())
            continue;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // The normal points from fixture A to fixture B.
        const float up = contact->GetFixtureA()->GetBody() == &body ? -manifold.normal.y : manifold.normal.y;
        if (up > 0.5f)
            return true;
    }
    return false;
}

// One run of the same layout in Box2D; appends every step's time.
void RunBox2D(const PhysicsLayout& layout, bool driven, std::vector<double>& times)
{
    b2World world(b2Vec2(0.0f, PhysicsWorld::kGravityY / kUnitsPerMetre));
    std::vector<b2Body*> bodies;
    for (const PhysicsSceneRig::BoxSpec& spec : layout.boxes)
    {
        b2BodyDef definition;
        definition.type = spec.physType == kPhysStatic ? b2_staticBody : b2_dynamicBody;
        definition.position.Set(spec.position.x / kUnitsPerMetre, spec.position.y / kUnitsPerMetre);
        definition.angle = spec.rotation;
        definition.fixedRotation = spec.physType != kPhysRotating;
        b2Body* body = world.CreateBody(&definition);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f * spec.size.x / kUnitsPerMetre, 0.5f * spec.size.y / kUnitsPerMetre);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = kFriction;
        body->CreateFixture(&fixture);
        bodies.push_back(body);
    }
    for (int step = 0; step < layout.steps; ++step)
    {
        if (driven)
        {
            for (std::size_t m = 0; m < layout.movers.size(); ++m)
            {
                b2Body& body = *bodies[layout.movers[m]];
                const b2Vec2 v = body.GetLinearVelocity();
                const glm::vec2 velocity = LevelMoverVelocity(
                    m, step, glm::vec2(v.x * kUnitsPerMetre, v.y * kUnitsPerMetre), StandsOnSomething(body));
                body.SetLinearVelocity(b2Vec2(velocity.x / kUnitsPerMetre, velocity.y / kUnitsPerMetre));
            }
        }
        const auto start = std::chrono::steady_clock::now();
        world.Step(PhysicsWorld::kFixedStep, kVelocityIterations, kPositionIterations);
        times.push_back(Milliseconds(start, std::chrono::steady_clock::now()));
    }
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
}

double P99(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[std::min(times.size() - 1, (times.size() * 99) / 100)];
}

void Compare(const char* name, PhysicsScene (*build)(PhysicsSceneRig&), const PhysicsLayout& layout, bool driven,
             int rounds)
{
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int round = 0; round < rounds; ++round)
    {
        if (round % 2 == 0)
        {
            RunOrbrisk(build, ours);
            RunBox2D(layout, driven, theirs);
        }
        else
        {
            RunBox2D(layout, driven, theirs);
            RunOrbrisk(build, ours);
        }
    }
    const double ourMedian = Median(ours);
    const double theirMedian = Median(theirs);
    std::printf("%-11s Orbrisk median %8.3f ms  p99 %8.3f ms   Box2D median %8.3f ms  p99 %8.3f ms   ratio %.2fx\n",
                name, ourMedian, P99(ours), theirMedian, P99(theirs),
                theirMedian > 0.0 ? ourMedian / theirMedian : 0.0);
}
}  // namespace

int main(int argc, char** argv)
{
    int rounds = 5;
    if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0)
        rounds = std::max(1, std::atoi(argv[2]));
    else if (argc != 1)
    {
        std::fprintf(stderr, "usage: PhysicsVersusBox2D [--rounds N]\n");
        return 2;
    }
    if (!EnterRunFolder())
    {
        std::fprintf(stderr, "PhysicsVersusBox2D: start it in the build's run folder (it needs %s)\n", kFontProbe);
        return 1;
    }
    try
    {
        std::printf("Box2D %d.%d.%d (as the library reports it), %d rounds per scene, the engines taking turns\n",
                    b2_version.major, b2_version.minor, b2_version.revision, rounds);
        Compare("level", BuildLevelScene, LevelLayout(1), true, rounds);
        Compare("level-large", BuildLargeLevelScene, LevelLayout(10), true, rounds);
        Compare("pile", BuildPileScene, PileLayout(), false, rounds);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "PhysicsVersusBox2D: %s\n", error.what());
        return 1;
    }
    return 0;
}
