// The data every game state owns: its objects, its camera object and whether the GUI shows the
// mouse cursor while the state is shown.
#pragma once

#include "Engine/Objects/GameObjectManager.h"

class GameObject;

class GameStateBaseData
{
public:
    explicit GameStateBaseData(bool showCursor = false);
    GameStateBaseData(const GameStateBaseData&) = delete;
    GameStateBaseData& operator=(const GameStateBaseData&) = delete;
    // Deletes every object of the state.
    virtual ~GameStateBaseData();

    // Creates the object "DefaultCamera" from the archetype "Camera" at the origin, initialised,
    // keeps it as the camera (replacing one kept before) and sizes its viewport to the window.
    void CreateDefaultCamera();

    GameObjectManager& GetObjectManager() { return m_objects; }
    const GameObjectManager& GetObjectManager() const { return m_objects; }
    // The camera object, not owned (the object manager owns it); null until one is created.
    GameObject* GetCamera() const { return m_camera; }
    // Sizes the camera's "Default" view to `scale` times the window (levels show twice the window
    // in world units); nothing without a camera.
    void FitCameraToWindow(float scale);
    void SetCamera(GameObject* camera) { m_camera = camera; }
    bool GetShowCursor() const { return m_showCursor; }
    // The player object of a level's data (see LevelBaseData); other states have none.
    virtual GameObject* GetPlayer() const { return nullptr; }
    void SetShowCursor(bool showCursor) { m_showCursor = showCursor; }

private:
    GameObjectManager m_objects;
    GameObject* m_camera = nullptr;
    bool m_showCursor;
};
