/*
 * Steps particles, pools, effects and components by hand with fixed frame times and compares the
 * outcome with values worked out beforehand. An effect borrows particles from a pool, launches
 * them from the position it points at, ages them on each update and hands dead ones back, so many
 * tests watch the effect's live list and the pool's used count together. The lower-level tests
 * build their own pool and position on the stack, while the component tests take the shared layer
 * pool from a test engine. There an emitter holds the effect, a component holds the emitter, and
 * the game object drives them through Initialize, Update and Shutdown. The loading tests also
 * write small archetype files in the working directory and remove them at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Data/Serializer.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/Curves.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Particles/PE_RadialSpread.h"
#include "Graphics/Particles/ParticleComponent.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Particles/ParticleLayerSet.h"
#include "Graphics/Particles/ParticlePool.h"
#include "Graphics/GraphicsTestSupport.h"

namespace
{
// An effect that keeps every particle it makes for the test's length, still and unfalling.
PE_RadialSpread::Settings StillSettings(float particlesPerSecond)
{
    PE_RadialSpread::Settings s;
    s.particlesPerSecond = particlesPerSecond;
    // Equal minimum and maximum leave nothing to chance, so the tests can compare exact counts and
    // positions. At 100 s no particle dies during the few seconds a test simulates, unless the
    // test shortens this.
    s.minParticleLifetime = s.maxParticleLifetime = 100.0f;
    s.minSpeed = s.maxSpeed = 0.0f;
    s.gravityOn = false;
    return s;
}

// Runs the action with standard output redirected and returns what it printed, which is how the
// pool's growth messages are checked. Google Test allows one capture at a time, so the action must
// not start another.
std::string Capture(const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// Writes the node to the given file, replacing what an earlier call left there, and returns the
// file's text. Two nodes can then be compared by their saved form.
std::string Print(const DataNode& node, const std::string& path)
{
    {
        // The writer is closed and destroyed before the file is opened for reading, otherwise
        // buffered text could be missing from the result.
        Serializer writer(path);
        writer.WriteNode(node);
        writer.Close();
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(ParticleEffect, EmitsWhatTheElapsedTimeCallsForAndCarriesTheRest)
{
    struct Case
    {
        float rate;
        float dt;
        int frames;
        std::size_t expected;
    };
    // At a rate of 100 one particle is due every 0.01 s. Nine frames of 0.016 s make 0.144 s and
    // so 14 particles, where dropping the remainder each frame would give 9. At a rate of 30 one
    // is due every 0.033 s, so three frames (0.048 s) yield a single one.
    const Case cases[] = {
        {100.0f, 0.016f, 1, 1},  // one per frame, 0.006 s carried
        {100.0f, 0.016f, 2, 3},  // the carried time makes the second frame's two
        {100.0f, 0.05f, 1, 5},
        {100.0f, 0.016f, 9, 14},
        {30.0f, 0.016f, 3, 1},
        {0.0f, 0.5f, 4, 0},      // a rate of 0 emits nothing and never stalls
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + " dt " + std::to_string(c.dt) + " frames " +
                     std::to_string(c.frames));
        ParticlePool pool(100);
        const glm::vec2 position(0.0f, 0.0f);
        PE_RadialSpread effect(&pool, &position);
        effect.SetSettings(StillSettings(c.rate));
        for (int i = 0; i < c.frames; ++i)
            effect.Update(c.dt);
        EXPECT_EQ(effect.GetLiveParticles().size(), c.expected);
        // Nothing has died yet, so the particles on loan are exactly the live ones. The next check
        // holds the pool to its invariant that used and free together make up its size.
        EXPECT_EQ(pool.GetUsedCount(), c.expected);
        EXPECT_EQ(pool.GetUsedCount() + pool.GetFreeCount(), pool.GetSize());
    }
}

TEST(ParticleEffect, SpawnerWithALifetimeStopsEmittingAndTurnsItselfOffWhenItsParticlesDie)
{
    ParticlePool pool(1000);
    const glm::vec2 position(0.0f, 0.0f);
    PE_RadialSpread effect(&pool, &position);
    PE_RadialSpread::Settings s = StillSettings(10.0f);
    // The spawner runs for 2 s, which is 20 updates of 0.1 s, and each particle for 1 s. The last
    // particles therefore die about a second after spawning has ended.
    s.lifetime = 2.0f;
    s.minParticleLifetime = s.maxParticleLifetime = 1.0f;
    effect.SetSettings(s);

    for (int i = 0; i < 19; ++i)
        effect.Update(0.1f);
    // One particle is due per update and each lives ten updates, so about ten are alive after 1.9
    // s. The loose bound of 5 leaves room for rounding in the summed frame times.
    const std::size_t emitted = effect.GetLiveParticles().size();
    EXPECT_GT(emitted, 5u);
    effect.Update(0.1f);  // the spawner time runs out here
    effect.Update(0.1f);
    // An expired spawner still counts as emitting while its particles are alive. The flag drops
    // once the last of them is gone.
    EXPECT_TRUE(effect.IsEmitting());
    EXPECT_FALSE(effect.GetLiveParticles().empty()) << "particles outlive their spawner";
    EXPECT_LE(effect.GetLiveParticles().size(), emitted);

    // Twelve updates cover 1.2 s, more than the 1 s the youngest particle can still have.
    for (int i = 0; i < 12; ++i)
        effect.Update(0.1f);
    EXPECT_TRUE(effect.GetLiveParticles().empty());
    // One more update gives the effect the chance to find its list empty and switch itself off.
    effect.Update(0.1f);
    EXPECT_FALSE(effect.IsEmitting());
    // Nothing may stay behind in a partly filled release batch once the effect is off, or the pool
    // would lose those particles.
    EXPECT_EQ(pool.GetUsedCount(), 0u);
}

TEST(ParticleEffect, FreezeKeepsParticlesInPlaceUnagedAndTurnOffClearsThem)
{
    ParticlePool pool(100);
    const glm::vec2 position(5.0f, 7.0f);
    PE_RadialSpread effect(&pool, &position);
    PE_RadialSpread::Settings s = StillSettings(100.0f);
    // The particles move and are short-lived here, so a freeze that let either motion or ageing
    // through would show.
    s.minSpeed = s.maxSpeed = 50.0f;
    s.minParticleLifetime = s.maxParticleLifetime = 1.0f;
    effect.SetSettings(s);
    effect.Update(0.05f);
    ASSERT_EQ(effect.GetLiveParticles().size(), 5u);
    // A reference into the pool's storage, not a copy, so the later checks see the particle's
    // current state. It is not read after TurnOff, when the particle goes back to the pool.
    const Particle& first = *effect.GetLiveParticles().front();
    const glm::vec2 where = first.GetPosition();
    const float life = first.GetRemainingLife();

    effect.Freeze();
    // Three seconds pass, three times the particles' lifetime. Without the freeze the first five
    // would be dead and new ones would have been emitted.
    for (int i = 0; i < 30; ++i)
        effect.Update(0.1f);
    EXPECT_EQ(effect.GetLiveParticles().size(), 5u);
    EXPECT_EQ(first.GetPosition(), where);
    EXPECT_EQ(first.GetRemainingLife(), life);

    // Turning off works from the frozen state too, and by the end of the next update the particles
    // are back in the pool.
    effect.TurnOff();
    effect.Update(0.1f);
    EXPECT_TRUE(effect.GetLiveParticles().empty());
    EXPECT_EQ(pool.GetUsedCount(), 0u);
}

TEST(ParticleEffect, RestartClearsAndTakesTheStartUpState)
{
    ParticlePool pool(100);
    const glm::vec2 position(0.0f, 0.0f);
    PE_RadialSpread effect(&pool, &position);
    PE_RadialSpread::Settings s = StillSettings(100.0f);
    s.lifetime = 0.5f;
    // SetSettings does not apply this flag to a running effect: the first update below still
    // emits. It takes hold at the restart.
    s.isOnAtStart = false;
    effect.SetSettings(s);
    effect.Update(0.1f);
    ASSERT_FALSE(effect.GetLiveParticles().empty());
    effect.Restart();
    effect.Update(0.1f);
    EXPECT_TRUE(effect.GetLiveParticles().empty());
    EXPECT_FALSE(effect.IsEmitting());
    // The update that carries out the restart does not use up spawner time, so the full 0.5 s
    // remains instead of 0.4 s.
    EXPECT_FLOAT_EQ(effect.GetRemainingSpawnerTime(), 0.5f);
    EXPECT_EQ(pool.GetUsedCount(), 0u);
}

TEST(ParticleEffect, NewParticlesTakeTheLaunchValuesAndEaseToTheEndColour)
{
    ParticlePool pool(10);
    const glm::vec2 position(100.0f, -20.0f);
    PE_RadialSpread effect(&pool, &position);
    PE_RadialSpread::Settings s;
    // With a range of 0 the launch direction is exactly 90 degrees, straight up along positive y.
    s.rotation = 90.0f;
    s.range = 0.0f;
    s.minSpeed = s.maxSpeed = 200.0f;
    s.gravityOn = false;
    s.minParticleLifetime = s.maxParticleLifetime = 1.0f;
    s.particlesPerSecond = 10.0f;
    s.positionOffset = {0.0f, 10.0f};
    effect.SetSettings(s);
    const glm::vec4 start(1.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 end(0.0f, 0.0f, 1.0f, 0.0f);
    // Red fades to transparent blue, so start and end differ in three channels and a swapped pair
    // of keys would be noticed.
    effect.SetColors(start, end);

    effect.Update(0.1f);
    ASSERT_EQ(effect.GetLiveParticles().size(), 1u);
    const Particle& p = *effect.GetLiveParticles().front();
    EXPECT_EQ(p.GetColor(), start) << "a new particle shows the start colour";
    EXPECT_NEAR(p.GetPosition().x, 100.0f, 1e-3f);
    // The offset lifts the spawn point from -20 to -10, and the particle already moves in the
    // update that creates it: -10 + 200 * 0.1 = 10. Its colour, checked above, is still the
    // unblended start colour.
    EXPECT_NEAR(p.GetPosition().y, -10.0f + 200.0f * 0.1f, 1e-3f);
    // Eight more updates bring the particle to 0.9 s of its 1 s life, so the reference still
    // points at a live particle. The pool of ten has room for the nine made by then.
    for (int i = 0; i < 8; ++i)
        effect.Update(0.1f);
    // Without gravity the velocity never changes.
    EXPECT_NEAR(p.GetVelocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.GetVelocity().y, 200.0f, 1e-3f);
    EXPECT_EQ(EvaluateKeys(effect.GetColorKeys(), 1.0f), end);
    EXPECT_EQ(EvaluateKeys(effect.GetColorKeys(), 0.0f), start);
}

TEST(Particle, LifeExactlySpentFreesTheParticleInThatStep)
{
    Particle p;
    Particle::Launch launch;
    // 0.5 and 0.25 are exact in binary, so two steps bring the remaining life to exactly 0. This
    // tests the boundary itself, where a comparison with "less than zero" would keep the particle
    // for one more step.
    launch.lifetime = 0.5f;
    launch.velocity = {10.0f, 0.0f};
    p.Init(launch);
    p.Update(0.25f, false, 0.0f);
    EXPECT_FALSE(p.IsFree());
    p.Update(0.25f, false, 0.0f);
    EXPECT_TRUE(p.IsFree());
    // Only the first step moves it: 10 * 0.25 = 2.5. Moving in the second step as well would give
    // 5.
    EXPECT_FLOAT_EQ(p.GetPosition().x, 2.5f) << "a dying particle does not move";
    EXPECT_FLOAT_EQ(p.GetAge(), 1.0f) << "the curve parameter stays within 0..1";
}

TEST(Particle, SpeedStretchFollowsTheSpeedAndPointsAlongTheVelocity)
{
    struct Case
    {
        glm::vec2 velocity;
        float angle;
    };
    // The three velocities all have length 500 but lie in different quadrants or on the negative
    // axis, where an angle from a plain arctangent of y/x would come out wrong.
    const Case cases[] = {{{300.0f, 400.0f}, std::atan2(400.0f, 300.0f)},
                          {{300.0f, -400.0f}, std::atan2(-400.0f, 300.0f)},
                          {{-500.0f, 0.0f}, 3.14159265f}};
    for (const Case& c : cases)
    {
        Particle p;
        Particle::Launch launch;
        launch.lifetime = 10.0f;
        launch.velocity = c.velocity;
        p.Init(launch);
        p.Update(0.01f, true, 2.0f);
        // The stretch is the rate times the square root of the speed: 2 * sqrt(500) is about 44.7.
        EXPECT_NEAR(p.GetStretch(), 2.0f * std::sqrt(500.0f), 0.05f);
        EXPECT_NEAR(p.GetStretchRotation(), c.angle, 1e-3f);
    }
    // At rest the stretch vanishes and the direction stays what it was.
    Particle rest;
    Particle::Launch still;
    still.lifetime = 10.0f;
    // A start angle other than 0 is needed here, because atan2(0, 0) gives 0 and would otherwise
    // hide an overwritten direction.
    still.stretchRotation = 0.7f;
    rest.Init(still);
    rest.Update(0.01f, true, 2.0f);
    EXPECT_EQ(rest.GetStretch(), 0.0f);
    EXPECT_EQ(rest.GetStretchRotation(), 0.7f);
}

TEST(Particle, MatrixPlacesTheStartSizeAtTheParticle)
{
    Particle p;
    Particle::Launch launch;
    launch.lifetime = 1.0f;
    launch.position = {30.0f, 40.0f};
    launch.startSize = 8.0f;
    launch.endSize = 2.0f;
    p.Init(launch);
    // The matrix is ready straight after Init, before any update. glm indexes the column first, so
    // m[2] holds the translation and the diagonal holds the size; the end size of 2 must not show
    // yet.
    const glm::mat3& m = p.GetMatrix();
    EXPECT_FLOAT_EQ(m[2][0], 30.0f);
    EXPECT_FLOAT_EQ(m[2][1], 40.0f);
    EXPECT_FLOAT_EQ(m[0][0], 8.0f);
    EXPECT_FLOAT_EQ(m[1][1], 8.0f);
}

TEST(ParticlePool, GrowsByHalfAgainUpToTheCapAndSaysSo)
{
    ParticlePool pool(1000);
    ParticlePool::ParticleList live;
    // Acquire takes the wanted number in count and writes back how many it really lent. 1200
    // exceeds the 1000 available, so the pool grows by one and a half times its size: 1000 + 1500
    // = 2500.
    int count = 1200;
    std::string out = Capture([&] { pool.Acquire(count, live); });
    EXPECT_EQ(out, "Particle Pool Grown by 1500 : current pool size : 2500\n");
    EXPECT_EQ(count, 1200);

    // 1300 particles are free, too few for 3000. Half again the size would add 3750, but the
    // growth is cut to 2500 so that the total stops at 5000.
    count = 3000;
    out = Capture([&] { pool.Acquire(count, live); });
    EXPECT_EQ(out,
              "Particle Pool Grown by 2500 : current pool size : 5000\nMax particle count for this layer reached\n");
    EXPECT_EQ(count, 3000);
    EXPECT_EQ(pool.GetSize(), 5000u);

    // At the cap with an empty free list: fewer particles, and no attempt to grow.
    count = 1000;
    out = Capture([&] { pool.Acquire(count, live); });
    // The earlier calls left 1300 + 2500 - 3000 = 800 free particles. The caller gets those and
    // must go by the returned count, not by what it asked for.
    EXPECT_EQ(count, 800);
    EXPECT_EQ(out, "");
    count = 10;
    out = Capture([&] { pool.Acquire(count, live); });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(out, "");

    // A direct Grow at the cap reports an error and changes nothing, whereas Acquire at the cap
    // stays silent.
    out = Capture([&] { pool.Grow(10); });
    EXPECT_EQ(out, "ERROR : Particle Pool failed to grow because max size reached. Current Size : 5000\n");
    EXPECT_EQ(pool.GetSize(), 5000u);
    // The three successful loans, 1200 + 3000 + 800, were all added to the same list.
    EXPECT_EQ(live.size(), 5000u);
}

TEST(ParticlePool, ReleaseReturnsUsedParticlesAndSkipsStrangers)
{
    ParticlePool pool(4);
    ParticlePool::ParticleList live;
    int count = 3;
    // The returned iterator marks the first of the newly lent particles in the caller's list, here
    // its beginning because the list was empty.
    const auto first = pool.Acquire(count, live);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(first, live.begin());
    for (Particle* p : live)
        EXPECT_TRUE(p->IsFree()) << "acquired particles wait for their effect to initialise them";
    Particle stranger;
    // Three of four are on loan and one of them comes back, leaving two used and two free. The
    // stranger must not enter the free list, since the pool does not own its memory. Release
    // leaves the caller's list as it is, so live.front() can still be compared below.
    pool.Release({live.front(), &stranger});
    EXPECT_EQ(pool.GetUsedCount(), 2u);
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    // The most recently released particle is lent first.
    ParticlePool::ParticleList again;
    count = 1;
    pool.Acquire(count, again);
    EXPECT_EQ(again.front(), live.front());
}

TEST(ParticleEffect, DeadParticlesReturnInBatches)
{
    ParticlePool pool(1000);
    const glm::vec2 position(0.0f, 0.0f);
    PE_RadialSpread effect(&pool, &position);
    PE_RadialSpread::Settings s = StillSettings(1000.0f);
    // Spread lifetimes make particles die in nearly every later frame instead of in whole waves.
    // About 16 are made per update, some 320 in total, so the pool of 1000 never has to grow.
    s.minParticleLifetime = 0.05f;
    s.maxParticleLifetime = 0.3f;
    effect.SetSettings(s);
    for (int i = 0; i < 20; ++i)
    {
        effect.Update(0.016f);
        EXPECT_LT(effect.GetReleaseBatchSize(), 75u);
        // A dead particle leaves the live list at once but counts as used until its batch is
        // handed over. The two numbers must add up after every update, or a particle has been lost
        // or returned twice.
        EXPECT_EQ(pool.GetUsedCount(), effect.GetLiveParticles().size() + effect.GetReleaseBatchSize());
    }
}

TEST(ParticleEffect, LoadRefusesValuesThatWouldStallOrPoisonTheUpdate)
{
    struct Case
    {
        const char* key;
        const char* value;
    };
    // Each case sets a single key and leaves the rest at their defaults, so a refusal can be
    // traced to that value. The values cover negative and zero lifetimes, infinities, NaN, which
    // passes careless comparisons because every ordering test on it is false, and rates too high
    // to emit.
    const Case cases[] = {
        {"particles_per_second", "-5"},      {"particles_per_second", "inf"},
        {"min_particle_lifetime", "0"},      {"max_particle_lifetime", "0"},
        {"min_particle_lifetime", "-1"},     {"max_particle_lifetime", "nan"},
        {"particles_per_second", "1e9"},     {"particles_per_second", "10001"},
        {"max_particle_start_size", "nan"},  {"min_particle_end_size", "inf"},
        {"rotation", "-inf"},                {"max_particle_rotation_speed", "nan"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        ParticlePool pool(10);
        const glm::vec2 position(0.0f, 0.0f);
        DataNode node("ParticleEffect");
        node.AddString("Effect_Name", "PE_RadialSpread");
        node.AddString(c.key, c.value);
        try
        {
            // The delete matters only if loading wrongly succeeds; the caller owns the effect, so
            // the failing test does not leak it as well.
            delete CreateParticleEffect(node, &pool, &position);
            ADD_FAILURE() << "loaded";
        }
        catch (const std::invalid_argument& error)
        {
            // The message has to name the key, so that whoever edits the data file can find the
            // bad value.
            EXPECT_NE(std::string(error.what()).find(c.key), std::string::npos) << error.what();
        }
    }
}

TEST(ParticleEffect, OnlyTheRadialSpreadNameMakesAnEffect)
{
    ParticlePool pool(10);
    const glm::vec2 position(0.0f, 0.0f);
    for (const char* name : {"PE_Fountain", ""})
    {
        DataNode node("ParticleEffect");
        if (*name != '\0')
            node.AddString("Effect_Name", name);
        // An unknown or absent name yields a null pointer, not an exception as a bad value does,
        // so callers have to check the result.
        EXPECT_EQ(CreateParticleEffect(node, &pool, &position), nullptr) << name;
    }
}

TEST(ParticleComponent, ABadEffectInAnArchetypeFileNamesTheFile)
{
    // The engine has to exist before the file is read, because loading a particle component needs
    // the graphics system's particle layers.
    GraphicsTestEngine engine;
    const std::string path = "ParticleTest_BadRate.archetype";
    {
        std::ofstream file(path);
        file << "<BadSparks p=\"\">\n\t<ParticleComponent p=\"\">\n\t\t<Emitter p=\"\">\n\t\t\t<ParticleEffect p=\"\">\n"
                "\t\t\t\t<Effect_Name c=\"\">PE_RadialSpread</Effect_Name>\n"
                "\t\t\t\t<particles_per_second c=\"\">-20</particles_per_second>\n"
                "\t\t\t</ParticleEffect>\n\t\t</Emitter>\n\t</ParticleComponent>\n</BadSparks>\n";
    }
    std::vector<ArchetypeFileEntry> entries;
    try
    {
        ReadArchetypeFile(path, entries);
        ADD_FAILURE() << "loaded";
    }
    catch (const std::invalid_argument& error)
    {
        const std::string message = error.what();
        // The effect's loader knows the key but not the file, so the path has to be added on the
        // way up without losing the original text.
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find("particles_per_second"), std::string::npos) << message;
    }
    // A failed read must not leave a half-loaded archetype in the caller's list.
    EXPECT_TRUE(entries.empty());
    std::filesystem::remove(path);
}

TEST(ParticleComponent, SaveAndLoadRoundTrip)
{
    GraphicsTestEngine engine;
    PE_RadialSpread::Settings s;
    // These numbers have exact binary forms or are whole, so they survive the trip through text
    // and can be compared with plain equality.
    s.rotation = 12.5f;
    s.range = 300.0f;
    s.minSpeed = 3.0f;
    s.maxSpeed = 4.0f;
    s.useSpeedStretch = true;
    s.gravityOn = false;
    s.lifetime = 2.25f;
    s.particlesPerSecond = 42.0f;
    s.maxEndSize = 9.5f;
    s.isOnAtStart = false;
    s.positionOffset = {1.5f, -2.0f};

    ParticleComponent original;
    ParticleLayerSet* layers = engine.Graphics().GetParticleLayers();
    auto* emitter = new ParticleEmitter(layers, ParticleComponent::kParticleLayer, nullptr);
    // The effect can be built without a position because it is never updated here. The emitter
    // takes over the effect and the component the emitter, so the test deletes neither.
    auto* effect = new PE_RadialSpread(layers->GetPool(ParticleComponent::kParticleLayer), nullptr);
    effect->SetSettings(s);
    effect->SetColors({0.25f, 0.5f, 0.75f, 1.0f}, {1.0f, 0.0f, 0.5f, 0.125f});
    emitter->AddEffect(effect);
    original.AddEmitter(emitter);

    DataNode saved;
    original.Save(saved);
    EXPECT_EQ(saved.GetName(), "ParticleComponent");
    ASSERT_EQ(saved.GetChildren().size(), 1u);
    EXPECT_EQ(saved.GetChildren()[0].GetName(), "Emitter");
    ASSERT_EQ(saved.GetChildren()[0].GetChildren().size(), 1u);
    const DataNode& group = saved.GetChildren()[0].GetChildren()[0];
    EXPECT_EQ(group.GetName(), "ParticleEffect");
    ASSERT_FALSE(group.GetLeaves().empty());
    // The name has to be saved with the effect, since loading picks the effect's type by it. The
    // cast further down relies on the same name.
    EXPECT_EQ(group.GetLeaves()[0].GetName(), "Effect_Name");
    EXPECT_EQ(group.GetLeaves()[0].GetValue(), "PE_RadialSpread");

    // Through a real file and back.
    const std::string path = "ParticleTest_RoundTrip.archetype";
    const std::string first = Print(saved, path);
    DataNodeLists read = LoadDataFile(path);
    ASSERT_EQ(read.groups.size(), 1u);
    ParticleComponent loaded;
    loaded.Load(read.groups[0]);
    ASSERT_EQ(loaded.GetEmitters().size(), 1u);
    ASSERT_EQ(loaded.GetEmitters()[0]->GetEffects().size(), 1u);
    const auto& back = static_cast<const PE_RadialSpread&>(*loaded.GetEmitters()[0]->GetEffects()[0]);
    EXPECT_EQ(back.GetSettings().rotation, 12.5f);
    EXPECT_EQ(back.GetSettings().range, 300.0f);
    EXPECT_TRUE(back.GetSettings().useSpeedStretch);
    EXPECT_FALSE(back.GetSettings().gravityOn);
    EXPECT_FALSE(back.GetSettings().isOnAtStart);
    EXPECT_EQ(back.GetSettings().positionOffset, glm::vec2(1.5f, -2.0f));
    EXPECT_EQ(back.GetColorKeys()[1], glm::vec4(1.0f, 0.0f, 0.5f, 0.125f));
    // Loading also starts the spawner with the saved lifetime, not just the setting.
    EXPECT_FLOAT_EQ(back.GetRemainingSpawnerTime(), 2.25f);

    DataNode again;
    loaded.Save(again);
    // Comparing the whole text of a second save covers the fields not checked one by one, such as
    // the speeds and the end size. The file can be overwritten because its contents were already
    // loaded.
    EXPECT_EQ(Print(again, path), first);
    std::filesystem::remove(path);
}

TEST(ParticleComponent, CloneEmitsFromItsOwnObjectAndShutdownClearsTheParticles)
{
    GraphicsTestEngine engine;
    ParticleLayerSet* layers = engine.Graphics().GetParticleLayers();
    ParticlePool* pool = layers->GetPool(ParticleComponent::kParticleLayer);
    auto* prototype = new ParticleComponent();
    auto* emitter = new ParticleEmitter(layers, ParticleComponent::kParticleLayer, nullptr);
    auto* effect = new PE_RadialSpread(pool, nullptr);
    effect->SetSettings(StillSettings(100.0f));
    emitter->AddEffect(effect);
    prototype->AddEmitter(emitter);

    {
        GameObject object("Sparks", 2, Transformation({300.0f, -40.0f}, 0.0f, {64.0f, 64.0f}));
        auto* clone = object.AddComponent(static_cast<ParticleComponent*>(prototype->Clone()));
        // The prototype goes before the clone is first used, so a clone still sharing its emitter
        // or effect would be working on freed memory.
        delete prototype;
        object.Initialize();
        float dt = 0.05f;
        object.Update(&dt);
        // 100 per second for 0.05 s makes 5. They appear at the object's position although the
        // effect was built with a null one, so the clone must have been tied to its own object by
        // then.
        ASSERT_EQ(pool->GetUsedCount(), 5u);
        for (Particle* p : pool->GetUsedList())
            EXPECT_EQ(p->GetPosition(), glm::vec2(300.0f, -40.0f));
        EXPECT_EQ(clone->GetPosition(), glm::vec2(300.0f, -40.0f));

        object.Shutdown();
        EXPECT_EQ(pool->GetUsedCount(), 0u);
    }
    // Checked after the object is destroyed: neither Shutdown nor the destructors may lose a
    // particle or return one twice.
    EXPECT_EQ(pool->GetFreeCount(), pool->GetSize());
}

TEST(ParticleComponent, EffectArchetypesBurstOnScreen)
{
    GraphicsTestEngine engine;
    LoadArchetypeTable(engine.Get().GetArchetypeTable());
    ParticlePool* pool = engine.Graphics().GetParticleLayers()->GetPool(ParticleComponent::kParticleLayer);
    for (const char* name : {"sparkEffect", "ExplosionEffect", "CrumbleParticleObject"})
    {
        SCOPED_TRACE(name);
        GameObject object(name, 4);
        for (BaseComponent* prototype : engine.Get().GetArchetype(name))
            object.AddComponent(prototype->Clone(), prototype->GetName());
        ASSERT_TRUE(object.HasComponent<ParticleComponent>("Default"));
        ASSERT_TRUE(object.HasComponent<TransformComponent>("Default"));
        object.Initialize();
        float dt = 1.0f / 60.0f;
        // The peak is recorded because a burst may already be fading by the end of the first half
        // second.
        std::size_t most = 0;
        for (int i = 0; i < 30; ++i)
        {
            object.Update(&dt);
            most = std::max(most, pool->GetUsedCount());
        }
        EXPECT_GE(most, 5u);
        // A burst ends: every effect's spawner has a lifetime, so spawning one per frame cannot
        // pile particles up.
        for (int i = 0; i < 240; ++i)
            object.Update(&dt);
        // Another 240 frames are 4 s, enough for spawners and particles to finish. The layer's
        // pool is shared by the three archetypes, so leftovers would also distort the next one's
        // count.
        EXPECT_EQ(pool->GetUsedCount(), 0u);
        object.Shutdown();
    }
}

TEST(ParticleEffect, GravityPullsByTheWorldsGravityTimesTheWeight)
{
    // The pull is read from the engine's world, so an engine is needed even though the pool and
    // the effect are local.
    GraphicsTestEngine engine;
    ParticlePool pool(10);
    const glm::vec2 position(0.0f, 0.0f);
    PE_RadialSpread effect(&pool, &position);
    PE_RadialSpread::Settings s = StillSettings(10.0f);
    s.gravityOn = true;
    s.minWeight = s.maxWeight = 2.0f;
    effect.SetSettings(s);
    effect.Update(0.1f);
    ASSERT_EQ(effect.GetLiveParticles().size(), 1u);
    const Particle& p = *effect.GetLiveParticles().front();
    // World gravity of -750 times weight 2 over 0.1 s gives -150. The particle starts at rest, so
    // its velocity comes from gravity alone.
    EXPECT_NEAR(p.GetVelocity().y, -750.0f * 2.0f * 0.1f, 1e-2f);
    EXPECT_EQ(p.GetPosition().y, 0.0f) << "the step moves by the velocity before the pull";
}
