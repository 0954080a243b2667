/*
 * Writes two plain pictures of opposite proportions into a scratch art folder, loads them, and
 * places each through CreatePicture to check the transform and sprite that come back. The fitted
 * and the full-screen mode run from one table against the same 64 by 64 square.
 */
#include <gtest/gtest.h>

#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/CreatePicture.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/SpriteComponent.h"
#include "Graphics/Gpu/TextureLoader.h"
#include "GraphicsTestSupport.h"

TEST(CreatePicture, FitsTheTextureInsideTheScaleOrCoversTheScreen)
{
    GLScene scene;
    ScopedArtFolder folder("GLTest_Picture");
    WriteImage(folder.Path("wide.png"), 200, 100, 4, std::vector<uint8_t>(200 * 100 * 4, 128));
    WriteImage(folder.Path("tall.png"), 100, 200, 4, std::vector<uint8_t>(100 * 200 * 4, 128));
    // Both loads are finished before a picture is created, because the fitted scales expected
    // below follow from the textures' proportions.
    scene.Graphics().GetTextureLoader()->LoadFolderByString(folder.Name());
    scene.Graphics().GetTextureLoader()->FinishLoads();
    GameState* state = scene.GetEngine().GetGameStateManager()->GetGameState();
    const Transformation square({10.0f, 20.0f}, 0.0f, {64.0f, 64.0f});

    struct Case
    {
        const char* texture;
        bool fullScreen;
        glm::vec2 scale;
        int layer;
    };
    // Fitting keeps the proportions: 200 x 100 in a 64 square is limited by its width, giving 64 x
    // 32, and the tall picture is the reverse. Full screen ignores both square and proportions: 2
    // x 2 spans normalised device coordinates from -1 to 1.
    const Case cases[] = {
        {"wide.png", false, {64.0f, 32.0f}, 12},
        {"tall.png", false, {32.0f, 64.0f}, 12},
        {"wide.png", true, {2.0f, 2.0f}, 14},
    };
    for (const Case& c : cases)
    {
        GameObject* picture = CreatePicture(state, c.texture, square, c.fullScreen);
        EXPECT_EQ(picture->GetName(), c.texture);
        const Transformation& placed = *picture->GetComponent<TransformComponent>();
        EXPECT_FLOAT_EQ(placed.GetScale().x, c.scale.x) << c.texture;
        EXPECT_FLOAT_EQ(placed.GetScale().y, c.scale.y) << c.texture;
        EXPECT_FLOAT_EQ(placed.GetTranslation().y, 20.0f);
        const SpriteComponent& sprite = *picture->GetComponent<SpriteComponent>();
        EXPECT_EQ(sprite.GetLayer(), c.layer);
        EXPECT_EQ(sprite.GetTexture(), c.texture);
        EXPECT_NE(sprite.GetRenderSprite(), nullptr);
    }
}
