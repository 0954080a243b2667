#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Particles/PE_RadialSpread.h"
#include "Graphics/ParallaxComponent.h"
#include "Graphics/Particles/ParticleComponent.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Particles/ParticleLayerSet.h"
#include "Graphics/Gpu/TextureLoader.h"
#include "Graphics/GraphicsTestSupport.h"

namespace
{
// A particle component whose one effect emits still, unfalling squares of one colour and size.
ParticleComponent* SquareEmitter(GLScene& scene, float size, const glm::vec4& color)
{
    ParticleLayerSet* layers = scene.Graphics().GetParticleLayers();
    auto* component = new ParticleComponent();
    auto* emitter = new ParticleEmitter(layers, ParticleComponent::kParticleLayer, nullptr);
    auto* effect = new PE_RadialSpread(layers->GetPool(ParticleComponent::kParticleLayer), nullptr);
    PE_RadialSpread::Settings s;
    s.minSpeed = s.maxSpeed = 0.0f;
    s.gravityOn = false;
    s.minStartSize = s.maxStartSize = s.minEndSize = s.maxEndSize = size;
    s.minParticleLifetime = s.maxParticleLifetime = 10.0f;
    s.particlesPerSecond = 10.0f;
    effect->SetSettings(s);
    effect->SetColors(color, color);
    emitter->AddEffect(effect);
    component->AddEmitter(emitter);
    return component;
}

void Step(GameObject* object, float dt)
{
    object->Update(&dt);
}

TransformComponent* CameraTransform(GLScene& scene)
{
    return scene.GetEngine().GetGameStateManager()->GetCamera()->GetComponent<TransformComponent>();
}

// Pixels of the window whose red clearly outweighs green and blue: fire and sparks.
int CountFieryPixels(const std::vector<uint8_t>& rgba)
{
    int count = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] > 180 && rgba[i] > rgba[i + 2] + 60)
            ++count;
    return count;
}

void SaveScreenshot(const std::vector<uint8_t>& bottomFirst, const std::string& path)
{
    std::vector<uint8_t> topFirst(bottomFirst.size());
    const std::size_t row = static_cast<std::size_t>(kTestWindowWidth) * 4;
    for (int y = 0; y < kTestWindowHeight; ++y)
        std::copy_n(bottomFirst.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    topFirst.begin() + static_cast<std::ptrdiff_t>((kTestWindowHeight - 1 - y) * row));
    // Opaque, as the window shows it.
    for (std::size_t i = 3; i < topFirst.size(); i += 4)
        topFirst[i] = 255;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteImage(path, kTestWindowWidth, kTestWindowHeight, 4, topFirst);
}
}  // namespace

TEST(ParticlesGL, ParticlesLandOnTheirPixelsAndVanishWhenOff)
{
    GLScene scene;
    GameObject* object = CreateObject("Squares", 4, Transformation({200.0f, 100.0f}, 0.0f, {64.0f, 64.0f}));
    auto* particles = object->AddComponent(SquareEmitter(scene, 40.0f, {1.0f, 0.0f, 0.0f, 1.0f}));
    Step(object, 0.1f);
    ASSERT_EQ(scene.Graphics().GetParticleLayers()->GetUsedList(ParticleComponent::kParticleLayer).size(), 1u);
    scene.DrawFrame();

    EXPECT_TRUE(Near(scene.PixelAt({200, 100}), 255, 0, 0));
    EXPECT_TRUE(Near(scene.PixelAt({217, 117}), 255, 0, 0));  // just inside the corner
    EXPECT_TRUE(Near(scene.PixelAt({225, 100}), 0, 0, 0));    // past the right edge
    EXPECT_TRUE(Near(scene.PixelAt({200, 75}), 0, 0, 0));     // below
    EXPECT_TRUE(Near(scene.PixelAt({0, 0}), 0, 0, 0));

    // Moving the object moves where new particles appear, not the ones already out.
    object->GetComponent<TransformComponent>()->SetTranslation(-300.0f, -150.0f);
    Step(object, 0.1f);
    scene.DrawFrame();
    EXPECT_TRUE(Near(scene.PixelAt({-300, -150}), 255, 0, 0));
    EXPECT_TRUE(Near(scene.PixelAt({200, 100}), 255, 0, 0));

    particles->SetEffectsOn(false);
    Step(object, 0.1f);
    scene.DrawFrame();
    EXPECT_TRUE(Near(scene.PixelAt({200, 100}), 0, 0, 0));
    EXPECT_TRUE(Near(scene.PixelAt({-300, -150}), 0, 0, 0));
}

TEST(ParticlesGL, ScrollingParallaxBackdropWithABurst)
{
    GLScene scene;
    TextureLoader& textures = *scene.Graphics().GetTextureLoader();
    textures.LoadFolder("LevelOne-4");
    textures.FinishLoads();
    ASSERT_TRUE(textures.HasTexture("layer_0.png"));
    ASSERT_TRUE(textures.HasTexture("layer_7.png"));

    // A level's camera shows twice the window.
    GameObject* camera = scene.GetEngine().GetGameStateManager()->GetCamera();
    camera->GetComponent<CameraComponent>()->SetViewportSize(2.0f * kTestWindowWidth, 2.0f * kTestWindowHeight);
    GameObject* backdrop = CreateObject("Parallax", 16, Transformation({0.0f, 0.0f}, 0.0f, {1.0f, 1.0f}));
    backdrop->AddComponent(new ParallaxComponent());
    scene.DrawFrame();
    const std::vector<uint8_t> still = scene.ReadWindow();

    // The sky is lit and the near layers cover the lower part of the view.
    const Rgba sky = scene.Pixel(kTestWindowWidth / 2, kTestWindowHeight - 20);
    EXPECT_GT(sky.r + sky.g + sky.b, 20);

    // Scroll the camera to the right: the layers slide past at their own speeds.
    const float dt = 1.0f / 60.0f;
    for (int i = 1; i <= 40; ++i)
    {
        CameraTransform(scene)->SetTranslation(30.0f * static_cast<float>(i), 0.0f);
        Step(backdrop, dt);
    }
    scene.DrawFrame();
    const std::vector<uint8_t> scrolled = scene.ReadWindow();
    int changed = 0;
    for (std::size_t i = 0; i < still.size(); i += 4)
        if (std::abs(static_cast<int>(still[i]) - static_cast<int>(scrolled[i])) > 24)
            ++changed;
    EXPECT_GT(changed, kTestWindowWidth * kTestWindowHeight / 20) << "the scenery moved";

    // A burst of the game's explosion in the middle of the view.
    GameObject* burst = CreateArchetypeObject({"ExplosionEffect", "ExplosionEffect", {1200.0f, 100.0f}, true});
    for (int i = 0; i < 9; ++i)
    {
        CameraTransform(scene)->SetTranslation(1200.0f + 2.0f * static_cast<float>(i), 0.0f);
        Step(backdrop, dt);
        Step(burst, dt);
    }
    const std::vector<uint8_t> before = scene.ReadWindow();
    scene.DrawFrame();
    const std::vector<uint8_t> shot = scene.ReadWindow();
    EXPECT_GT(CountFieryPixels(shot), CountFieryPixels(before) + 200) << "the burst shows";
    // Kept in the run folder for a look at the scene (the README shows a copy).
    SaveScreenshot(shot, "Screenshots/parallax.png");
}
