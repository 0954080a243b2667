#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/Transformation.h"
#include "Physics/AABB.h"
#include "Physics/BoxCollider.h"
#include "Physics/BroadPhase.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"
#include "Scenes/PhysicsSceneRig.h"

namespace
{
PhysicsSceneRig::BoxSpec Spec(const glm::vec2& position, const glm::vec2& size, int physType)
{
    PhysicsSceneRig::BoxSpec spec;
    spec.position = position;
    spec.size = size;
    spec.physType = physType;
    return spec;
}

// Every listed box that intersects the probe (closed intervals), by brute force.
std::vector<std::uint32_t> Expected(BroadPhase& broadPhase, const AABB& probe)
{
    std::vector<std::uint32_t> slots;
    for (std::uint32_t i = 0; i < broadPhase.GetBoxCount(); ++i)
    {
        if (broadPhase.GetBoxes()[i]->Intersects(probe))
            slots.push_back(i);
    }
    return slots;
}

// The step's unsorted search and the public sorted one find exactly the boxes that intersect,
// whatever their sizes: a floor far longer than the rest, tall walls, tiles and moving crates
// of several sizes, edges that only touch.
TEST(BroadPhase, SearchesFindExactlyTheIntersectingBoxes)
{
    PhysicsSceneRig rig;
    rig.AddBox(Spec({0.0f, -32.0f}, {4000.0f, 64.0f}, kPhysStatic));
    rig.AddBox(Spec({-1000.0f, 500.0f}, {64.0f, 1000.0f}, kPhysStatic));
    for (int i = 0; i < 40; ++i)
        rig.AddBox(Spec({-600.0f + 64.0f * static_cast<float>(i), 200.0f + 32.0f * static_cast<float>(i % 3)},
                        {64.0f, 64.0f}, kPhysStatic));
    for (int i = 0; i < 30; ++i)
    {
        const float size = 16.0f + 8.0f * static_cast<float>(i % 5);
        rig.AddBox(Spec({-500.0f + 37.0f * static_cast<float>(i), 20.0f + 45.0f * static_cast<float>(i % 7)},
                        {size, size * 1.5f}, kPhysNonRotating));
    }
    rig.AddBox(Spec({300.0f, 600.0f}, {900.0f, 20.0f}, kPhysNonRotating));  // a long moving beam
    rig.Join();
    rig.Step(3);
    BroadPhase& broadPhase = rig.World().GetBroadPhase();
    broadPhase.Rebuild();

    std::vector<AABB> probes;
    for (AABB* box : broadPhase.GetBoxes()) probes.push_back(*box);
    probes.emplace_back(glm::vec2(-2000.0f, -100.0f), glm::vec2(-1032.0f, 2000.0f));  // touches the wall
    probes.emplace_back(glm::vec2(5000.0f, 5000.0f), glm::vec2(5010.0f, 5010.0f));    // nothing
    probes.emplace_back(glm::vec2(-3000.0f, -3000.0f), glm::vec2(3000.0f, 3000.0f));  // everything
    std::vector<std::uint32_t> found;
    for (const AABB& probe : probes)
    {
        const std::vector<std::uint32_t> expected = Expected(broadPhase, probe);
        broadPhase.QueryBox(probe, found);
        EXPECT_EQ(found, expected);
        broadPhase.QueryBoxUnordered(probe, found);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
    }
}

// The step's search starts where the previous one ended, so it must find the same boxes
// whatever order the searches come in (forwards, backwards, far jumps, the same place twice),
// and after boxes leave and list positions shift (the sweep lists keep positions of their own).
TEST(BroadPhase, SearchesInAnyOrderAndAfterRemovalsFindExactlyTheIntersectingBoxes)
{
    PhysicsSceneRig rig;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 150; ++i)
        objects.push_back(rig.AddBox(
            Spec({64.0f * static_cast<float>(i), 64.0f * static_cast<float>(i % 4)}, {64.0f, 64.0f}, kPhysStatic)));
    for (int i = 0; i < 60; ++i)
        objects.push_back(rig.AddBox(Spec({160.0f * static_cast<float>(i), 300.0f + 20.0f * static_cast<float>(i % 5)},
                                          {40.0f, 40.0f}, kPhysNonRotating)));
    // Static boxes listed after the moving ones: a moving box leaving shifts their positions.
    for (int i = 0; i < 30; ++i)
        objects.push_back(rig.AddBox(Spec({300.0f * static_cast<float>(i), 200.0f}, {64.0f, 64.0f}, kPhysStatic)));
    rig.Join();
    rig.Step(2);
    BroadPhase& broadPhase = rig.World().GetBroadPhase();

    std::uint64_t state = 99;
    const auto next = [&state]()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>((state >> 33) % 10000u);
    };
    const auto probeAll = [&]()
    {
        std::vector<std::uint32_t> found;
        for (int i = 0; i < 300; ++i)
        {
            // Steady walks both ways with now and then a jump, boxes of many widths.
            const float x = i < 100 ? 40.0f * static_cast<float>(i) : i < 200 ? 9000.0f - 45.0f * static_cast<float>(i - 100)
                                                                            : next() - 200.0f;
            const float width = 1.0f + static_cast<float>(i % 7) * 50.0f;
            const AABB probe(glm::vec2(x, -10.0f + static_cast<float>(i % 9) * 40.0f),
                             glm::vec2(x + width, 30.0f + static_cast<float>(i % 9) * 40.0f));
            broadPhase.QueryBoxUnordered(probe, found);
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, Expected(broadPhase, probe)) << "probe " << i;
        }
    };
    probeAll();

    // A moving box leaves; then static boxes near the front and the back of the list.
    objects[170]->Shutdown();
    probeAll();
    for (std::size_t index : {3u, 140u, 0u, 235u})
        objects[index]->Shutdown();
    probeAll();
    rig.Step();
    probeAll();
}

TEST(BroadPhase, TheStaticTreeIsRebuiltOnlyWhenAStaticBoxChanges)
{
    PhysicsSceneRig rig;
    for (int i = 0; i < 20; ++i)
        rig.AddBox(Spec({64.0f * static_cast<float>(i), 0.0f}, {64.0f, 64.0f}, kPhysStatic));
    GameObject* crate = rig.AddBox(Spec({100.0f, 200.0f}, {32.0f, 32.0f}, kPhysNonRotating));
    rig.Join();
    rig.Step();
    BroadPhase& broadPhase = rig.World().GetBroadPhase();
    const std::uint64_t builds = broadPhase.GetStaticBuildCount();
    rig.Step(30);  // the crate falls and lands: only moving boxes change
    EXPECT_EQ(broadPhase.GetStaticBuildCount(), builds);

    // A moving box leaving shifts list positions but leaves the static set alone.
    crate->Shutdown();
    rig.Step();
    EXPECT_EQ(broadPhase.GetStaticBuildCount(), builds);

    // A static box joining, one moved by code and refreshed, one leaving: one build each.
    GameObject* tile = rig.AddBox(Spec({2000.0f, 0.0f}, {64.0f, 64.0f}, kPhysStatic));
    rig.Join();
    rig.Step();
    EXPECT_EQ(broadPhase.GetStaticBuildCount(), builds + 1);
    PhysicsSceneRig::Transform(*tile).SetTranslation(3000.0f, 0.0f);
    PhysicsSceneRig::Box(*tile).UpdateWorldShape(true);
    rig.Step();
    EXPECT_EQ(broadPhase.GetStaticBuildCount(), builds + 2);
    std::vector<std::uint32_t> found;
    broadPhase.QueryBox(AABB(glm::vec2(2990.0f, -5.0f), glm::vec2(3010.0f, 5.0f)), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(broadPhase.GetBoxes()[found[0]]->GetCollider(), &PhysicsSceneRig::Box(*tile));
    tile->Shutdown();
    rig.Step();
    EXPECT_EQ(broadPhase.GetStaticBuildCount(), builds + 3);
    broadPhase.QueryBox(AABB(glm::vec2(2990.0f, -5.0f), glm::vec2(3010.0f, 5.0f)), found);
    EXPECT_TRUE(found.empty());
}
}  // namespace
