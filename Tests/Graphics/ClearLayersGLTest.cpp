#include <gtest/gtest.h>

#include "Engine/Objects/GameObject.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/RenderSprite.h"
#include "Graphics/SpriteComponent.h"
#include "GraphicsTestSupport.h"

// Clearing the layers hides every sprite at once but frees none a component still holds: the
// components later remove (and so free) their own, move them back into view, or leave them to
// the system's end. Run under AddressSanitizer this also proves no freed sprite is touched.
TEST(ClearLayers, EmptiesTheFrameWithoutFreeingWhatComponentsHold)
{
    GLScene scene;
    GraphicsSystem& graphics = scene.Graphics();
    GameObject* kept = scene.AddRectangle(2, {-200.0f, 0.0f}, {60.0f, 60.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
    GameObject* removed = scene.AddRectangle(3, {200.0f, 0.0f}, {60.0f, 60.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
    scene.AddRectangle(4, {0.0f, 200.0f}, {60.0f, 60.0f}, {0.0f, 0.0f, 1.0f, 1.0f});  // left to the system
    const std::size_t before = graphics.GetSpriteCount();
    scene.DrawFrame();
    EXPECT_GT(scene.PixelAt({-200.0f, 0.0f}).r, 200);
    EXPECT_GT(scene.PixelAt({200.0f, 0.0f}).g, 200);

    graphics.ClearLayers();
    scene.DrawFrame();
    for (glm::vec2 at : {glm::vec2(-200.0f, 0.0f), glm::vec2(200.0f, 0.0f), glm::vec2(0.0f, 200.0f)})
    {
        const Rgba c = scene.PixelAt(at);
        EXPECT_LT(c.r + c.g + c.b, 30) << "cleared sprite still drawn at " << at.x << "," << at.y;
    }
    // Still owned by the system until their holders let go.
    EXPECT_EQ(graphics.GetSpriteCount(), before);

    // A holder that moves its sprite to another layer files it again.
    RenderSprite* sprite = kept->GetComponent<SpriteComponent>()->GetRenderSprite();
    ASSERT_NE(sprite, nullptr);
    graphics.SetSpriteLayer(sprite, 5);
    scene.DrawFrame();
    EXPECT_GT(scene.PixelAt({-200.0f, 0.0f}).r, 200);

    // A holder that goes removes (and frees) its cleared sprite exactly once.
    removed->Shutdown();
    EXPECT_EQ(graphics.GetSpriteCount(), before - 1);
    scene.DrawFrame();
}
