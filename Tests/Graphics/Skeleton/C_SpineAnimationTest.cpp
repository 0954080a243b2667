// The skeleton component on a game object: its life cycle with the time-control listener, the
// signal table, snapshots and restores, and its saved keys. No engine runs here, so skeletons
// are not filed in a graphics system; the fixture skeletons live in Tests/Graphics/Skeleton/Fixtures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Data/DataNode.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Objects/GameObject.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Graphics/Skeleton/Runtime/ClipPlayer.h"
#include "Graphics/Skeleton/SpineObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Gameplay/Input/ActionSignal.h"
#include "SkeletonFixtureFolder.h"

namespace
{
// The count covers the whole event system, not one component, so each test takes it before
// initialising and checks the difference instead of an absolute number.
std::size_t ListenerCount()
{
    return EventSystem<ActionSignal>::GetListenerCount();
}

// The tests read the component as soon as this returns, so the dispatch has to happen here; no
// engine loop runs to do it later.
void Deliver(ActionSignal signal)
{
    EventSystem<ActionSignal>::Send(signal);
    EventSystem<ActionSignal>::Instance().Dispatch();
}

// An object at (5, 7) with the "arm" skeleton on it, not yet initialised.
class SkeletonObject : public ::testing::Test
{
protected:
    SkeletonObject() : m_object("Thing", 2, Transformation({5.0f, 7.0f}, 0.0f, {1.0f, 1.0f}))
    {
        m_animation = m_object.AddComponent(new C_SpineAnimation());
        // Set before any Initialize, because that is when the skeleton is built from this name.
        // The missing-asset test relies on the same gap to put in another name.
        m_animation->SetSkeletonName("arm");
    }

    // Declared before the object so that it is constructed first and destroyed last: the fixture
    // folder is there for as long as the object and its skeleton are.
    SkeletonFixtureFolder m_folder;
    GameObject m_object;
    // Borrowed from m_object, which holds the component. It must not be used once a test has
    // removed the component.
    C_SpineAnimation* m_animation = nullptr;
};

TEST_F(SkeletonObject, InitialiseBuildsAnActiveSkeletonOnTheOwnersTransform)
{
    const std::size_t before = ListenerCount();
    m_object.Initialize();
    SpineObject* spine = m_animation->GetSpineObject();
    ASSERT_TRUE(spine);
    EXPECT_TRUE(spine->IsActive());
    EXPECT_EQ(spine->GetLayer(), C_SpineAnimation::kDefaultLayer);
    // Addresses are compared, not values: the skeleton has to point at the owner's own
    // transformation, and a copy with equal numbers would fail.
    EXPECT_EQ(spine->GetTransform(), &m_object.GetComponent<TransformComponent>()->GetTransformation());
    EXPECT_EQ(ListenerCount(), before + 1);
    // An id of 0 stands for "not subscribed", which is also what Shutdown has to put back.
    EXPECT_NE(m_animation->GetListenerId(), 0);
    // The component's animation name ("idle") is not applied: a new skeleton plays its first.
    EXPECT_EQ(spine->GetAnimationState().GetCurrent(0)->clip->GetName(), "wave");

    m_object.Shutdown();
    EXPECT_EQ(m_animation->GetSpineObject(), nullptr);
    EXPECT_EQ(m_animation->GetListenerId(), 0);
    EXPECT_EQ(ListenerCount(), before);
}

TEST_F(SkeletonObject, ReinitialisingSubscribesExactlyOneListener)
{
    const std::size_t before = ListenerCount();
    // Several rounds make a leak add up: if Shutdown left its listener behind, the count after the
    // last Initialize would be before + 4, not before + 1.
    for (int round = 0; round < 3; ++round)
    {
        m_object.Initialize();
        m_object.Shutdown();
    }
    m_object.Initialize();
    EXPECT_EQ(ListenerCount(), before + 1);
    // Initialising again without a shutdown keeps the one listener and replaces the skeleton.
    m_animation->Initialize();
    EXPECT_EQ(ListenerCount(), before + 1);
    ASSERT_TRUE(m_animation->GetSpineObject());
}

TEST_F(SkeletonObject, DeletingAnInitialisedComponentDropsItsListener)
{
    const std::size_t before = ListenerCount();
    m_object.Initialize();
    ASSERT_EQ(ListenerCount(), before + 1);
    // The component goes without a Shutdown first, so its removal alone has to end the
    // subscription.
    m_object.RemoveComponent<C_SpineAnimation>();
    EXPECT_EQ(ListenerCount(), before);
    Deliver(ActionSignal::TimeStop);  // nobody left to call
}

TEST_F(SkeletonObject, TimeControlSignalsSetThePlaybackSpeed)
{
    m_object.Initialize();
    // Differs from both 0 and 1, so a signal that leaves the speed alone can be told from one that
    // stops or resumes time.
    constexpr float kUnchanged = 0.5f;
    // Runs from 0 up to and including MenuCancel. A signal placed after MenuCancel in the enum is
    // not covered until this bound moves.
    for (int value = 0; value <= static_cast<int>(ActionSignal::MenuCancel); ++value)
    {
        const auto signal = static_cast<ActionSignal>(value);
        float expected = kUnchanged;
        if (signal == ActionSignal::TimeStop)
            expected = 0.0f;
        else if (signal == ActionSignal::TimeResume || signal == ActionSignal::TimeUnwind ||
                 signal == ActionSignal::TimeCancel)
            expected = 1.0f;
        // Reset on each pass, since the signal before may have left the speed at 0 or 1.
        m_animation->SetTimeScale(kUnchanged);
        Deliver(signal);
        EXPECT_FLOAT_EQ(m_animation->GetTimeScale(), expected) << "signal " << value;
        EXPECT_FLOAT_EQ(m_animation->GetSpineObject()->GetTimeScale(), expected) << "signal " << value;
    }
}

TEST_F(SkeletonObject, ARestoredComponentReappliesItsAnimationWhenInitialisedAgain)
{
    m_object.Initialize();
    m_animation->SetAnimation("reach", false);
    m_animation->GetSpineObject()->Update(0.4f);
    m_animation->GetSpineObject()->Update(0.0f);
    float dt = 0.0f;
    // The skeleton has been advanced by 0.4; the component's own Update, with a zero step, follows
    // before its track time is read and then recorded by Clone.
    m_animation->Update(&dt);
    EXPECT_FLOAT_EQ(m_animation->GetTrackTime(), 0.4f);

    std::unique_ptr<BaseComponent> recorded(m_animation->Clone());
    // Moves the component away from the recorded "reach", not looping, so the checks below can't
    // pass on leftover state. The Shutdown then drops the skeleton, which leaves the next
    // Initialize to apply what was restored.
    m_animation->SetAnimation("wave", true);
    m_object.Shutdown();
    EXPECT_EQ(m_animation->CopyStateFrom(recorded.get()), m_animation);
    EXPECT_TRUE(m_animation->IsRestored());
    m_object.Initialize();

    // Read from the skeleton's track 0, not from the component's getters, to show that the
    // restored values reached playback. Without a restore, a new skeleton would be playing "wave"
    // here.
    const rig::PlayEntry* entry = m_animation->GetSpineObject()->GetAnimationState().GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->clip->GetName(), "reach");
    EXPECT_FALSE(entry->loop);
    EXPECT_FLOAT_EQ(entry->trackTime, 0.4f);
}

TEST_F(SkeletonObject, ClonesCopyTheRecordedStateButNoSkeletonOrListener)
{
    m_object.Initialize();
    m_animation->SetLayer(10);
    m_animation->SetAnimation("reach", true);
    m_animation->SetTimeScale(2.5f);
    EXPECT_EQ(m_animation->GetSpineObject()->GetLayer(), 10);

    std::unique_ptr<C_SpineAnimation> clone(static_cast<C_SpineAnimation*>(m_animation->Clone()));
    EXPECT_EQ(clone->GetLayer(), 10);
    EXPECT_EQ(clone->GetSkeletonName(), "arm");
    EXPECT_EQ(clone->GetAnimationName(), "reach");
    EXPECT_TRUE(clone->IsLooping());
    // The source runs at 2.5, but a clone starts at 1. CopyStateFrom differs: below it carries the
    // 2.5 over.
    EXPECT_FLOAT_EQ(clone->GetTimeScale(), 1.0f);
    EXPECT_EQ(clone->GetSpineObject(), nullptr);
    EXPECT_EQ(clone->GetListenerId(), 0);
    EXPECT_FALSE(clone->IsRestored());
    EXPECT_EQ(clone->GetOwner(), nullptr);

    // Restoring copies the time scale too, and leaves the live skeleton as it is.
    C_SpineAnimation target;
    target.CopyStateFrom(m_animation);
    EXPECT_FLOAT_EQ(target.GetTimeScale(), 2.5f);
    EXPECT_EQ(target.GetLayer(), 10);
}

TEST_F(SkeletonObject, WithoutASkeletonQueriesAnswerEmpty)
{
    testing::internal::CaptureStdout();
    EXPECT_TRUE(m_animation->GetWorldVertices().empty());
    // The match is exact, so the message must appear once and nothing else may be printed between
    // the capture and this line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No vertices in this spine object\n");
    EXPECT_FLOAT_EQ(m_animation->GetTrackTime(), 0.0f);
    m_animation->SetAnimation("reach", true);
    EXPECT_EQ(m_animation->GetAnimationName(), "reach") << "stored for the next skeleton";
    m_animation->SetLayer(3);
    EXPECT_EQ(m_animation->GetLayer(), 3);
    m_animation->ChangeSkeleton("boxes");
    EXPECT_EQ(m_animation->GetSpineObject(), nullptr);

    m_object.Initialize();
    // Four points also show that "arm" was built: the ChangeSkeleton call above had no skeleton to
    // swap and left no trace, and "boxes" would give no vertices.
    EXPECT_EQ(m_animation->GetWorldVertices().size(), 4u) << "the mesh's four points";
}

TEST_F(SkeletonObject, ChangeSkeletonSwapsTheAssetButKeepsTheName)
{
    m_object.Initialize();
    m_animation->ChangeSkeleton("boxes");
    ASSERT_TRUE(m_animation->GetSpineObject());
    EXPECT_EQ(m_animation->GetSpineObject()->GetName(), "boxes");
    EXPECT_TRUE(m_animation->GetSpineObject()->IsActive());
    EXPECT_EQ(m_animation->GetSkeletonName(), "arm");
    EXPECT_TRUE(m_animation->GetWorldVertices().empty());
}

TEST_F(SkeletonObject, AMissingAssetFailsInitialiseWithTheFileNameAndLeavesNothingBehind)
{
    const std::size_t before = ListenerCount();
    m_animation->SetSkeletonName("missing");
    try
    {
        m_object.Initialize();
        // FAIL records the failure and returns from the test, so the checks after the catch run
        // only when the exception was thrown.
        FAIL() << "a missing skeleton loaded";
    }
    catch (const SpineObject::AtlasNotFound& error)
    {
        EXPECT_NE(std::string(error.what()).find("'Data/Spine/missing.atlas'"), std::string::npos) << error.what();
    }
    EXPECT_EQ(m_animation->GetSpineObject(), nullptr);
    // The failed Initialize must not leave a subscription behind for a component that has no
    // skeleton.
    EXPECT_EQ(ListenerCount(), before);
}

TEST(C_SpineAnimation, SavesAndLoadsTheSkeletonName)
{
    C_SpineAnimation animation;
    EXPECT_EQ(animation.GetSkeletonName(), "raptor") << "the registry's default";
    animation.SetSkeletonName("player");
    DataNode node;
    animation.Save(node);
    EXPECT_EQ(node.GetName(), "C_SpineAnimation");
    std::string name;
    node.GetString("Name", name);
    EXPECT_EQ(name, "player");

    C_SpineAnimation loaded;
    loaded.Load(node);
    EXPECT_EQ(loaded.GetSkeletonName(), "player");
    // This node has no "Name" key, and the component already holds "player", so falling back to
    // the default "raptor" would show.
    loaded.Load(DataNode("C_SpineAnimation"));
    EXPECT_EQ(loaded.GetSkeletonName(), "player") << "a node without the key keeps the name";
}
}  // namespace

// The frame history keeps the previous frame's clone when this test says nothing changed: any
// field that restoring copies must make it answer no, and whatever the answer, the kept clone
// must restore what a new one would.
TEST_F(SkeletonObject, SnapshotsShareACloneOnlyWhenItRestoresTheSame)
{
    m_object.Initialize();
    m_animation->SetAnimation("reach", false);
    float dt = 0.0f;
    m_animation->Update(&dt);
    struct Case
    {
        const char* what;
        std::function<void(C_SpineAnimation&)> change;
        bool same;
    };
    // The cases run in order on one component and their changes add up. "wave" without looping
    // changes just the name from "reach", then "wave" with looping changes just the flag. The
    // speed case stays last because the check after the loop needs the 2.5 it leaves.
    const Case cases[] = {
        {"nothing", [](C_SpineAnimation&) {}, true},
        {"layer", [](C_SpineAnimation& a) { a.SetLayer(10); }, false},
        {"skeleton name", [](C_SpineAnimation& a) { a.SetSkeletonName("leg"); }, false},
        {"animation name", [](C_SpineAnimation& a) { a.SetAnimation("wave", false); }, false},
        {"loop flag", [](C_SpineAnimation& a) { a.SetAnimation("wave", true); }, false},
        {"track time",
         [](C_SpineAnimation& a) {
             a.GetSpineObject()->Update(0.25f);
             a.GetSpineObject()->Update(0.0f);
             float zero = 0.0f;
             a.Update(&zero);
         },
         false},
        // A clone always starts at the running speed, so the live speed never reaches a snapshot.
        {"live playback speed", [](C_SpineAnimation& a) { a.SetTimeScale(2.5f); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Recorded anew before each change, so a case is compared with the state just before it,
        // not with the start of the test.
        const std::unique_ptr<BaseComponent> recorded(m_animation->Clone());
        c.change(*m_animation);
        EXPECT_EQ(C_SpineAnimation::SameRestoredState(*m_animation, *recorded), c.same);
        if (!c.same)
            continue;
        // Taken after the change, while the kept clone dates from before it. When the answer is
        // yes, restoring either one must give the same fields.
        const std::unique_ptr<BaseComponent> fresh(m_animation->Clone());
        C_SpineAnimation fromKept;
        C_SpineAnimation fromFresh;
        fromKept.CopyStateFrom(recorded.get());
        fromFresh.CopyStateFrom(fresh.get());
        EXPECT_EQ(fromKept.GetLayer(), fromFresh.GetLayer());
        EXPECT_EQ(fromKept.GetSkeletonName(), fromFresh.GetSkeletonName());
        EXPECT_EQ(fromKept.GetAnimationName(), fromFresh.GetAnimationName());
        EXPECT_EQ(fromKept.IsLooping(), fromFresh.IsLooping());
        EXPECT_EQ(fromKept.GetTimeScale(), fromFresh.GetTimeScale());
    }

    // A recorded component that is not at the running speed (not a clone) would restore another
    // speed than a new clone.
    C_SpineAnimation fast;
    fast.CopyStateFrom(m_animation);
    ASSERT_EQ(fast.GetTimeScale(), 2.5f);
    // Both components are at 2.5 here, yet the answer is no: what counts is the recorded speed
    // against the 1 a new clone would have, not against the live speed.
    EXPECT_FALSE(C_SpineAnimation::SameRestoredState(*m_animation, fast));
}
