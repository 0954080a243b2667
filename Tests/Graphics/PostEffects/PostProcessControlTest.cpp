/*
 * Checks the switching logic behind the layer effects through the getters and never reads a pixel
 * back. A bare PostProcessStack shows how the enabled flag and the intensity depend on each other,
 * and the GraphicsSystem tests show how single-layer and all-layer calls reach the layers.
 * WinVortexController drives the vortex effect over time and is one shared instance, so its state
 * carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include "Graphics/Gpu/FramebufferSet.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/PostEffects/PostProcessStack.h"
#include "Graphics/Gpu/ShaderArray.h"
#include "Graphics/WinVortexController.h"
#include "Graphics/GraphicsTestSupport.h"

TEST(PostProcessStack, SwitchesAndIntensities)
{
    FramebufferSet buffers;
    ShaderArray shaders;
    PostProcessStack stack(&buffers, &shaders);
    stack.ResetAll();
    EXPECT_EQ(stack.FramebufferCount(), 8);

    stack.SetIntensity(1, 0.3f);  // off: ignored
    // ResetAll left the effect off with intensity 1, and the 0.3 above must not overwrite that.
    EXPECT_FLOAT_EQ(stack.GetIntensity(1), 1.0f);
    stack.SetEnabled(1, true);
    stack.SetIntensity(1, 0.3f);
    stack.SetEnabled(1, false);
    stack.SetEnabled(1, true);
    // The 0.3 set while the effect was on survives switching it off and on again.
    EXPECT_FLOAT_EQ(stack.GetIntensity(1), 0.3f);

    stack.Toggle(2);
    stack.Toggle(2);
    EXPECT_FALSE(stack.IsEnabled(2));
    // The two toggles of effect 2 cancel out, so only effect 1 counts.
    EXPECT_EQ(stack.GetEnabledCount(), 1);
    stack.SetEnabled(7, true);  // no such effect
    EXPECT_EQ(stack.GetEnabledCount(), 1);
}

TEST(GraphicsSystem, EffectIntensityForAllLayersLeavesTheTopLayerAlone)
{
    GraphicsTestEngine engine;
    GraphicsSystem& graphics = engine.Graphics();
    constexpr int kEffect = GraphicsSystem::kEffectVignette;
    // The top layer is switched on by itself first, so the calls for all layers have something to
    // leave alone.
    graphics.SetEffectEnabled(kEffect, true, 15);
    graphics.SetEffectIntensity(kEffect, 0.0f, GraphicsSystem::kAllLayers);
    for (int layer = 0; layer < 15; ++layer)
        EXPECT_FALSE(graphics.IsEffectEnabled(kEffect, layer)) << layer;
    EXPECT_TRUE(graphics.IsEffectEnabled(kEffect, 15));

    // A nonzero intensity switches the effect on again by itself, just as 0 switched it off.
    graphics.SetEffectIntensity(kEffect, 0.6f, GraphicsSystem::kAllLayers);
    for (int layer = 0; layer < 15; ++layer)
    {
        EXPECT_TRUE(graphics.IsEffectEnabled(kEffect, layer)) << layer;
        EXPECT_FLOAT_EQ(graphics.GetEffectIntensity(kEffect, layer), 0.6f);
    }
    EXPECT_FLOAT_EQ(graphics.GetEffectIntensity(kEffect, 15), 1.0f);

    // Switching off keeps the intensity for the next time.
    graphics.SetEffectEnabled(kEffect, false, GraphicsSystem::kAllLayers);
    // SetEffectEnabled with kAllLayers does reach layer 15, unlike SetEffectIntensity.
    EXPECT_FALSE(graphics.IsEffectEnabled(kEffect, 15));
    EXPECT_FLOAT_EQ(graphics.GetEffectIntensity(kEffect, 3), 0.6f);
}

TEST(FramebufferSet, PairSizesRoundDownAtEveryHalving)
{
    // Odd sizes lose the half: 683 / 2 = 341.5 gives 341, and 341 / 2 = 170.5 gives 170.
    const std::pair<uint32_t, uint32_t> expected[] = {{1366, 768}, {683, 384}, {341, 192}, {170, 96}, {85, 48}};
    for (int pair = 0; pair < FramebufferSet::kPairCount; ++pair)
        EXPECT_EQ(FramebufferSet::PairSize(1366, 768, pair), expected[pair]) << pair;
}

TEST(WinVortexController, OpensClosesAndSwitchesTheVortexOff)
{
    GraphicsTestEngine engine;
    GraphicsSystem& graphics = engine.Graphics();
    WinVortexController& vortex = WinVortexController::Instance();
    // A run of 3 seconds: radius and swirl start at 0, peak at 1500 and 5 halfway through, at 1.5,
    // and return to 0.
    vortex.Start(3.0f, 0.0f, 0.0f, false, 0.0f, 1500.0f, 0.0f, 5.0f);
    vortex.Update(1.5f);
    EXPECT_FLOAT_EQ(vortex.GetRadius(), 1500.0f);
    EXPECT_FLOAT_EQ(vortex.GetSwirl(), 5.0f);
    EXPECT_TRUE(graphics.IsEffectEnabled(GraphicsSystem::kEffectVortex, 4));
    vortex.Update(1.5f);  // elapsed 3: closed again, intensity 0 switches the effect off
    // Reaching the duration exactly does not end the run; the elapsed time has to pass it.
    EXPECT_TRUE(vortex.IsArmed());
    EXPECT_FLOAT_EQ(vortex.GetSwirl(), 0.0f);
    // Switched on by hand, so the check at the end shows that closing reaches the top layer too.
    graphics.SetEffectEnabled(GraphicsSystem::kEffectVortex, true, 15);
    vortex.Update(0.1f);  // elapsed 3.1 > 3
    vortex.Update(0.1f);
    EXPECT_FALSE(vortex.IsArmed());
    EXPECT_FALSE(graphics.IsEffectEnabled(GraphicsSystem::kEffectVortex, 15));
}

TEST(WinVortexController, AFailedSpawnLeavesItUnarmed)
{
    GraphicsTestEngine engine;
    WinVortexController& vortex = WinVortexController::Instance();
    // Let any earlier run close first.
    vortex.Start(0.1f, 0.0f, 0.0f, false, 0.0f, 1.0f, 0.0f, 1.0f);
    vortex.Update(0.2f);
    vortex.Update(0.2f);
    ASSERT_FALSE(vortex.IsArmed());
    // This engine has no state to spawn the effect into: the spawn fails.
    EXPECT_ANY_THROW(vortex.Start(3.0f, 10.0f, 20.0f, true, 0.0f, 1500.0f, 0.0f, 5.0f));
    EXPECT_FALSE(vortex.IsArmed());
    // Updating an unarmed controller must not switch the effect on.
    vortex.Update(1.0f);
    EXPECT_FALSE(engine.Graphics().IsEffectEnabled(GraphicsSystem::kEffectVortex, 4));
}

TEST(GraphicsSystem, ToggleEffectFlipsOneLayerOrEvery)
{
    GraphicsTestEngine engine;
    GraphicsSystem& graphics = engine.Graphics();
    constexpr int kEffect = GraphicsSystem::kEffectVortex;
    graphics.ToggleEffect(kEffect, 3);
    EXPECT_TRUE(graphics.IsEffectEnabled(kEffect, 3));
    EXPECT_FALSE(graphics.IsEffectEnabled(kEffect, 4));
    // Every layer flips: layer 3 goes off again, all others on, the top layer included.
    graphics.ToggleEffect(kEffect, GraphicsSystem::kAllLayers);
    for (int layer = 0; layer < GraphicsSystem::kLayerCount; ++layer)
        EXPECT_EQ(graphics.IsEffectEnabled(kEffect, layer), layer != 3) << "layer " << layer;
    // Another effect and layers outside 0 to 15 are left alone.
    graphics.ToggleEffect(kEffect, 16);
    // Neither 16 nor -1 may be taken for kAllLayers, or layer 15 would flip off here.
    graphics.ToggleEffect(kEffect, -1);
    EXPECT_TRUE(graphics.IsEffectEnabled(kEffect, 15));
    EXPECT_FALSE(graphics.IsEffectEnabled(GraphicsSystem::kEffectVignette, 0));
}
