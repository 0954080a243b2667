// The camera of a game state: turns its object's position and a viewport size (world units
// across the window) into the matrices the renderer uses, and eases towards a point ahead of and
// above a followed object. Its own update does nothing; the graphics system runs the follow step
// once per frame for the current state's camera.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "Engine/Objects/UpdateComponent.h"

class GameObject;

class CameraComponent : public UpdateComponent
{
    COMPONENT_TYPE(CameraComponent)
public:
    CameraComponent();
    CameraComponent(const CameraComponent& other);
    BaseComponent* Clone() const override;
    // Restores nothing on a rewind: one recorded clone serves every frame.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    // Sets the viewport to the engine's window size.
    void Initialize() override;
    void Shutdown() override;
    void Update(float* dt) override;

    void SetViewportSize(float width, float height);
    glm::vec2 GetViewportSize() const { return m_viewport; }
    float GetAspect() const { return m_viewport.x / m_viewport.y; }
    void SetFollowTarget(GameObject* target) { m_followTarget = target; }
    void ClearFollowTarget() { m_followTarget = nullptr; }
    GameObject* GetFollowTarget() const { return m_followTarget; }
    // The translation of the owner's "Default" transform.
    glm::vec2 GetPosition() const;

    // The per-frame step: matrices from the current position, then the move towards the aim.
    void FollowUpdate();
    // Recomputes every matrix from the camera position and the engine's window size.
    void ComputeMatrices();
    // Share of the remaining distance closed per second, as a function of t = distance / (a
    // third of the window width), clamped to 0..1.
    static float FollowEase(float t);

    const glm::mat3& GetView() const { return m_view; }
    const glm::mat3& GetProjection() const { return m_projection; }
    const glm::mat3& GetViewportToWindow() const { return m_viewportToWindow; }
    const glm::mat3& GetWindowToViewport() const { return m_windowToViewport; }
    const glm::mat3& GetPlacement() const { return m_placement; }
    const glm::mat3& GetInverseProjection() const { return m_inverseProjection; }
    const glm::mat3& GetWindowScale() const { return m_windowScale; }
    const glm::mat3& GetInverseWindowScale() const { return m_inverseWindowScale; }
    // World to normalised device coordinates (projection x view).
    glm::mat3 GetWorldToScreen() const { return m_projection * m_view; }
    // World to window pixels, origin at the bottom-left corner (viewport-to-window x view).
    glm::mat3 GetWorldToWindow() const { return m_viewportToWindow * m_view; }

    // The engine's window size in pixels.
    glm::vec2 GetWindowSize() const;
    void SetZoom(float zoom) { m_zoom = zoom; }
    float GetZoom() const { return m_zoom; }
    // Scaled size = window size x zoom.
    void UpdateScaledSize();
    glm::vec2 GetScaledSize() const { return m_scaledSize; }

private:
    glm::vec2 m_viewport{1.0f, 1.0f};
    glm::vec2 m_scaledSize{1.0f, 1.0f};
    float m_zoom = 1.0f;
    glm::mat3 m_windowToViewport{1.0f};
    glm::mat3 m_viewportToWindow{1.0f};
    glm::mat3 m_view{1.0f};
    glm::mat3 m_placement{1.0f};
    glm::mat3 m_projection{1.0f};
    glm::mat3 m_inverseProjection{1.0f};
    glm::mat3 m_inverseWindowScale{1.0f};
    glm::mat3 m_windowScale{1.0f};
    GameObject* m_followTarget = nullptr;
};
