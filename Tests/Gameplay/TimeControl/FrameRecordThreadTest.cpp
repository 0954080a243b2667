#include <gtest/gtest.h>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Gameplay/TimeControl/Frame.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Gameplay/TimeControl/FrameRecorder.h"
#include "Physics/RigidBody.h"
#include "Scenes/SnapshotScene.h"

namespace
{
constexpr int kFrames = 40;
// What the main thread writes once the frame is taken (the graphics update's part of a frame):
// the scene as it stands at a far-off frame.
constexpr int kElsewhere = 1000;

// Records frames [first, first + count) of the scene through the recorder, rewriting the scene
// between each Take and its Wait.
void RecordWhileRewriting(Scenes::SnapshotScene& scene, FrameRecorder& recorder, int first, int count)
{
    for (int frame = first; frame < first + count; ++frame)
    {
        scene.Step(frame);
        recorder.Take(scene.GetObjects());
        scene.Step(kElsewhere + frame);
        ASSERT_EQ(recorder.Wait(), nullptr);
    }
}

// Restores frame `back` steps from the newest and compares the movers with the scene at frame `at`.
void ExpectRestores(const FrameDeque& history, Scenes::SnapshotScene& scene, int back, int at)
{
    SCOPED_TRACE(back);
    for (const ObjectSnapshot& snapshot : history.GetFrame(back).GetObjectSnapshots())
        snapshot.RestoreComponents();
    for (int m = 0; m < Scenes::SnapshotScene::kMoverCount; ++m)
    {
        const GameObject& mover = *scene.GetMovers()[m];
        EXPECT_EQ(glm::vec2(mover.GetComponent<TransformComponent>()->GetTranslation()),
                  Scenes::SnapshotScene::MoverPosition(m, at));
        EXPECT_EQ(mover.GetComponent<RigidBody>()->GetVelocity(), Scenes::SnapshotScene::MoverVelocity(m, at));
    }
}
}  // namespace

// The main thread reads the live objects and hands the frame over; the recorder thread builds
// it from recorded data alone. The main thread rewrites the scene at once, as the graphics
// update does, and every frame still holds its own moment.
TEST(FrameRecordThreads, TheMainThreadMayChangeTheSceneOnceTheFrameIsTaken)
{
    Scenes::SnapshotScene scene;
    FrameDeque history;
    FrameRecorder recorder(history);
    RecordWhileRewriting(scene, recorder, 0, kFrames);
    ASSERT_EQ(history.GetSize(), static_cast<std::size_t>(kFrames));
    for (int back : {0, 1, 17, kFrames - 1})
        ExpectRestores(history, scene, back, kFrames - 1 - back);
}

// Stopping the recorder with a frame in hand finishes that frame first.
TEST(FrameRecordThreads, AFrameInHandIsFinishedWhenTheRecorderStops)
{
    Scenes::SnapshotScene scene;
    FrameDeque history;
    {
        FrameRecorder recorder(history);
        scene.Step(3);
        recorder.Take(scene.GetObjects());
    }
    ASSERT_EQ(history.GetSize(), 1u);
    scene.Step(50);
    ExpectRestores(history, scene, 0, 3);
}
