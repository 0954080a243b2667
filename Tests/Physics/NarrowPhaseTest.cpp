#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "Physics/BoxGeometry.h"
#include "Physics/Collider.h"
#include "Physics/NarrowPhase.h"

namespace
{
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kEighthTurn = 0.7853982f;
constexpr float kTilt = 0.3f;
const float kRoot2 = std::sqrt(2.0f);

// A point given in the frame of a box at the origin turned by kTilt.
glm::vec2 Turned(const glm::vec2& local)
{
    const float c = std::cos(kTilt);
    const float s = std::sin(kTilt);
    return {c * local.x - s * local.y, s * local.x + c * local.y};
}

struct Box
{
    glm::vec2 centre;
    glm::vec2 size;
    float rotation = 0.0f;
};

struct BoxPairCase
{
    std::string name;
    Box a;
    Box b;
    bool touching;
    int contacts;
    glm::vec2 normal;
    float penetration;
    std::uint32_t bitsA;
    std::uint32_t bitsB;
};

BoxGeometry Make(const Box& box)
{
    return MakeBoxGeometry(box.centre, box.rotation, glm::vec2(0.0f), box.size.x, box.size.y);
}

void PrintTo(const BoxPairCase& c, std::ostream* os)
{
    *os << c.name;
}

class BoxPairTest : public ::testing::TestWithParam<BoxPairCase>
{
};

TEST_P(BoxPairTest, GivesTheExpectedManifoldAndCornerBits)
{
    const BoxPairCase& c = GetParam();
    BoxBoxResult result;
    ASSERT_EQ(CollideBoxGeometry(Make(c.a), Make(c.b), result), c.touching);
    if (!c.touching)
        return;
    EXPECT_EQ(result.count, c.contacts);
    EXPECT_NEAR(result.normal.x, c.normal.x, 1e-5f);
    EXPECT_NEAR(result.normal.y, c.normal.y, 1e-5f);
    EXPECT_NEAR(result.penetration, c.penetration, 1e-4f);
    EXPECT_EQ(result.bitsA, c.bitsA);
    EXPECT_EQ(result.bitsB, c.bitsB);
    EXPECT_LE(result.penetration, 0.0f);

    // Every contact is a corner lying inside or on the other box.
    const BoxGeometry a = Make(c.a);
    const BoxGeometry b = Make(c.b);
    for (int i = 0; i < result.count; ++i)
    {
        const std::uint32_t feature = result.features[i];
        const BoxGeometry& own = feature < 4 ? a : b;
        EXPECT_EQ(result.positions[i], own.vertices[feature % 4]) << "contact " << i;
    }
}

const glm::vec2 kSquare(64.0f, 64.0f);
const std::uint32_t kRight = Collider::kTouchingRightBits;
const std::uint32_t kLeft = Collider::kTouchingLeftBits;
const std::uint32_t kTop = Collider::kTouchingTopBits;
const std::uint32_t kBottom = Collider::kGroundedBits;

INSTANTIATE_TEST_SUITE_P(
    NarrowPhase, BoxPairTest,
    ::testing::Values(
        BoxPairCase{"Apart", {{0, 0}, kSquare}, {{70, 0}, kSquare}, false, 0, {}, 0, 0, 0},
        // Edges that only touch are not separated: overlap 0, the four corners on the shared
        // edge become contacts, the facing sides get their bits.
        BoxPairCase{
            "TouchingEdges", {{0, 0}, kSquare}, {{64, 0}, kSquare}, true, 4, {1, 0}, 0, kRight, kLeft},
        BoxPairCase{
            "StackedExactly", {{0, 0}, kSquare}, {{0, 64}, kSquare}, true, 4, {0, 1}, 0, kTop, kBottom},
        BoxPairCase{
            "StackedBelow", {{0, 64}, kSquare}, {{0, 0}, kSquare}, true, 4, {0, -1}, 0, kBottom, kTop},
        // B overlaps A's right side by 4 and sits 10 higher: one corner of each lies inside.
        BoxPairCase{
            "SideOverlap", {{0, 0}, kSquare}, {{60, 10}, kSquare}, true, 2, {1, 0}, -4, kRight, kLeft},
        BoxPairCase{"SideOverlapFromLeft",
                    {{60, 10}, kSquare},
                    {{0, 0}, kSquare},
                    true,
                    2,
                    {-1, 0},
                    -4,
                    kLeft,
                    kRight},
        // The small box's four corners lie inside the large one; every axis overlaps by 32, so
        // the large box's left face wins the tie and is turned toward the small box.
        BoxPairCase{
            "Contained", {{0, 0}, {128, 128}}, {{10, 0}, {32, 32}}, true, 4, {1, 0}, -32, kRight, 0xF},
        // Crossing bars overlap with no corner inside the other: a touch without contacts.
        BoxPairCase{
            "Crossing", {{0, 0}, {128, 16}}, {{0, 0}, {16, 128}}, true, 0, {-1, 0}, -16, kLeft, kRight},
        // Corners that only meet: no overlap either way, and B stands on A's corner.
        BoxPairCase{
            "CornersMeet", {{0, 0}, kSquare}, {{64, 64}, kSquare}, true, 2, {0, 1}, 0, kTop, kBottom},
        // A box resting 0.1 deep on a floor box and reaching 0.04 over the seam into the next
        // floor box: it stands on the second box too, no wall at its feet.
        BoxPairCase{
            "OverAFloorSeam", {{0, 0}, kSquare}, {{63.96f, -63.9f}, kSquare}, true, 2, {0, -1}, -0.1f, kBottom, kTop},
        // The same shallow side touch against a box as tall as a wall stays a side contact.
        BoxPairCase{
            "ShallowTouchOfAWall", {{0, 0}, kSquare}, {{63.96f, 10}, kSquare}, true, 2, {1, 0}, -0.04f, kRight, kLeft},
        // A diamond pressing one corner 2 units into a box's top: the flat box's face gives the
        // least overlap, so the normal is axial and both get face bits.
        BoxPairCase{"DiamondCornerIn",
                    {{0, 0}, kSquare},
                    {{0, 32.0f + 16.0f * kRoot2 - 2.0f}, {32, 32}, kEighthTurn},
                    true,
                    1,
                    {0, 1},
                    -2,
                    kTop,
                    kBottom},
        // Two boxes turned alike, B standing 2 into A's top and shifted along it: the normal is
        // turned, so there are no face bits, only those of the one corner of each inside the other.
        BoxPairCase{"TurnedPairGetsOnlyCornerBits",
                    {{0, 0}, kSquare, kTilt},
                    {Turned({40, 62}), kSquare, kTilt},
                    true,
                    2,
                    {-std::sin(kTilt), std::cos(kTilt)},
                    -2,
                    Collider::kCornerTopRight,
                    Collider::kCornerBottomLeft}),
    [](const ::testing::TestParamInfo<BoxPairCase>& info) { return info.param.name; });

TEST(NarrowPhase, UnrotatedBoxNormalsPointOutOfEachFace)
{
    const BoxGeometry box = MakeBoxGeometry({10, 20}, 0.0f, {5, -5}, 40, 20);
    EXPECT_EQ(box.vertices[0], glm::vec3(-5, 5, 1));
    EXPECT_EQ(box.vertices[2], glm::vec3(35, 25, 1));
    EXPECT_EQ(box.centroid, glm::vec3(15, 15, 1));
    const glm::vec3 expected[4] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(box.normals[i], expected[i]) << "face " << i;
}

TEST(NarrowPhase, OffsetIsAddedAfterTheRotation)
{
    const BoxGeometry box = MakeBoxGeometry({0, 0}, kQuarterTurn, {10, 0}, 4, 2);
    EXPECT_NEAR(box.centroid.x, 10.0f, 1e-5f);
    EXPECT_NEAR(box.centroid.y, 0.0f, 1e-5f);
    // Turned a quarter, the box is 2 wide and 4 high about its centre.
    EXPECT_NEAR(box.vertices[2].x - box.vertices[0].x, -2.0f, 1e-5f);
    EXPECT_NEAR(box.vertices[2].y - box.vertices[0].y, 4.0f, 1e-5f);
}

TEST(NarrowPhase, BoxWithoutWidthStillHasUnitNormals)
{
    const BoxGeometry box = MakeBoxGeometry({0, 0}, 0.0f, {0, 0}, 0.0f, 10.0f);
    for (const glm::vec3& normal : box.normals) EXPECT_FLOAT_EQ(glm::length(normal), 1.0f);
}

struct CircleCase
{
    std::string name;
    glm::vec2 centre;
    float radius;
    bool touching;
    glm::vec2 position;
    glm::vec2 normal;
    float separation;
};

void PrintTo(const CircleCase& c, std::ostream* os)
{
    *os << c.name;
}

class BoxCircleTest : public ::testing::TestWithParam<CircleCase>
{
};

TEST_P(BoxCircleTest, TouchesAtTheNearestBoxPoint)
{
    const CircleCase& c = GetParam();
    const BoxGeometry box = MakeBoxGeometry({0, 0}, 0.0f, {0, 0}, 64, 64);
    glm::vec3 position;
    glm::vec3 normal;
    float separation = 0.0f;
    ASSERT_EQ(
        CollideBoxCircleGeometry(box, glm::vec3(c.centre, 1.0f), c.radius, position, normal, separation),
        c.touching);
    if (!c.touching)
        return;
    EXPECT_NEAR(position.x, c.position.x, 1e-4f);
    EXPECT_NEAR(position.y, c.position.y, 1e-4f);
    EXPECT_NEAR(normal.x, c.normal.x, 1e-5f);
    EXPECT_NEAR(normal.y, c.normal.y, 1e-5f);
    EXPECT_NEAR(separation, c.separation, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    NarrowPhase, BoxCircleTest,
    ::testing::Values(CircleCase{"Above", {0, 40}, 10, true, {0, 32}, {0, 1}, -2},
                      CircleCase{"Apart", {0, 50}, 10, false, {}, {}, 0},
                      CircleCase{"NearCorner", {35, 36}, 5, true, {32, 32}, {0.6f, 0.8f}, 0},
                      CircleCase{"CentreInside", {20, 5}, 4, true, {32, 5}, {1, 0}, -16}),
    [](const ::testing::TestParamInfo<CircleCase>& info) { return info.param.name; });
}  // namespace
