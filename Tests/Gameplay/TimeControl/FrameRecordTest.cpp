#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <memory>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Graphics/ParallaxComponent.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Graphics/SpriteComponent.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/UpdateComponent.h"
#include "Gameplay/Level/CrumbleTileComponent.h"
#include "Gameplay/Level/GroundPoundTileComponent.h"
#include "Gameplay/Level/LevelDataComponent.h"
#include "Gameplay/Level/MovingTileComponent.h"
#include "Gameplay/Player/PoundComponent.h"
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

// The level's tiles and trigger boxes restore nothing of their own on a rewind (their transforms
// and bodies are recorded beside them): one clone serves every frame, so that an object of a
// level is not cloned anew each frame for them.
TEST(FrameRecord, LevelComponentsThatRestoreNothingKeepOneClone)
{
    GameObject object("Level piece", 4, Transformation());
    object.AddComponent(new CrumbleTileComponent());
    object.AddComponent(new MovingTileComponent());
    object.AddComponent(new LevelDataComponent());
    const std::vector<GameObject*> objects = {&object};
    const Frame first = Frame::Record(objects, nullptr);
    const Frame second = Frame::Record(objects, &first);
    EXPECT_EQ(SnapshotOf(second, &object).GetSharedComponents(), SnapshotOf(first, &object).GetSharedComponents());
    EXPECT_EQ(SnapshotOf(second, &object).GetComponents().size(), 4u);
}

// The same for the pound: its tiles, and the shards each ground pound and dash leaves behind. A
// level played hard makes a shard at every pound, and every shard stays filed (shut down) until the
// level unloads: cloned anew each frame, the shards and the 70 pound tiles of W1_L3 held more
// than half of its history. A still one shares its whole list, and a run of still ones the run.
TEST(FrameRecord, PoundTilesAndShardsKeepOneClone)
{
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> objects;
    for (int i = 0; i < static_cast<int>(Frame::kRunLength); ++i)
    {
        owned.push_back(std::make_unique<GameObject>(i % 2 == 0 ? "PoundTile" : "PoundObject", 2, Transformation()));
        if (i % 2 == 0)
            owned.back()->AddComponent(new GroundPoundTileComponent(), "Default");
        else
            owned.back()->AddComponent(new PoundComponent(), "Default");
        objects.push_back(owned.back().get());
    }
    const Frame first = Frame::Record(objects, nullptr);
    const Frame second = Frame::Record(objects, &first);
    for (const GameObject* object : objects)
    {
        const auto& before = SnapshotOf(first, object);
        const auto& now = SnapshotOf(second, object);
        EXPECT_EQ(now.GetSharedComponents(), before.GetSharedComponents()) << object->GetName();
        EXPECT_EQ(now.GetComponents().size(), 2u) << object->GetName();  // the transform beside it
    }
    ASSERT_EQ(second.GetRuns().size(), 1u);
    EXPECT_EQ(second.GetRuns()[0], first.GetRuns()[0]);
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
    // A run of still tiles is the previous frame's run itself; the runs with movers are new.
    EXPECT_EQ(newer.GetRuns().front(), older.GetRuns().front());
    EXPECT_NE(newer.GetRuns().back(), older.GetRuns().back());

    // The collider is left out (it restores nothing); the transform and the body are packed
    // state over the clones they keep sharing.
    const GameObject* mover = scene.GetMovers().front();
    const auto& now = SnapshotOf(newer, mover).GetComponents();
    const auto& before = SnapshotOf(older, mover).GetComponents();
    ASSERT_EQ(now.size(), 3u);
    ASSERT_EQ(before.size(), 3u);
    for (std::size_t i = 0; i < now.size(); ++i)
    {
        EXPECT_NE(now[i].GetTypeName(), BoxCollider::TypeName());
        const bool moves = now[i].GetTypeName() == TransformComponent::TypeName() ||
                           now[i].GetTypeName() == RigidBody::TypeName();
        EXPECT_EQ(now[i].SharesCloneWith(before[i]), !moves) << now[i].GetTypeName();
        EXPECT_EQ(now[i].IsPacked(), moves) << now[i].GetTypeName();
        EXPECT_EQ(now[i].GetSharedClone(), before[i].GetSharedClone()) << now[i].GetTypeName();
    }
}

// Every restored field of every recorded class, as the scene held it when a frame was recorded:
// taken on the main thread beside the recorder's frame, compared after restoring that frame.
class RecordedState
{
public:
    explicit RecordedState(const std::vector<GameObject*>& objects)
    {
        for (const GameObject* object : objects)
        {
            for (const BaseComponent* component : object->Components())
            {
                if (!component->IsRecordedInFrames())
                    continue;
                Entry entry{component, std::unique_ptr<BaseComponent>(component->Clone())};
                if (const auto* body = dynamic_cast<const RigidBody*>(component))
                {
                    entry.velocity = body->GetVelocity3();
                    entry.angularVelocity = body->GetAngularVelocity();
                    entry.gravity = body->UsesGravity();
                }
                m_entries.push_back(std::move(entry));
            }
        }
    }

    // Compares the live components with what was taken; returns how many were compared.
    int ExpectRestored() const
    {
        for (const Entry& entry : m_entries)
        {
            const BaseComponent& live = *entry.live;
            const std::string where = live.GetOwner()->GetName() + "/" + live.GetName() + " " + live.GetTypeName();
            if (const auto* transform = dynamic_cast<const TransformComponent*>(&live))
            {
                const auto& then = static_cast<const TransformComponent&>(*entry.taken);
                EXPECT_EQ(transform->GetTranslation(), then.GetTranslation()) << where;
                EXPECT_EQ(transform->GetRotation(), then.GetRotation()) << where;
                EXPECT_EQ(transform->GetScale(), then.GetScale()) << where;
            }
            else if (const auto* body = dynamic_cast<const RigidBody*>(&live))
            {
                EXPECT_EQ(body->GetVelocity3(), entry.velocity) << where;
                EXPECT_EQ(body->GetAngularVelocity(), entry.angularVelocity) << where;
                EXPECT_EQ(body->UsesGravity(), entry.gravity) << where;
            }
            else if (const auto* sprite = dynamic_cast<const SpriteComponent*>(&live))
            {
                const auto& then = static_cast<const SpriteComponent&>(*entry.taken);
                EXPECT_EQ(sprite->GetTexture(), then.GetTexture()) << where;
                EXPECT_EQ(sprite->GetTransformName(), then.GetTransformName()) << where;
                EXPECT_EQ(sprite->IsTextured(), then.IsTextured()) << where;
                EXPECT_TRUE(SpriteComponent::SameRestoredState(*sprite, then)) << where;
            }
            else if (const auto* animation = dynamic_cast<const C_SpineAnimation*>(&live))
            {
                const auto& then = static_cast<const C_SpineAnimation&>(*entry.taken);
                EXPECT_EQ(animation->GetAnimationName(), then.GetAnimationName()) << where;
                EXPECT_EQ(animation->GetSkeletonName(), then.GetSkeletonName()) << where;
                EXPECT_EQ(animation->IsLooping(), then.IsLooping()) << where;
                EXPECT_TRUE(animation->IsRestored()) << where;
                // Layer, track time and speed, bit for bit.
                EXPECT_TRUE(C_SpineAnimation::SameRestoredState(*animation, then)) << where;
            }
            else if (const auto* parallax = dynamic_cast<const ParallaxComponent*>(&live))
            {
                const auto& then = static_cast<const ParallaxComponent&>(*entry.taken);
                EXPECT_EQ(parallax->GetLayerCount(), then.GetLayerCount()) << where;
            }
            else
            {
                ADD_FAILURE() << "no comparison for " << where;
            }
        }
        return static_cast<int>(m_entries.size());
    }

private:
    struct Entry
    {
        const BaseComponent* live;
        std::unique_ptr<BaseComponent> taken;
        glm::vec3 velocity{0.0f};
        float angularVelocity = 0.0f;
        bool gravity = true;
    };
    std::vector<Entry> m_entries;
};

TEST(FrameRecord, RestoringKFramesBackGivesEveryRestoredFieldOfThatFrame)
{
    constexpr int kRecorded = 95;  // past three changes of gravity, picture and animation
    Scenes::SnapshotScene scene;
    FrameDeque history;
    std::vector<RecordedState> states;
    for (int frame = 0; frame < kRecorded; ++frame)
    {
        scene.Step(frame);
        history.PushFront(Frame::Record(scene.GetObjects(), history.GetSize() > 0 ? &history.GetFrame(0) : nullptr));
        states.emplace_back(scene.GetObjects());
    }
    // The scene runs on, so that every restore has something to undo.
    scene.Step(500);
    for (int back : {0, 1, 29, 30, 31, 64, kRecorded - 1})
    {
        SCOPED_TRACE("back " + std::to_string(back));
        int restored = 0;
        for (const ObjectSnapshot& snapshot : history.GetFrame(back).GetObjectSnapshots())
            restored += snapshot.RestoreComponents();
        const RecordedState& expected = states[kRecorded - 1 - back];
        EXPECT_EQ(restored, expected.ExpectRestored());
        const int at = kRecorded - 1 - back;
        EXPECT_EQ(glm::vec2(scene.GetMovers()[7]->GetComponent<TransformComponent>()->GetTranslation()),
                  Scenes::SnapshotScene::MoverPosition(7, at));
        EXPECT_EQ(scene.GetMovers()[7]->GetComponent<RigidBody>()->GetVelocity(), Scenes::SnapshotScene::MoverVelocity(7, at));
    }
}

// An object destroyed after a frame is still in that frame, alive; restoring the frame puts its
// state back and its manager brings it back.
TEST(FrameRecord, AnObjectDestroyedAfterAFrameComesBackWithThatFramesState)
{
    GameObjectManager manager;
    GameObject* stays = manager.CreateObject("Stays", 2, Transformation(glm::vec2(0.0f), 0.0f, glm::vec2(1.0f)));
    GameObject* goes = manager.CreateObject("Goes", 2, Transformation(glm::vec2(10.0f, 20.0f), 0.5f, glm::vec2(3.0f)));
    goes->AddComponent(new TransformComponent(glm::vec2(1.0f, 2.0f), 0.0f, glm::vec2(4.0f)), "Marker");
    FrameDeque history;
    auto record = [&] {
        history.PushFront(Frame::Record(manager.GetFiledObjects(), history.GetSize() > 0 ? &history.GetFrame(0) : nullptr));
    };
    record();
    goes->GetComponent<TransformComponent>()->SetTranslation(glm::vec2(11.0f, 21.0f));
    record();  // the frame the rewind goes back to
    goes->GetComponent<TransformComponent>()->SetTranslation(glm::vec2(50.0f, 60.0f));
    goes->GetComponent<TransformComponent>("Marker")->SetRotation(2.0f);
    manager.DestroyObject(goes);
    ASSERT_TRUE(goes->IsDestroyed());
    stays->GetComponent<TransformComponent>()->SetTranslation(glm::vec2(5.0f, 5.0f));
    record();
    record();

    EXPECT_EQ(SnapshotOf(history.GetFrame(0), goes).GetLifeState(), kLifeShutDown);
    const ObjectSnapshot& then = SnapshotOf(history.GetFrame(2), goes);
    EXPECT_EQ(then.GetLifeState(), kLifeInitialized);
    for (const ObjectSnapshot& snapshot : history.GetFrame(2).GetObjectSnapshots())
        snapshot.RestoreComponents();
    if (then.GetLifeState() == kLifeInitialized && goes->IsDestroyed())
        manager.ReactivateObject(goes->GetName(), goes->GetID());

    EXPECT_FALSE(goes->IsDestroyed());
    EXPECT_EQ(goes->GetLifeState(), kLifeInitialized);
    EXPECT_EQ(glm::vec2(goes->GetComponent<TransformComponent>()->GetTranslation()), glm::vec2(11.0f, 21.0f));
    EXPECT_EQ(goes->GetComponent<TransformComponent>()->GetRotation(), 0.5f);
    EXPECT_EQ(goes->GetComponent<TransformComponent>()->GetScale(), glm::vec3(3.0f, 3.0f, 1.0f));
    EXPECT_EQ(goes->GetComponent<TransformComponent>("Marker")->GetRotation(), 0.0f);
    EXPECT_EQ(glm::vec2(stays->GetComponent<TransformComponent>()->GetTranslation()), glm::vec2(0.0f));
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

// The recorder keeps each object's recorded components from frame to frame; whatever changes in
// the object's components between two frames, the next frame records them as they are then and
// restores into them.
TEST(FrameRecord, ComponentsChangedBetweenFramesAreRecordedAsTheyAreNow)
{
    struct Case
    {
        const char* change;
        bool startsWithMarker;
        std::function<void(GameObject&)> apply;
        float markerX;  // where the "Marker" transform's restore puts it; NAN: no marker recorded
    };
    const Case cases[] = {
        {"added", false, [](GameObject& o) { o.AddComponent(new TransformComponent(glm::vec2(5.0f), 0.0f, glm::vec2(1.0f)), "Marker"); }, 5.0f},
        {"removed", true, [](GameObject& o) { o.RemoveComponent<TransformComponent>("Marker"); }, NAN},
        {"replaced by one of the same class and name", true,
         [](GameObject& o) {
             o.RemoveComponent<TransformComponent>("Marker");
             o.AddComponent(new TransformComponent(glm::vec2(7.0f), 0.0f, glm::vec2(1.0f)), "Marker");
         },
         7.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        GameObject object("Thing", 4, Transformation(glm::vec2(1.0f), 0.0f, glm::vec2(1.0f)));
        if (c.startsWithMarker)
            object.AddComponent(new TransformComponent(glm::vec2(3.0f), 0.0f, glm::vec2(1.0f)), "Marker");
        const std::vector<GameObject*> objects = {&object};
        FrameDeque history;
        for (int i = 0; i < 3; ++i)
            history.PushFront(Frame::Record(objects, history.GetSize() > 0 ? &history.GetFrame(0) : nullptr));
        c.apply(object);
        history.PushFront(Frame::Record(objects, &history.GetFrame(0)));
        if (object.HasComponentByTypeName(TransformComponent::TypeName(), "Marker"))
        {
            object.GetComponent<TransformComponent>("Marker")->SetTranslation(glm::vec2(100.0f));
        }
        object.GetComponent<TransformComponent>()->SetTranslation(glm::vec2(100.0f));

        const ObjectSnapshot& now = SnapshotOf(history.GetFrame(0), &object);
        EXPECT_EQ(now.GetComponents().size(), std::isnan(c.markerX) ? 1u : 2u);
        EXPECT_EQ(now.RestoreComponents(), std::isnan(c.markerX) ? 1 : 2);
        EXPECT_EQ(glm::vec2(object.GetComponent<TransformComponent>()->GetTranslation()), glm::vec2(1.0f));
        if (!std::isnan(c.markerX))
        {
            EXPECT_EQ(object.GetComponent<TransformComponent>("Marker")->GetTranslation().x, c.markerX);
        }
    }
}

TEST(FrameRecord, StateWithoutAPlayerRecordsANullPlayer)
{
    Scenes::SnapshotScene scene;
    const std::vector<GameObject*> tiles(scene.GetObjects().begin(), scene.GetObjects().begin() + 3);
    const Frame frame = Frame::Record(tiles, nullptr);
    EXPECT_EQ(frame.GetPlayer(), nullptr);
    EXPECT_TRUE(frame.GetPlayerComponents().empty());
}

TEST(FrameRecord, ThePlayerIsRecordedTwiceAndItsPackedStateReadsBackAsAClone)
{
    Scenes::SnapshotScene scene;
    scene.Step(12);
    const Frame frame = Frame::Record(scene.GetObjects(), nullptr);
    ASSERT_EQ(frame.GetPlayer(), &scene.GetPlayer());
    EXPECT_EQ(&frame.GetPlayerComponents(), &SnapshotOf(frame, &scene.GetPlayer()).GetComponents());
    for (const ComponentSnapshot& component : frame.GetPlayerComponents())
    {
        if (component.GetTypeName() == RigidBody::TypeName())
        {
            EXPECT_EQ(static_cast<const RigidBody&>(component.GetClone()).GetVelocity(),
                      scene.GetPlayer().GetComponent<RigidBody>()->GetVelocity());
        }
        if (component.GetTypeName() == TransformComponent::TypeName())
        {
            EXPECT_EQ(static_cast<const TransformComponent&>(component.GetClone()).GetTranslation(),
                      scene.GetPlayer().GetComponent<TransformComponent>()->GetTranslation());
        }
    }
}
