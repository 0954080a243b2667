/*
 * Checks the numeric helpers behind curves and camera shake against values worked out by hand or
 * by a second formula. The random draws share one global counter, so the test that seeds it puts
 * the old value back at its end. The shake test needs an engine, because the nudges are queued in
 * that engine's action system and fire as it is updated.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/ActionSystem.h"
#include "Graphics/Curves.h"
#include "Graphics/EffectHelpers.h"
#include "GraphicsTestSupport.h"

namespace
{
// 32-bit FNV-1a over the value's four bytes, lowest byte first; the multiplication wraps modulo
// 2^32. It gives the expected draws independently of the generator.
uint32_t Fnv1a(uint32_t value)
{
    uint32_t hash = 2166136261u;
    for (int i = 0; i < 4; ++i)
        hash = (hash ^ ((value >> (8 * i)) & 0xFFu)) * 16777619u;
    return hash;
}
}  // namespace

TEST(Curves, TheFirstRandomUnitHashesTheCounterValueTwo)
{
    const uint32_t saved = GetRandomCounter();
    // The counter is advanced before it is hashed: from 1 the first draw hashes 2, the second 3.
    SetRandomCounter(1);
    EXPECT_FLOAT_EQ(RandomUnit(), static_cast<float>(Fnv1a(2) / 4294967296.0));
    EXPECT_FLOAT_EQ(RandomUnit(), static_cast<float>(Fnv1a(3) / 4294967296.0));
    for (int i = 0; i < 1000; ++i)
    {
        const float r = RandomRange(2.0f, 5.0f);
        EXPECT_GE(r, 2.0f);
        EXPECT_LT(r, 5.0f);
        const glm::vec2 p = RandomPointAround({10.0f, 10.0f}, 3.0f, 4.0f);
        const float d = std::hypot(p.x - 10.0f, p.y - 10.0f);
        EXPECT_GE(d, 3.0f - 1e-4f);
        EXPECT_LT(d, 4.0f + 1e-4f);
    }
    SetRandomCounter(saved);
}

TEST(Curves, KeysAndSegmentsFollowCatmullRom)
{
    const std::vector<float> bump = {0.0f, 1.0f, 0.0f};
    EXPECT_FLOAT_EQ(EvaluateKeys(bump, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateKeys(bump, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(EvaluateKeys(bump, 1.0f), 0.0f);
    EXPECT_GT(EvaluateKeys(bump, 0.25f), 0.4f);

    const std::vector<glm::vec4> colours = {{1, 0, 0, 1}, {0, 0, 1, 0}};
    EXPECT_EQ(EvaluateKeys(colours, 0.0f), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(EvaluateKeys(colours, 1.0f), glm::vec4(0, 0, 1, 0));

    const glm::vec3 mid = CatmullRomVec3({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 1.5f);
}

TEST(Curves, NormalisingAZeroVectorLeavesItZero)
{
    EXPECT_EQ(NormalizeVec3({0, 0, 0}), glm::vec3(0, 0, 0));
    EXPECT_EQ(NormalizeVec2({0, 0}), glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(NormalizeVec2({3, 4}).y, 0.8f);
}

TEST(EffectHelpers, ShakeCameraNudgesOnEveryOtherFrame)
{
    GraphicsTestEngine engine;
    ActionSystem& actions = engine.Get().GetActionSystem();
    ShakeCamera(15.0f, 0.5f);
    // Frames 1, 3, ..., 29.
    EXPECT_EQ(actions.GetActionCount(), 15u);
    int fired = 0;
    for (int frame = 1; frame <= 30; ++frame)
    {
        const std::size_t before = actions.GetActionCount();
        actions.Update(1.0f / 60.0f);
        // Fired actions leave the queue, so the drop in its count is the number fired by this
        // update.
        fired += static_cast<int>(before - actions.GetActionCount());
        // Integer division gives 1, 1, 2, 2, ...: the total grows on odd frames and reaches 15 at
        // frame 29.
        EXPECT_EQ(fired, (frame + 1) / 2) << frame;
    }
}

TEST(Curves, TheLargestHashesStayBelowOne)
{
    // Near 2^32 floats are 256 apart, so 0xFFFFFF80 and above round up to 2^32, and a plain
    // division would give exactly 1. 0xFFFFFF7F is the first hash that rounds down.
    for (const uint32_t hash : {0xFFFFFFFFu, 0xFFFFFFC0u, 0xFFFFFF80u, 0xFFFFFF7Fu})
    {
        EXPECT_LT(UnitFromHash(hash), 1.0f) << std::hex << hash;
        EXPECT_GT(UnitFromHash(hash), 0.9999f) << std::hex << hash;
    }
    EXPECT_EQ(UnitFromHash(0u), 0.0f);
    EXPECT_FLOAT_EQ(UnitFromHash(0x80000000u), 0.5f);
}
