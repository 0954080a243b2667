/*
 * Exercises FrameDeque's size limit, removal from the newest end, clone lifetime and cancelling
 * flag with hand-built frames instead of a recorded scene. Each frame carries an integer tag as
 * the life state of both its object snapshot and its player part, so a test can tell by number
 * which frame sits at an index. Where lifetime matters, the frame also holds a list with one
 * counted clone, and the test compares the live count with a base read before the first push.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Objects/BaseComponent.h"
#include "Gameplay/TimeControl/FrameDeque.h"

namespace
{
// Counts its live instances, so that the tests see clones being destroyed.
class CountedClone : public BaseComponent
{
    COMPONENT_TYPE(CountedClone)
public:
    CountedClone() : BaseComponent(TypeInfo()) { ++s_alive; }
    // Copies must count too: the destructor takes one off for every instance, so an uncounted copy
    // would push the total below the truth.
    CountedClone(const CountedClone& other) : BaseComponent(other) { ++s_alive; }
    ~CountedClone() override { --s_alive; }
    BaseComponent* Clone() const override { return new CountedClone(*this); }

    static int s_alive;
};
int CountedClone::s_alive = 0;

std::shared_ptr<const ObjectSnapshot::ComponentList> OneClone()
{
    auto list = std::make_shared<ObjectSnapshot::ComponentList>();
    list->emplace_back(new CountedClone());
    return list;
}

// A frame whose one object snapshot carries tag as its life state, for telling frames apart.
Frame TaggedFrame(int tag, std::shared_ptr<const ObjectSnapshot::ComponentList> components = nullptr)
{
    Frame frame;
    // Both snapshots get the same list pointer, so a frame adds one live clone and not two.
    frame.AddObject(ObjectSnapshot(nullptr, tag, components));
    frame.SetPlayerPart(ObjectSnapshot(nullptr, tag, components));
    return frame;
}

int TagOf(const Frame& frame) { return frame.GetObjectSnapshots().front().GetLifeState(); }
}  // namespace

TEST(FrameDeque, PushingBeyondTheLimitDropsTheOldest)
{
    FrameDeque history;
    const int base = CountedClone::s_alive;
    // The inclusive bound pushes one frame too many, tags 0 to 1800: tag 0 falls out, 1800 sits at
    // index 0 and 1 at the last index.
    for (int i = 0; i <= static_cast<int>(FrameDeque::kMaxFrames); ++i)
        history.PushFront(TaggedFrame(i, OneClone()));
    EXPECT_EQ(history.GetSize(), FrameDeque::kMaxFrames);
    EXPECT_EQ(TagOf(history.GetFrame(0)), 1800);
    EXPECT_EQ(TagOf(history.GetFrame(FrameDeque::kMaxFrames - 1)), 1);
    EXPECT_EQ(CountedClone::s_alive - base, 1800);  // the dropped frame's clone is gone
    history.Clear();
    EXPECT_EQ(CountedClone::s_alive, base);
    history.Clear();  // on an empty history: nothing
    EXPECT_EQ(history.GetSize(), 0u);
}

TEST(FrameDeque, ACloneSharedByFramesLivesUntilTheLastOneGoes)
{
    FrameDeque history;
    const int base = CountedClone::s_alive;
    const auto shared = OneClone();
    history.PushFront(TaggedFrame(0, shared));
    history.PushFront(TaggedFrame(1, shared));
    EXPECT_TRUE(history.GetFrame(0).GetObjectSnapshots()[0].GetComponents()[0].SharesCloneWith(
        history.GetFrame(1).GetObjectSnapshots()[0].GetComponents()[0]));
    history.PopNewest(1);
    EXPECT_EQ(CountedClone::s_alive - base, 1);
    history.Clear();
    EXPECT_EQ(CountedClone::s_alive - base, 1);  // still held here
}

TEST(FrameDeque, PopNewestHandsOverThePlayerPartsNewestFirst)
{
    FrameDeque history;
    for (int i = 0; i < 5; ++i)
        history.PushFront(TaggedFrame(i));

    EXPECT_TRUE(history.PopNewest(0).empty());
    EXPECT_EQ(history.GetSize(), 5u);

    // Of tags 4 3 2 1 0, newest first, this takes 4, 3 and 2, which leaves 1 at index 0.
    const std::vector<ObjectSnapshot> parts = history.PopNewest(3);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].GetLifeState(), 4);
    EXPECT_EQ(parts[2].GetLifeState(), 2);
    EXPECT_EQ(history.GetSize(), 2u);
    EXPECT_EQ(TagOf(history.GetFrame(0)), 1);
    // Asking for more than the two frames left throws before anything is removed.
    EXPECT_THROW(history.PopNewest(3), std::out_of_range);
    EXPECT_EQ(history.GetSize(), 2u);
}

TEST(FrameDeque, CancellingFlagStartsClear)
{
    FrameDeque history;
    EXPECT_FALSE(history.IsCancelling());
    history.SetCancelling(true);
    EXPECT_TRUE(history.IsCancelling());
}
