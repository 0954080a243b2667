#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Gameplay/TimeControl/Frame.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Physics/RigidBody.h"
#include "Scenes/SnapshotScene.h"

namespace
{
constexpr int kFrames = 40;
// What the main thread writes after the state is copied (the graphics update's part of a frame):
// the scene as it stands at a far-off frame.
constexpr int kElsewhere = 1000;
}  // namespace

// The recorder lets the main thread go once it has read the live objects; building the frame's
// runs afterwards reads only recorded data. The main thread then rewrites the scene while the
// recorder finishes, as the graphics update does, and every frame still holds its own moment.
TEST(FrameRecordThreads, TheMainThreadMayChangeTheSceneOnceTheStateIsCopied)
{
    Scenes::SnapshotScene scene;
    FrameDeque history;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        scene.Step(frame);
        std::atomic<bool> copied{false};
        std::thread recorder([&] {
            const Frame* previous = history.GetSize() > 0 ? &history.GetFrame(0) : nullptr;
            Frame made = Frame::Record(scene.GetObjects(), previous, [&copied] { copied.store(true, std::memory_order_release); });
            history.PushFront(std::move(made));
        });
        while (!copied.load(std::memory_order_acquire))
            std::this_thread::yield();
        scene.Step(kElsewhere + frame);
        recorder.join();
    }
    for (int back : {0, 1, 17, kFrames - 1})
    {
        SCOPED_TRACE(back);
        for (const ObjectSnapshot& snapshot : history.GetFrame(back).GetObjectSnapshots())
            snapshot.RestoreComponents();
        const int at = kFrames - 1 - back;
        for (int m = 0; m < Scenes::SnapshotScene::kMoverCount; ++m)
        {
            const GameObject& mover = *scene.GetMovers()[m];
            EXPECT_EQ(glm::vec2(mover.GetComponent<TransformComponent>()->GetTranslation()),
                      Scenes::SnapshotScene::MoverPosition(m, at));
            EXPECT_EQ(mover.GetComponent<RigidBody>()->GetVelocity(), Scenes::SnapshotScene::MoverVelocity(m, at));
        }
    }
}
