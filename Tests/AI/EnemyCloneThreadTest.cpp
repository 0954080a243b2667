// The recorder thread clones every enemy of a running level each frame and drops old clones,
// while the main thread goes on with the frame: the swarm spawns, the Moros summons jumpers, the
// fly-pather walks its graph and the wall crawler circles. Under ThreadSanitizer this shows that a
// clone shares no owned state with its source; the checks show the recordings are whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AI/FlyPather.h"
#include "AI/MotherSwarmer.h"
#include "AI/WallCrawl.h"
#include "AITestSupport.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Gameplay/TimeControl/FrameDeque.h"

namespace
{
const std::string kScene = std::string(ORBRISK_TEST_DATA_DIR) + "/AI/Fixtures/EnemyScene.level";

std::size_t CountRecordedEnemies(const Frame& frame, const std::string& typeName)
{
    std::size_t count = 0;
    for (const ObjectSnapshot& object : frame.GetObjectSnapshots())
    {
        for (const ComponentSnapshot& component : object.GetComponents())
        {
            if (component.GetTypeName() == typeName)
                ++count;
        }
    }
    return count;
}
} // namespace

TEST(EnemyCloneThreads, TheRecorderClonesEnemiesBesideARunningLevel)
{
    AITest::Level level(AITest::kRecordInterval);
    level.Objects().LoadLevelObjects(kScene);
    GameObject* flyer = level.Objects().FindObject("FlyPather");

    // Beside the recorder, the main thread makes and drops copies of its own, as spawning an enemy
    // from an archetype does, and reads the walker the recorder's clones were made from.
    std::size_t mainThreadClones = 0;
    level.SetDrawWork([&] {
        for (GameObject* object : level.Objects().GetUpdateList())
        {
            for (BaseComponent* component : object->Components())
            {
                if (dynamic_cast<AI*>(component) == nullptr && dynamic_cast<WallCrawl*>(component) == nullptr)
                    continue;
                std::unique_ptr<BaseComponent> copy(component->Clone());
                ++mainThreadClones;
            }
        }
        const AIBody* body = flyer->GetComponent<FlyPather>()->GetBody();
        ASSERT_NE(body->GetCurrent(), nullptr);
    });

    // Enemies come and go meanwhile.
    for (int frame = 0; frame < 240; ++frame)
    {
        level.RunFrame();
        if (frame == 100)
            DestroyObject(level.Objects().FindObject("Swarmer1"));
        if (frame == 150)
            ReactivateObject(level.Objects().FindObject("Swarmer1"));
    }
    level.SetDrawWork(nullptr);

    EXPECT_GT(mainThreadClones, 240u * 9u);
    ASSERT_GT(level.History().GetSize(), 200u);
    const Frame& newest = level.History().GetFrame(0);
    EXPECT_EQ(CountRecordedEnemies(newest, FlyPather::TypeName()), 1u);
    EXPECT_EQ(CountRecordedEnemies(newest, WallCrawl::TypeName()), 1u);
    EXPECT_EQ(CountRecordedEnemies(newest, "class Swarmer"), 3u);
    EXPECT_GE(CountRecordedEnemies(newest, "class Jumper"), 2u);

    // Every recorded fly-pather walks on a walker of its own over the one shared graph.
    const FlyPather& live = *flyer->GetComponent<FlyPather>();
    for (std::size_t back : {std::size_t{0}, std::size_t{50}, std::size_t{199}})
    {
        const ObjectSnapshot* snapshot = AITest::FindSnapshot(level.History(), back, flyer);
        ASSERT_NE(snapshot, nullptr);
        for (const ComponentSnapshot& component : snapshot->GetComponents())
        {
            if (component.GetTypeName() != FlyPather::TypeName())
                continue;
            const auto& recorded = static_cast<const FlyPather&>(component.GetClone());
            EXPECT_NE(recorded.GetBody(), live.GetBody());
            EXPECT_EQ(recorded.GetBody()->GetPath(), live.GetBody()->GetPath());
        }
    }
}
