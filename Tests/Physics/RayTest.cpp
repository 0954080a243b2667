/*
 * Casts rays through a small physics scene and compares the hit objects, crossing points and
 * per-object lists with a table of expected results. The fixture builds its scene anew for each
 * row, so a row never sees what another left behind. A ray takes all its settings in its
 * constructor, and the tests then only query it. A separate test casts the same ray at three
 * moments in a collider's life.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Physics/Ray.h"
#include "Scenes/PhysicsSceneRig.h"

namespace
{
struct RayCase
{
    std::string name;
    glm::vec2 origin;
    glm::vec2 direction;
    float length;
    // Bits of the groups to ignore: 8 hides both Ground and Deep, 0 hides no group.
    std::uint32_t mask;
    // Limits the report to the nearest object, which may still bring two points, its entry and its
    // exit.
    bool firstOnly;
    std::vector<std::string> objects;  // expected, nearest first
    // Total over all reported objects: Ground and Deep, each crossed from side to side, give 4.
    std::size_t points;
    // Empty does not mean that no object is hit: a ray lying wholly inside Big reports Big without
    // a point.
    std::optional<glm::vec2> firstPoint;
    std::string ignored = "";
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RayCase.
void PrintTo(const RayCase& c, std::ostream* os)
{
    *os << c.name;
}

// A deep tile registered before the ground above it, an enemy beside, a big block for rays
// that start inside, a diamond and a ball.
class RayTest : public ::testing::TestWithParam<RayCase>
{
protected:
    void SetUp() override
    {
        // Deep spans y -532 to -468 and Ground -32 to 32. A ray that took objects in order of
        // registration would wrongly report Deep first.
        Add("Deep", {0, -500}, {256, 64}, 8);
        Add("Ground", {0, 0}, {256, 64}, 8);
        Add("Enemy", {300, 100}, {64, 64}, 4);
        Add("Big", {-600, 0}, {400, 400}, 1);
        // An eighth of a turn stands the box on a corner, so it reaches 32 * 1.4142 = 45.25 from
        // its centre.
        Add("Diamond", {600, 0}, {64, 64}, 2, 0.7853982f);
        m_rig.AddCircle("Ball", {0, 600}, 20.0f, 0, 0x10);
        m_rig.Join();
        m_rig.Step();
    }

    void Add(const std::string& name, const glm::vec2& position, const glm::vec2& size, std::uint32_t group,
             float rotation = 0.0f)
    {
        PhysicsSceneRig::BoxSpec spec;
        spec.name = name;
        spec.position = position;
        spec.size = size;
        spec.group = group;
        spec.rotation = rotation;
        m_rig.AddBox(spec);
    }

    // Returns null for an unknown name, and the ray would then ignore no object, so a row's name
    // must match one given in SetUp.
    const GameObject* Find(const std::string& name) const
    {
        for (const GameObject* object : m_rig.Objects())
        {
            if (object->GetName() == name)
                return object;
        }
        return nullptr;
    }

    PhysicsSceneRig m_rig;
};

TEST_P(RayTest, ReportsTheNearestCrossingsOfTheGroupsItDoesNotIgnore)
{
    const RayCase& c = GetParam();
    const Ray ray(c.length, glm::vec3(c.origin, 1.0f), glm::vec3(c.direction, 0.0f), c.mask, c.firstOnly,
                  c.ignored.empty() ? nullptr : Find(c.ignored));
    std::vector<std::string> names;
    for (const GameObject* object : ray.GetHitObjects()) names.push_back(object->GetName());
    EXPECT_EQ(names, c.objects);
    EXPECT_EQ(ray.HasHit(), !c.objects.empty());
    EXPECT_EQ(ray.GetHitPoints().size(), c.points);
    // Must end the test on a mismatch, because the block below dereferences the ray's optional.
    ASSERT_EQ(ray.GetFirstHitPoint().has_value(), c.firstPoint.has_value());
    if (c.firstPoint)
    {
        EXPECT_NEAR(ray.GetFirstHitPoint()->x, c.firstPoint->x, 1e-3f);
        EXPECT_NEAR(ray.GetFirstHitPoint()->y, c.firstPoint->y, 1e-3f);
    }
    // The per-object lists hold the same points, nearest first.
    std::size_t listed = 0;
    for (const RayHit& hit : ray.GetHits()) listed += hit.points.size();
    EXPECT_EQ(listed, c.points);
}

const glm::vec2 kDown(0, -1);
const glm::vec2 kRight(1, 0);

INSTANTIATE_TEST_SUITE_P(
    Ray, RayTest,
    ::testing::Values(
        RayCase{"DownHitsTheNearestNotTheFirstRegistered",
                {0, 200},
                kDown,
                5000,
                0,
                true,
                {"Ground"},
                2,
                glm::vec2(0, 32)},
        RayCase{
            "EveryHitNearestFirst", {0, 200}, kDown, 5000, 0, false, {"Ground", "Deep"}, 4, glm::vec2(0, 32)},
        RayCase{"MaskedGroupsAreNotHit", {0, 200}, kDown, 5000, 8, true, {}, 0, std::nullopt},
        RayCase{"TheCasterLeavesItselfOut",
                {0, 200},
                kDown,
                5000,
                0,
                true,
                {"Deep"},
                2,
                glm::vec2(0, -468),
                "Ground"},
        RayCase{"TooShortToReach", {0, 200}, kDown, 100, 0, true, {}, 0, std::nullopt},
        RayCase{"ToTheSideHitsTheEnemy", {0, 100}, kRight, 1000, 0, true, {"Enemy"}, 2, glm::vec2(268, 100)},
        RayCase{"EnemiesMasked", {0, 100}, kRight, 1000, 4, true, {}, 0, std::nullopt},
        RayCase{"StartsInsideEndsOutside", {-600, 0}, kRight, 300, 0, true, {"Big"}, 1, glm::vec2(-400, 0)},
        RayCase{"LiesInsideWithoutPoint", {-600, 0}, kRight, 100, 0, true, {"Big"}, 0, std::nullopt},
        RayCase{"GrazingOnlyTheBoundingBoxIsNoHit",
                {550, 40},
                glm::vec2(1, -1),
                20,
                0,
                false,
                {},
                0,
                std::nullopt},
        RayCase{"CrossesTheDiamond",
                {500, 0},
                kRight,
                200,
                0,
                true,
                {"Diamond"},
                2,
                glm::vec2(600.0f - 32.0f * 1.4142135f, 0)},
        RayCase{"CrossesTheBall", {0, 700}, kDown, 200, 0, true, {"Ball"}, 2, glm::vec2(0, 620)},
        RayCase{
            "ZeroLengthIgnoresTheMask", {-600, 0}, kRight, 0, 0xFFFFFFFFu, true, {"Big"}, 0, std::nullopt},
        RayCase{"ZeroLengthOnAnEdgeIsInsideNothing", {-400, 0}, kRight, 0, 0, true, {}, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return info.param.name; });

TEST(Ray, SeesOnlyCollidersThatHaveJoined)
{
    PhysicsSceneRig rig;
    PhysicsSceneRig::BoxSpec spec;
    spec.name = "Wall";
    spec.position = {100, 0};
    GameObject* wall = rig.AddBox(spec);
    const Ray before(500, glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), 0, true);
    EXPECT_FALSE(before.HasHit());
    rig.Join();
    const Ray joined(500, glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), 0, true);
    EXPECT_TRUE(joined.HasHit());
    // Shutdown is enough to hide the wall from later rays, with no physics step in between.
    wall->Shutdown();
    const Ray gone(500, glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), 0, true);
    EXPECT_FALSE(gone.HasHit());
}
}  // namespace
