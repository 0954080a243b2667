#include <gtest/gtest.h>

#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/GraphicsSystem.h"

#include <memory>
#include "Physics/RigidBody.h"
#include "GraphicsTestSupport.h"

namespace
{
// The current state's default camera (viewport = the 1280 x 720 window) and a target object.
struct FollowScene
{
    FollowScene()
    {
        cameraObject = scene.GetEngine().GetGameStateManager()->GetCamera();
        camera = cameraObject->GetComponent<CameraComponent>();
        target = CreateObject("Player", 2, Transformation());
        body = target->AddComponent(new RigidBody());
        camera->SetFollowTarget(target);
    }
    glm::vec2 CameraAt() const { return camera->GetPosition(); }
    void PlaceTarget(float x, float y) { target->GetComponent<TransformComponent>()->SetTranslation(x, y); }

    StateScene scene;
    GameObject* cameraObject = nullptr;
    CameraComponent* camera = nullptr;
    GameObject* target = nullptr;
    RigidBody* body = nullptr;
};

// The aim is a quarter of the window height above the target.
constexpr float kAimAbove = 720.0f * 0.25f;
}  // namespace

TEST(CameraComponent, MatricesMapTheViewportAcrossTheWindow)
{
    FollowScene scene;
    scene.camera->SetFollowTarget(nullptr);
    scene.cameraObject->GetComponent<TransformComponent>()->SetTranslation(100.0f, 50.0f);
    // Twice the window: twice the world across, one world unit to half a pixel.
    scene.camera->SetViewportSize(2560.0f, 1440.0f);
    scene.camera->ComputeMatrices();
    const glm::mat3 toScreen = scene.camera->GetProjection() * scene.camera->GetView();
    const glm::vec3 rightEdge = toScreen * glm::vec3(100.0f + 1280.0f, 50.0f, 1.0f);
    EXPECT_FLOAT_EQ(rightEdge.x, 1.0f);
    EXPECT_FLOAT_EQ(rightEdge.y, 0.0f);
    const glm::mat3 toWindow = scene.camera->GetViewportToWindow() * scene.camera->GetView();
    const glm::vec3 pixel = toWindow * glm::vec3(102.0f, 50.0f, 1.0f);
    EXPECT_FLOAT_EQ(pixel.x, 641.0f);
    EXPECT_FLOAT_EQ(pixel.y, 360.0f);
    const glm::vec3 back = scene.camera->GetWindowToViewport() * glm::vec3(641.0f, 360.0f, 1.0f);
    EXPECT_NEAR(back.x, 2.0f, 1e-4f);
}

TEST(CameraComponent, FollowEaseRunsFromATenthToTheWholeGap)
{
    EXPECT_FLOAT_EQ(CameraComponent::FollowEase(0.0f), 0.1f);
    EXPECT_FLOAT_EQ(CameraComponent::FollowEase(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(CameraComponent::FollowEase(2.0f), 1.0f);
    // The curve through 0.1, 0.6, 1, 1 rises through the first two thirds.
    EXPECT_LT(CameraComponent::FollowEase(0.2f), CameraComponent::FollowEase(0.5f));
    EXPECT_FLOAT_EQ(CameraComponent::FollowEase(1.0f / 3.0f), 0.6f);
}

TEST(CameraComponent, FollowClosesAShareOfTheGapPerFrame)
{
    struct Case
    {
        glm::vec2 target;
        float expectedShare;  // of the gap per frame
    };
    // Standing at the aim: no move. A third of the width away or more: a sixtieth of the gap.
    // Very close: a tenth of that.
    const Case cases[] = {
        {{0.0f, -kAimAbove}, 0.0f},
        {{2000.0f, -kAimAbove}, 1.0f / 60.0f},
        {{0.05f, -kAimAbove}, 0.1f / 60.0f},
    };
    for (const Case& c : cases)
    {
        FollowScene scene;
        scene.PlaceTarget(c.target.x, c.target.y);
        scene.camera->FollowUpdate();
        const glm::vec2 gap(c.target.x, c.target.y + kAimAbove);
        EXPECT_NEAR(scene.CameraAt().x, gap.x * c.expectedShare, 1e-4f) << c.target.x;
        EXPECT_NEAR(scene.CameraAt().y, 0.0f, 1e-4f);
    }
}

TEST(CameraComponent, FollowAddsTheTargetsVelocityAndLooksAheadOfIt)
{
    FollowScene scene;
    scene.PlaceTarget(0.0f, -kAimAbove);
    scene.body->SetVelocityXY(600.0f, 0.0f);
    scene.camera->FollowUpdate();
    // Aim 1.5 s ahead (900 units, beyond a third of the width): (gap + velocity) / 60.
    EXPECT_NEAR(scene.CameraAt().x, (900.0f + 600.0f) / 60.0f, 1e-3f);
}

TEST(CameraComponent, TheFrameIsDrawnFromThePositionBeforeTheMove)
{
    FollowScene scene;
    scene.PlaceTarget(3000.0f, 0.0f);
    scene.camera->FollowUpdate();
    EXPECT_GT(scene.CameraAt().x, 0.0f);
    EXPECT_FLOAT_EQ(scene.camera->GetView()[2][0], 0.0f);
    scene.camera->FollowUpdate();
    EXPECT_FLOAT_EQ(scene.camera->GetView()[2][0], -3000.0f / 60.0f);
}

TEST(CameraComponent, ADestroyedTargetStopsTheFollowing)
{
    FollowScene scene;
    scene.PlaceTarget(3000.0f, 0.0f);
    scene.scene.Objects().DestroyObject(scene.target);
    scene.camera->FollowUpdate();
    EXPECT_EQ(scene.CameraAt(), glm::vec2(0.0f, 0.0f));
    // Brought back (a rewind past its destruction), it is followed again.
    scene.scene.Objects().ReactivateObject(scene.target->GetName(), scene.target->GetID());
    scene.camera->FollowUpdate();
    EXPECT_GT(scene.CameraAt().x, 0.0f);
}

TEST(CameraComponent, ZoomScaledSizeAndFixedProducts)
{
    FollowScene scene;
    scene.camera->SetFollowTarget(nullptr);
    EXPECT_EQ(scene.camera->GetWindowSize(), glm::vec2(1280.0f, 720.0f));
    EXPECT_EQ(scene.camera->GetScaledSize(), glm::vec2(1.0f, 1.0f));
    scene.camera->SetZoom(0.5f);
    scene.camera->UpdateScaledSize();
    EXPECT_FLOAT_EQ(scene.camera->GetZoom(), 0.5f);
    EXPECT_EQ(scene.camera->GetScaledSize(), glm::vec2(640.0f, 360.0f));
    // A clone carries zoom and scaled size.
    std::unique_ptr<CameraComponent> copy(static_cast<CameraComponent*>(scene.camera->Clone()));
    EXPECT_FLOAT_EQ(copy->GetZoom(), 0.5f);
    EXPECT_EQ(copy->GetScaledSize(), glm::vec2(640.0f, 360.0f));

    scene.cameraObject->GetComponent<TransformComponent>()->SetTranslation(10.0f, 20.0f);
    scene.camera->SetViewportSize(640.0f, 360.0f);
    scene.camera->ComputeMatrices();
    const glm::vec3 corner = scene.camera->GetWindowScale() * glm::vec3(1280.0f, 720.0f, 1.0f);
    EXPECT_FLOAT_EQ(corner.x, 2.0f);
    EXPECT_FLOAT_EQ(corner.y, 2.0f);
    const glm::mat3 identity = scene.camera->GetWindowScale() * scene.camera->GetInverseWindowScale();
    const glm::mat3 identity2 = scene.camera->GetProjection() * scene.camera->GetInverseProjection();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
        {
            EXPECT_NEAR(identity[c][r], c == r ? 1.0f : 0.0f, 1e-6f);
            EXPECT_NEAR(identity2[c][r], c == r ? 1.0f : 0.0f, 1e-6f);
        }
    const glm::vec3 ndc = scene.camera->GetWorldToScreen() * glm::vec3(10.0f + 320.0f, 20.0f - 180.0f, 1.0f);
    EXPECT_FLOAT_EQ(ndc.x, 1.0f);
    EXPECT_FLOAT_EQ(ndc.y, -1.0f);
    const glm::vec3 pixel = scene.camera->GetWorldToWindow() * glm::vec3(10.0f, 20.0f, 1.0f);
    EXPECT_FLOAT_EQ(pixel.x, 640.0f);
    EXPECT_FLOAT_EQ(pixel.y, 360.0f);
}

TEST(GraphicsSystem, ScreenToWorldMapsWindowPixelsThroughTheCamera)
{
    FollowScene scene;
    scene.camera->SetFollowTarget(nullptr);
    scene.cameraObject->GetComponent<TransformComponent>()->SetTranslation(100.0f, 50.0f);
    // Twice the window: one pixel is two world units. Pixels count from the top-left corner.
    scene.camera->SetViewportSize(2560.0f, 1440.0f);
    struct Case
    {
        glm::vec2 screen;
        glm::vec2 world;
    };
    const Case cases[] = {
        {{640.0f, 360.0f}, {100.0f, 50.0f}},              // centre: the camera position
        {{0.0f, 720.0f}, {100.0f - 1280.0f, 50.0f - 720.0f}},  // bottom-left corner
        {{1280.0f, 0.0f}, {100.0f + 1280.0f, 50.0f + 720.0f}},  // top-right corner
        {{650.0f, 350.0f}, {120.0f, 70.0f}},              // right and up of the centre
    };
    for (const Case& each : cases)
    {
        const glm::vec2 world = scene.scene.Graphics().ScreenToWorld(each.screen);
        EXPECT_NEAR(world.x, each.world.x, 1e-3f) << each.screen.x << "," << each.screen.y;
        EXPECT_NEAR(world.y, each.world.y, 1e-3f) << each.screen.x << "," << each.screen.y;
    }
    // The camera's current position counts, not the last drawn frame's.
    scene.cameraObject->GetComponent<TransformComponent>()->SetTranslation(0.0f, 0.0f);
    const glm::vec2 centre = scene.scene.Graphics().ScreenToWorld({640.0f, 360.0f});
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
}
