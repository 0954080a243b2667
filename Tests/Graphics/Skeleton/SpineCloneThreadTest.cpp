// The recorder thread clones skeleton components while the main thread advances and draws their
// skeletons (a snapshot overlaps the graphics update and the drawing of its frame). A clone reads
// only the component's own fields, never its skeleton, so the two never touch the same memory;
// the race checker proves it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Graphics/Skeleton/SpineObject.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/Skeleton/SkeletonDraw.h"
#include "SkeletonFixtureFolder.h"

namespace
{
TEST(SpineClone, ClonesBesideTheSkeletonsFrameShareNothing)
{
    SkeletonFixtureFolder folder;
    GameObject object("Thing", 2, Transformation());
    auto* animation = object.AddComponent(new C_SpineAnimation());
    animation->SetSkeletonName("arm");
    object.Initialize();
    animation->SetAnimation("reach", true);
    float dt = 0.0f;
    animation->Update(&dt);

    std::atomic<bool> done{false};
    std::thread recorder([&] {
        while (!done)
        {
            std::unique_ptr<BaseComponent> clone(animation->Clone());
            EXPECT_EQ(static_cast<C_SpineAnimation*>(clone.get())->GetAnimationName(), "reach");
        }
    });
    std::vector<SkeletonSlotDraw> draws;
    for (int frame = 0; frame < 2000; ++frame)
    {
        animation->GetSpineObject()->Update(1.0f / 60.0f);
        animation->GetSpineObject()->CollectSlotDraws(draws);
    }
    done = true;
    recorder.join();
    EXPECT_EQ(draws.size(), 2u);
}
}  // namespace
