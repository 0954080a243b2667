/*
 * Pins the results of free helper functions for colours, small maths and strings, mostly through
 * tables of inputs and expected values. The tests share no state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Engine/Core/Utilities.h"

namespace
{
TEST(Utilities, UnpackAndPackColours)
{
    // Red is the highest byte and alpha the lowest: 0x80 is 128, and 128 / 255 is about 0.5019608.
    const glm::vec4 red = UnpackRGBA(0xFF000080u);
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.g, 0.0f);
    EXPECT_FLOAT_EQ(red.b, 0.0f);
    EXPECT_NEAR(red.a, 0.5019608f, 1e-7f);
    EXPECT_EQ(PackRGBA(red), 0xFF000080u);

    const glm::vec4 mixed = UnpackRGBA(0x12345678u);
    EXPECT_FLOAT_EQ(mixed.r, 0x12 / 255.0f);
    EXPECT_FLOAT_EQ(mixed.a, 0x78 / 255.0f);
    // Every byte survives the round trip in every channel.
    for (std::uint32_t byte = 0; byte < 256; ++byte)
    {
        // Each channel still runs through all 256 values; byte 1 gives 0x01FE015B.
        const std::uint32_t packed = byte << 24 | (255 - byte) << 16 | byte << 8 | (byte ^ 0x5A);
        EXPECT_EQ(PackRGBA(UnpackRGBA(packed)), packed) << byte;
    }
}

TEST(Utilities, PackClampsChannelsOutsideTheUnitRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.5 scales to 127.5 and is stored as 0x7F, not rounded up; NaN becomes 0.
    EXPECT_EQ(PackRGBA({2.0f, -1.0f, 0.5f, nan}), 0xFF007F00u);
}

TEST(Utilities, NumbersAndVectors)
{
    // INT_MIN with -1 is listed because taking that remainder directly overflows int.
    const int gcdCases[][3] = {{12, 18, 6}, {18, 12, 6}, {7, 0, 7}, {0, 9, 9}, {0, 0, 0}, {17, 5, 1},
                               {INT_MIN, -1, -1}};
    for (const auto& c : gcdCases)
        EXPECT_EQ(GreatestCommonDivisor(c[0], c[1]), c[2]) << c[0] << "," << c[1];

    EXPECT_FLOAT_EQ(Distance2D({1.0f, 2.0f}, {4.0f, 6.0f}), 5.0f);
    EXPECT_FLOAT_EQ(Distance2D({-3.0f, 0.0f}, {-3.0f, 0.0f}), 0.0f);
    EXPECT_EQ(NegateVector3({1.0f, -2.0f, 0.5f}), glm::vec3(-1.0f, 2.0f, -0.5f));
}

TEST(Utilities, Strings)
{
    EXPECT_EQ(ToLowerCopy("MixED Case 12!"), "mixed case 12!");
    EXPECT_EQ(BoolToString(true), "True");
    EXPECT_EQ(BoolToString(false), "False");
    // Only the exact spellings "True" and "T" count as true; anything else listed reads as false
    // without an error.
    const std::pair<const char*, bool> cases[] = {{"True", true}, {"T", true}, {"true", false}, {"False", false},
                                                  {"", false},    {"1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(StringToBool(c.first), c.second) << c.first;
}
} // namespace
