#include "Graphics/CameraComponent.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Physics/RigidBody.h"

GenerateClassData(CameraComponent)

namespace
{
// The follow aims this far ahead of the target's motion, in seconds of its velocity.
constexpr float kLookAheadSeconds = 1.5f;
// ... and this share of the window height above the target.
constexpr float kAimHeightShare = 0.25f;
// Closer than this (world units) the camera does not move.
constexpr float kStillDistance = 0.01f;
// The ease reaches its full speed when the aim is a third of the window width away.
constexpr float kFullSpeedWindowShare = 1.0f / 3.0f;
// The per-frame share of one second at 60 frames per second.
constexpr float kFrameShare = 0.016666668f;
// The ease curve: from a tenth of the gap per second near the aim up to the whole gap.
constexpr float kEaseKeys[4] = {0.1f, 0.6f, 1.0f, 1.0f};

glm::mat3 Translation(float x, float y)
{
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(x, y, 1.0f);
    return m;
}

glm::mat3 Scale(float x, float y)
{
    glm::mat3 m(1.0f);
    m[0][0] = x;
    m[1][1] = y;
    return m;
}

Transformation& CameraTransform(const GameObject& owner)
{
    // A camera without its transform is a broken archetype: the lookup raises out_of_range.
    TransformComponent* transform = owner.GetComponent<TransformComponent>("Default");
    return transform->GetTransformation();
}

glm::vec2 TargetVelocity(const GameObject& target)
{
    // A followed object moves under physics; one without its body raises out_of_range.
    return target.GetComponent<RigidBody>("Default")->GetVelocity();
}
}  // namespace

CameraComponent::CameraComponent() : UpdateComponent(TypeInfo()) {}

CameraComponent::CameraComponent(const CameraComponent& other)
    : UpdateComponent(other), m_viewport(other.m_viewport), m_scaledSize(other.m_scaledSize), m_zoom(other.m_zoom),
      m_followTarget(other.m_followTarget)
{
}

BaseComponent* CameraComponent::Clone() const
{
    return new CameraComponent(*this);
}

void CameraComponent::Initialize()
{
    const auto [width, height] = GetEngine()->GetWindowSize();
    SetViewportSize(static_cast<float>(width), static_cast<float>(height));
}

void CameraComponent::Shutdown() {}

void CameraComponent::Update(float* /*dt*/) {}

void CameraComponent::SetViewportSize(float width, float height)
{
    m_viewport = {width, height};
}

glm::vec2 CameraComponent::GetPosition() const
{
    const glm::vec3& at = CameraTransform(*GetOwner()).GetTranslation();
    return {at.x, at.y};
}

void CameraComponent::ComputeMatrices()
{
    const glm::vec2 position = GetPosition();
    const auto [windowWidth, windowHeight] = GetEngine()->GetWindowSize();
    const float ww = static_cast<float>(windowWidth);
    const float wh = static_cast<float>(windowHeight);
    const float vw = m_viewport.x;
    const float vh = m_viewport.y;

    m_placement = Translation(position.x, position.y);
    m_view = glm::inverse(m_placement);
    m_projection = Scale(2.0f / vw, 2.0f / vh);
    m_inverseProjection = glm::inverse(m_projection);
    m_windowScale = Scale(2.0f / ww, 2.0f / wh);
    m_inverseWindowScale = glm::inverse(m_windowScale);
    m_viewportToWindow = Scale(ww / vw, wh / vh);
    m_viewportToWindow[2] = glm::vec3(ww * 0.5f, wh * 0.5f, 1.0f);
    m_windowToViewport = glm::inverse(m_viewportToWindow);
}

glm::vec2 CameraComponent::GetWindowSize() const
{
    const auto [windowWidth, windowHeight] = GetEngine()->GetWindowSize();
    return {static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
}

void CameraComponent::UpdateScaledSize()
{
    m_scaledSize = GetWindowSize() * m_zoom;
}

float CameraComponent::FollowEase(float t)
{
    const float x = 3.0f * std::clamp(t, 0.0f, 1.0f);
    const int i = std::min(static_cast<int>(x), 3);
    const float s = x - static_cast<float>(i);
    const float p0 = kEaseKeys[std::max(i - 1, 0)];
    const float p1 = kEaseKeys[i];
    const float p2 = kEaseKeys[std::min(i + 1, 3)];
    const float p3 = kEaseKeys[std::min(i + 2, 3)];
    const float m1 = (p2 - p0) * 0.5f;
    const float m2 = (p3 - p1) * 0.5f;
    return (2.0f * p1 - 2.0f * p2 + m1 + m2) * s * s * s + (3.0f * p2 - 3.0f * p1 - 2.0f * m1 - m2) * s * s + m1 * s +
           p1;
}

void CameraComponent::FollowUpdate()
{
    // This frame is drawn from where the camera stands now; the move below shows next frame.
    ComputeMatrices();
    if (m_followTarget == nullptr)
        return;
    GameObjectManager* manager = GetCurrentObjectManager();
    // A destroyed target stays filed (rewind may bring it back), so being filed is not enough.
    if (manager == nullptr || !manager->Contains(m_followTarget) || m_followTarget->IsDestroyed())
        return;

    const auto [windowWidth, windowHeight] = GetEngine()->GetWindowSize();
    const float third = static_cast<float>(windowWidth) * kFullSpeedWindowShare;
    Transformation& camera = CameraTransform(*GetOwner());
    const glm::vec2 from(camera.GetTranslation());
    const glm::vec2 velocity = TargetVelocity(*m_followTarget);
    const glm::vec2 target(CameraTransform(*m_followTarget).GetTranslation());
    const glm::vec2 aim = target + glm::vec2(velocity.x * kLookAheadSeconds, static_cast<float>(windowHeight) * kAimHeightShare);
    const glm::vec2 gap = aim - from;
    const float distance = std::sqrt(gap.x * gap.x + gap.y * gap.y);
    if (distance < kStillDistance)
        return;
    const float ease = FollowEase(std::min(distance / third, 1.0f));
    camera.SetTranslation(from + (gap + velocity) * ease * kFrameShare);
}
