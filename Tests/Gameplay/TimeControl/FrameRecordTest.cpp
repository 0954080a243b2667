#include <gtest/gtest.h>

#include <string>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/UpdateComponent.h"
#include "Gameplay/TimeControl/Frame.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Scenes/SnapshotScene.h"

namespace
{
constexpr int kFrames = 10;

// Records kFrames frames of the scene, stepping it before each.
void RecordScene(Scenes::SnapshotScene& scene, FrameDeque& history, int frames = kFrames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        scene.Step(frame);
        history.PushFront(Frame::Record(scene.GetObjects(), history.GetSize() > 0 ? &history.GetFrame(0) : nullptr));
    }
}

const ObjectSnapshot& SnapshotOf(const Frame& frame, const GameObject* object)
{
    for (const ObjectSnapshot& snapshot : frame.GetObjectSnapshots())
    {
        if (snapshot.GetObject() == object)
            return snapshot;
    }
    throw std::out_of_range("object not recorded");
}

// A component whose class says whether it is recorded and whether it can compare its state.
class FlaggedComponent : public UpdateComponent
{
    COMPONENT_TYPE(FlaggedComponent)
public:
    FlaggedComponent(bool recorded = true, bool comparable = false)
        : UpdateComponent(TypeInfo()), m_recorded(recorded), m_comparable(comparable)
    {
    }
    FlaggedComponent(const FlaggedComponent& other) = default;
    BaseComponent* Clone() const override
    {
        EXPECT_TRUE(m_recorded) << "a component left out of frames was cloned";
        return new FlaggedComponent(*this);
    }
    bool IsRecordedInFrames() const override { return m_recorded; }
    bool HasSameRestoredState(const BaseComponent&) const override { return m_comparable; }

private:
    bool m_recorded;
    bool m_comparable;
};
}  // namespace

GenerateClassData(FlaggedComponent)

// What is recorded and what is shared are properties of the component, whatever its names.
TEST(FrameRecord, ComponentsDecideWhetherTheyAreRecordedAndShared)
{
    GameObject object("Thing", 4, Transformation(glm::vec2(1.0f, 2.0f), 0.0f, glm::vec2(1.0f)));
    object.AddComponent(new FlaggedComponent(false, false), "Left out");
    object.AddComponent(new FlaggedComponent(true, false), "Not comparable");
    object.AddComponent(new FlaggedComponent(true, true), "Comparable");
    const std::vector<GameObject*> objects = {&object};
    const Frame first = Frame::Record(objects, nullptr);
    const Frame second = Frame::Record(objects, &first);

    const auto& before = SnapshotOf(first, &object).GetComponents();
    const auto& now = SnapshotOf(second, &object).GetComponents();
    ASSERT_EQ(now.size(), 3u);  // the transform and two flagged components
    ASSERT_EQ(before.size(), 3u);
    for (std::size_t i = 0; i < now.size(); ++i)
    {
        const std::string& name = now[i].GetComponentName();
        EXPECT_NE(name, "Left out");
        // The still transform and the comparable component keep their clones.
        EXPECT_EQ(now[i].SharesCloneWith(before[i]), name != "Not comparable") << name;
    }
}

TEST(FrameRecord, StillObjectsShareTheirWholeListAndMoversOnlyTheirStillParts)
{
    Scenes::SnapshotScene scene;
    FrameDeque history;
    RecordScene(scene, history, 2);
    const Frame& newer = history.GetFrame(0);
    const Frame& older = history.GetFrame(1);
    ASSERT_EQ(newer.GetObjectSnapshots().size(), scene.GetObjects().size());

    const GameObject* tile = scene.GetObjects().front();
    EXPECT_EQ(SnapshotOf(newer, tile).GetSharedComponents(), SnapshotOf(older, tile).GetSharedComponents());

    const GameObject* mover = scene.GetMovers().front();
    const auto& now = SnapshotOf(newer, mover).GetComponents();
    const auto& before = SnapshotOf(older, mover).GetComponents();
    ASSERT_EQ(now.size(), 4u);
    ASSERT_EQ(before.size(), 4u);
    for (std::size_t i = 0; i < now.size(); ++i)
    {
        const bool moves = now[i].GetTypeName() == TransformComponent::TypeName() ||
                           now[i].GetTypeName().find("Body") != std::string::npos;
        EXPECT_EQ(now[i].SharesCloneWith(before[i]), !moves) << now[i].GetTypeName();
    }
}

TEST(FrameRecord, RestoringKStepsBackGivesThatFramesState)
{
    Scenes::SnapshotScene scene;
    FrameDeque history;
    RecordScene(scene, history);
    for (int back : {0, 3, kFrames - 1})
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
            if (scene.BodiesRestoreVelocity())
            {
                EXPECT_EQ(scene.BodyVelocity(mover), Scenes::SnapshotScene::MoverVelocity(m, at));
            }
        }
    }
}

TEST(FrameRecord, AComponentAddedLaterGetsANewListThatKeepsTheOldClones)
{
    Scenes::SnapshotScene scene;
    FrameDeque history;
    RecordScene(scene, history, 1);
    GameObject* tile = scene.GetObjects().front();
    tile->AddComponent(new TransformComponent(), "Marker");
    RecordScene(scene, history, 1);

    const auto& now = SnapshotOf(history.GetFrame(0), tile).GetComponents();
    const auto& before = SnapshotOf(history.GetFrame(1), tile).GetComponents();
    EXPECT_EQ(now.size(), before.size() + 1);
    int shared = 0;
    for (const ComponentSnapshot& a : now)
    {
        for (const ComponentSnapshot& b : before)
            shared += a.SharesCloneWith(b) ? 1 : 0;
    }
    EXPECT_EQ(shared, static_cast<int>(before.size()));
}

TEST(FrameRecord, StateWithoutAPlayerRecordsANullPlayer)
{
    Scenes::SnapshotScene scene;
    const Frame frame = Frame::Record(scene.GetObjects(), nullptr);
    EXPECT_EQ(frame.GetPlayer(), nullptr);
    EXPECT_TRUE(frame.GetPlayerComponents().empty());
}
