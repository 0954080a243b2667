#include <gtest/gtest.h>

#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/CameraComponent.h"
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
