#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Physics/BoxCollider.h"
#include "Physics/CircleCollider.h"
#include "Physics/RigidBody.h"
#include "Scenes/PhysicsSceneRig.h"

namespace
{
// The recorder clones components on its own thread. Clones of colliders and bodies must read only
// what a snapshot keeps and touch nothing shared, so they stay clean beside a world that steps
// (and rewrites the corner bits of every listed collider) on the main thread.
TEST(PhysicsClone, ClonesBesideASteppingWorldShareNothing)
{
    PhysicsSceneRig rig;
    PhysicsSceneRig::BoxSpec floor;
    floor.name = "Floor";
    floor.position = {0.0f, -32.0f};
    floor.size = {1024.0f, 64.0f};
    rig.AddBox(floor);
    for (int i = 0; i < 8; ++i)
    {
        PhysicsSceneRig::BoxSpec crate;
        crate.position = {-400.0f + 100.0f * static_cast<float>(i), 40.0f + 30.0f * static_cast<float>(i)};
        crate.physType = 2;
        rig.AddBox(crate);
    }
    // Recorded objects: static shapes the step lists but does not move.
    std::vector<GameObject*> recorded;
    for (int i = 0; i < 4; ++i)
    {
        PhysicsSceneRig::BoxSpec tile;
        tile.name = "Tile";
        tile.position = {3000.0f + 100.0f * static_cast<float>(i), 0.0f};
        recorded.push_back(rig.AddBox(tile));
    }
    recorded.push_back(rig.AddCircle("Ball", {5000.0f, 0.0f}, 10.0f, 0));
    rig.Join();
    std::vector<const BaseComponent*> sources;
    for (GameObject* object : recorded)
    {
        for (BaseComponent* component : object->Components()) sources.push_back(component);
    }

    std::atomic<bool> stop{false};
    std::atomic<int> clones{0};
    std::thread recorder(
        [&]
        {
            while (!stop.load())
            {
                for (const BaseComponent* source : sources)
                {
                    std::unique_ptr<BaseComponent> clone(source->Clone());
                    if (clone)
                        clones.fetch_add(1);
                }
            }
        });
    // Step only once the recorder is cloning, so that the two always overlap, however the
    // threads are scheduled.
    while (clones.load() == 0)
        std::this_thread::yield();
    rig.Step(100);
    stop.store(true);
    recorder.join();
    EXPECT_GT(clones.load(), 0);
}
}  // namespace
