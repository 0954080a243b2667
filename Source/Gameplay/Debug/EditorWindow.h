// The developer's editor window: in a running level, Left Control + '3' opens and closes a GUI
// window "Level Editor" listing the level's objects that carry particle or parallax components,
// each component with its editing panel ("Particle Data", "ParallaxComponent Data"). An edit is
// applied at once through the component's ApplyEditorChanges. A particle component whose toggle
// "Open Particle Editor Window" is set also shows its own window with every effect's panel.
//
// The window holds no object or component between frames: each frame it walks the level's
// objects anew, so effects that come and go (sparks, explosions) are never met after they went.
// While it is open the mouse cursor is shown over the level.
#pragma once

#include <string>

class GameObject;
class GameState;

namespace editorwindow
{
constexpr const char* kWindowTitle = "Level Editor";
// Where the window first opens and its first size, in window pixels from the top left.
constexpr float kLeft = 20.0f;
constexpr float kTop = 60.0f;
constexpr float kWidth = 420.0f;
constexpr float kHeight = 480.0f;

void Toggle();
void SetOpen(bool open);
bool IsOpen();

// Draws the window over the level (its objects and cursor), when it is open and a GUI frame is
// open; the level states call it once a frame, after their objects' update.
void Draw(GameState& level);

// The title of the particle editor window of one component of an object.
std::string ParticleWindowTitle(const GameObject& object, const std::string& componentName);
}  // namespace editorwindow
