/*
 * Creates the state's camera object and sizes its view from the engine's window, first at creation
 * and again when FitCameraToWindow is called with a scale.
 */
#include "Engine/States/GameStateBaseData.h"

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Graphics/CameraComponent.h"

namespace
{
const char* const kCameraArchetype = "Camera";
const char* const kCameraObjectName = "DefaultCamera";
}  // namespace

GameStateBaseData::GameStateBaseData(bool showCursor) : m_showCursor(showCursor) {}

GameStateBaseData::~GameStateBaseData() = default;

void GameStateBaseData::CreateDefaultCamera()
{
    ArchetypeObjectRequest request;
    request.archetype = kCameraArchetype;
    request.name = kCameraObjectName;
    request.initialize = true;
    m_camera = m_objects.CreateArchetypeObject(request);
    // The size comes from the engine's window, so the engine must exist before a state loads.
    const auto [width, height] = GetEngine()->GetWindowSize();
    m_camera->GetComponent<CameraComponent>()->SetViewportSize(static_cast<float>(width), static_cast<float>(height));
}

void GameStateBaseData::FitCameraToWindow(float scale)
{
    // The camera is null before Load and after Unload or ClearCamera.
    if (m_camera == nullptr)
        return;
    const auto [width, height] = GetEngine()->GetWindowSize();
    // With a scale of 2, a 1280 by 720 window gives a 2560 by 1440 view.
    m_camera->GetComponent<CameraComponent>("Default")->SetViewportSize(scale * static_cast<float>(width),
                                                                      scale * static_cast<float>(height));
}
