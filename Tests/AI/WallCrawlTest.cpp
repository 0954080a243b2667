#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "AI/WallCrawl.h"
#include "AITestSupport.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Physics/BoxCollider.h"
#include "Physics/CollisionData.h"
#include "Physics/RigidBody.h"

using AITest::PositionOf;

namespace
{
// A crawler from the archetype with its settings loaded as a level would give them.
GameObject* SpawnCrawler(AITest::Level& level, const glm::vec2& at, float speed, bool ccw, bool single)
{
    GameObject* crawler = level.Spawn("WallCrawl", at);
    DataNode settings("WallCrawl");
    settings.AddFloat("Speed", speed);
    settings.AddBool("CounterClockwise", ccw);
    settings.AddBool("SingleSurface", single);
    crawler->GetComponent<WallCrawl>()->Load(settings);
    return crawler;
}

WallCrawl& CrawlOf(GameObject* crawler) { return *crawler->GetComponent<WallCrawl>(); }
float ScaleX(const GameObject& object) { return object.GetComponent<TransformComponent>()->GetScale().x; }
} // namespace

TEST(WallCrawl, OnASingleFaceItWalksTheTopAndTurnsAtTheEnds)
{
    AITest::Level level;
    GameObject* box = level.AddTile({0.0f, 0.0f}, {256.0f, 64.0f});
    GameObject* crawler = SpawnCrawler(level, {0.0f, 80.0f}, 300.0f, true, true);
    ASSERT_TRUE(level.RunUntil([&] { return CrawlOf(crawler).IsAttached(); }, 120));
    EXPECT_EQ(CrawlOf(crawler).GetSurface(), box);
    EXPECT_FLOAT_EQ(CrawlOf(crawler).GetOutlineLength(), 256.0f);
    EXPECT_FALSE(crawler->GetComponent<RigidBody>()->UsesGravity());

    int turns = 0;
    float previousScale = ScaleX(*crawler);
    float lowest = 1e9f;
    float highest = -1e9f;
    float left = 1e9f;
    float right = -1e9f;
    for (int frame = 0; frame < 240; ++frame)
    {
        level.RunFrame();
        const glm::vec2 p = PositionOf(*crawler);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        if ((ScaleX(*crawler) < 0.0f) != (previousScale < 0.0f))
            ++turns;
        previousScale = ScaleX(*crawler);
    }
    // Four seconds at 300 along 256 units: back and forth several times, always on the top.
    EXPECT_GE(turns, 3);
    EXPECT_GT(lowest, 32.0f);
    EXPECT_LT(highest - lowest, 2.0f);
    EXPECT_LT(left, -80.0f);
    EXPECT_GT(right, 80.0f);
    EXPECT_GE(CrawlOf(crawler).GetT1(), 0.0f);
    EXPECT_LE(CrawlOf(crawler).GetT2(), 1.0f);
}

// A frame without time (a level frozen until its first input) moves the crawler not at all.
TEST(WallCrawl, AFrameWithoutTimeTakesNoStep)
{
    AITest::Level level;
    level.AddTile({0.0f, 0.0f}, {256.0f, 64.0f});
    GameObject* crawler = SpawnCrawler(level, {0.0f, 80.0f}, 300.0f, true, true);
    ASSERT_TRUE(level.RunUntil([&] { return CrawlOf(crawler).IsAttached(); }, 120));
    const float t1 = CrawlOf(crawler).GetT1();
    float frozen = 0.0f;
    for (int i = 0; i < 30; ++i)
        CrawlOf(crawler).Update(&frozen);
    EXPECT_EQ(CrawlOf(crawler).GetT1(), t1);
    float dt = 1.0f / 60.0f;
    CrawlOf(crawler).Update(&dt);
    EXPECT_NE(CrawlOf(crawler).GetT1(), t1);
}

// Touching tiles in a row make one outline, the length of the ring it walks, all the way round.
TEST(WallCrawl, AroundARowOfTilesItCirclesTheWholeOutline)
{
    AITest::Level level;
    for (float x : {-64.0f, 0.0f, 64.0f})
        level.AddTile({x, 0.0f}, {64.0f, 64.0f});
    GameObject* crawler = SpawnCrawler(level, {0.0f, 70.0f}, 600.0f, true, false);
    ASSERT_TRUE(level.RunUntil([&] { return CrawlOf(crawler).IsAttached(); }, 120));
    EXPECT_FLOAT_EQ(CrawlOf(crawler).GetOutlineLength(), 2.0f * (192.0f + 64.0f));
    EXPECT_GT(CrawlOf(crawler).GetSampleCount(), 150u);

    float lowest = 1e9f;
    float left = 1e9f;
    float right = -1e9f;
    int wraps = 0;
    float previousT = CrawlOf(crawler).GetT1();
    for (int frame = 0; frame < 150; ++frame)
    {
        level.RunFrame();
        const glm::vec2 p = PositionOf(*crawler);
        lowest = std::min(lowest, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        if (std::fabs(CrawlOf(crawler).GetT1() - previousT) > 0.5f)
            ++wraps;
        previousT = CrawlOf(crawler).GetT1();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    // 2.5 s at 600 along 512: nearly three laps, past both ends and under the row.
    EXPECT_GE(wraps, 2);
    EXPECT_LT(lowest, -32.0f);
    EXPECT_LT(left, -96.0f);
    EXPECT_GT(right, 96.0f);
}

// Eight tiles round a hole: the outline it walks is the outer ring, and so is the length the
// parameters are measured against (the hole's ring is not walked).
TEST(WallCrawl, TheOutlineLengthIsTheLengthOfTheRingItWalks)
{
    AITest::Level level;
    for (int i = 0; i < 9; ++i)
    {
        if (i != 4)
            level.AddTile({64.0f * static_cast<float>(i % 3 - 1), 64.0f * static_cast<float>(i / 3 - 1)}, {64.0f, 64.0f});
    }
    GameObject* crawler = SpawnCrawler(level, {0.0f, 134.0f}, 600.0f, true, false);
    ASSERT_TRUE(level.RunUntil([&] { return CrawlOf(crawler).IsAttached(); }, 120));
    EXPECT_FLOAT_EQ(CrawlOf(crawler).GetOutlineLength(), 4.0f * 192.0f);
    // One lap of 768 units at 600 a second takes 77 frames: the parameter has wrapped once.
    const float start = CrawlOf(crawler).GetT1();
    level.RunFrames(77);
    EXPECT_NEAR(std::fmod(CrawlOf(crawler).GetT1() - start + 1.0f, 1.0f), 0.0f, 0.01f);
}

TEST(WallCrawl, ClockwiseCrawlersGoTheOtherWayMirrored)
{
    for (bool ccw : {true, false})
    {
        SCOPED_TRACE(ccw);
        AITest::Level level;
        level.AddTile({0.0f, 0.0f}, {400.0f, 200.0f});
        GameObject* crawler = SpawnCrawler(level, {0.0f, 130.0f}, 600.0f, ccw, false);
        const float scaleBefore = ScaleX(*crawler);
        ASSERT_TRUE(level.RunUntil([&] { return CrawlOf(crawler).IsAttached(); }, 120));
        // A ring of 1200: 600 units a second move the parameters 0.0083333 a frame.
        ASSERT_FLOAT_EQ(CrawlOf(crawler).GetOutlineLength(), 1200.0f);
        EXPECT_EQ(ScaleX(*crawler) == scaleBefore, ccw);
        const float t1 = CrawlOf(crawler).GetT1();
        level.RunFrame();
        float moved = CrawlOf(crawler).GetT1() - t1;
        if (moved > 0.5f)
            moved -= 1.0f;
        if (moved < -0.5f)
            moved += 1.0f;
        EXPECT_NEAR(moved, ccw ? 0.0083333f : -0.0083333f, 1e-5f);
    }
}

TEST(WallCrawl, OnceAttachedItNoLongerTouchesTheSurfacesGroup)
{
    AITest::Level level;
    GameObject* box = level.AddTile({0.0f, 0.0f}, {128.0f, 64.0f});
    box->GetComponent<BoxCollider>()->SetCollisionGroup(0x10);
    GameObject* crawler = SpawnCrawler(level, {0.0f, 60.0f}, 300.0f, true, false);
    const std::uint32_t maskBefore = crawler->GetComponent<BoxCollider>()->GetIgnoreMask();
    EXPECT_EQ(maskBefore & 0x10u, 0u);
    ASSERT_TRUE(level.RunUntil([&] { return CrawlOf(crawler).IsAttached(); }, 120));
    EXPECT_EQ(crawler->GetComponent<BoxCollider>()->GetIgnoreMask(), maskBefore | 0x10u);
}

// Rewound to before it attached, it lets go and falls onto its surface again.
TEST(WallCrawl, RewoundPastItsAttachmentItAttachesAnew)
{
    AITest::Level level;
    level.AddTile({0.0f, 0.0f}, {128.0f, 64.0f});
    GameObject* crawler = SpawnCrawler(level, {0.0f, 90.0f}, 300.0f, true, false);
    WallCrawl& crawl = CrawlOf(crawler);
    const std::unique_ptr<BaseComponent> before(crawl.Clone());
    const std::unique_ptr<BaseComponent> transformBefore(crawler->GetComponent<TransformComponent>()->Clone());
    const std::uint32_t maskBefore = crawler->GetComponent<BoxCollider>()->GetIgnoreMask();
    ASSERT_TRUE(level.RunUntil([&] { return crawl.IsAttached(); }, 120));
    level.RunFrames(20);
    const std::unique_ptr<BaseComponent> attached(crawl.Clone());

    crawl.CopyStateFrom(before.get());
    crawler->GetComponent<TransformComponent>()->CopyStateFrom(transformBefore.get());
    EXPECT_FALSE(crawl.IsAttached());
    EXPECT_EQ(crawler->GetComponent<BoxCollider>()->GetIgnoreMask(), maskBefore);
    EXPECT_TRUE(crawler->GetComponent<RigidBody>()->UsesGravity());
    ASSERT_TRUE(level.RunUntil([&] { return crawl.IsAttached(); }, 120));
    EXPECT_GT(PositionOf(*crawler).y, 0.0f);

    // And forward again onto the recorded attachment.
    crawl.CopyStateFrom(before.get());
    crawl.CopyStateFrom(attached.get());
    EXPECT_TRUE(crawl.IsAttached());
    EXPECT_EQ(crawler->GetComponent<BoxCollider>()->GetIgnoreMask(), maskBefore | 2u);
    EXPECT_FALSE(crawler->GetComponent<RigidBody>()->UsesGravity());
}

// Nothing connected to it: no outline, so it stays where it touched, with no division by zero
// and no read of an empty outline.
TEST(WallCrawl, WithoutAnOutlineItStaysWhereItIs)
{
    for (bool single : {false, true})
    {
        SCOPED_TRACE(single);
        AITest::Level level;
        GameObject* far = level.AddTile({5000.0f, 0.0f}, {64.0f, 64.0f});
        GameObject* crawler = SpawnCrawler(level, {0.0f, 0.0f}, 300.0f, true, single);
        crawler->GetComponent<RigidBody>()->SetUsesGravity(false);
        level.RunFrame();
        CollisionData data;
        data.objectA = crawler;
        data.objectB = far;
        data.colliderA = crawler->GetComponent<BoxCollider>();
        data.colliderB = far->GetComponent<BoxCollider>();
        if (single)
        {
            // A face of a box that no bits name (the box is not in contact): the nearest face.
            far->GetComponent<BoxCollider>()->ClearCornerBits();
        }
        EXPECT_FALSE(CrawlOf(crawler).OnCollision(data));
        const glm::vec2 at = PositionOf(*crawler);
        level.RunFrames(30);
        EXPECT_TRUE(std::isfinite(PositionOf(*crawler).x));
        if (!single)
        {
            EXPECT_EQ(CrawlOf(crawler).GetSampleCount(), 0u);
            EXPECT_EQ(PositionOf(*crawler), at);
        }
    }
}
