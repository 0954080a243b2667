// What every screen shares: the keys and pad buttons it polls, the window size, menu sounds,
// and the two program-wide actions (quit, full screen) that screens request.
//
// Screens do not subscribe to input events: each screen's update polls the InputSystem and, at
// the end of its update (on every path through it), stores the pad state, which is what makes a
// pad press fire once on screens.
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class UI_Window;

namespace screen
{
// GLFW key codes the screens poll.
constexpr int kKeyEnter = 257;
constexpr int kKeyEscape = 256;
constexpr int kKey1 = 49;
constexpr int kKey2 = 50;
constexpr int kKey3 = 51;
constexpr int kKeyY = 89;
constexpr int kKeyN = 78;
constexpr int kKeyRight = 262;
constexpr int kKeyLeft = 263;
constexpr int kKeyDown = 264;
constexpr int kKeyUp = 265;

// Pad button masks.
constexpr unsigned kPadUp = 0x0001;
constexpr unsigned kPadDown = 0x0002;
constexpr unsigned kPadLeft = 0x0004;
constexpr unsigned kPadRight = 0x0008;
constexpr unsigned kPadStart = 0x0010;
constexpr unsigned kPadBack = 0x0020;
constexpr unsigned kPadA = 0x1000;
constexpr unsigned kPadB = 0x2000;
constexpr unsigned kPadX = 0x4000;
constexpr unsigned kPadY = 0x8000;

// The one button colour of the screens: grey, visible (alpha 1) or invisible over artwork.
constexpr float kGrey = 0.25390625f;
constexpr glm::vec4 kVisibleGrey{kGrey, kGrey, kGrey, 1.0f};
constexpr glm::vec4 kInvisibleGrey{kGrey, kGrey, kGrey, 0.0f};
constexpr glm::vec4 kVictoryBlue{0.1f, 0.1f, 1.0f, 1.0f};
constexpr glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
// The GUI typeface's two sizes.
constexpr float kBodyFont = 26.0f;
constexpr float kTitleFont = 52.0f;
// Most screen buttons.
constexpr glm::vec2 kButtonSize{200.0f, 50.0f};
// The scale of most pad pictures beside buttons.
constexpr glm::vec2 kPadPictureScale{0.06349207f, 0.11111111f};

bool KeyTriggered(int key);
bool PadTriggered(unsigned mask);
bool PadConnected();
// The end of every screen update.
void StorePadState();

// The keyboard's way through a screen's buttons: the arrows move the focus (up and left back,
// down and right on), and Enter presses the focused button. True when Enter pressed one, so
// that the screen's own Enter does not act as well.
bool NavigateWithKeys(UI_Window* window);

// The window size in pixels as floats, and as the unsigned integers some layouts divide.
glm::vec2 WindowSize();
unsigned WindowWidth();
unsigned WindowHeight();
// The pad-picture column of most screens: (W x 0.3125 - (H / 9 + W x 0.2 + k)) / W.
float PadColumn(float k);

void PlaySound(const std::string& event);
void StopSound(const std::string& event);
constexpr const char* kMenuMusic = "music/music_menu_prototype";
constexpr const char* kBackSound = "SFX/Menus/sfx_menu_back";

// Quitting the game and toggling full screen. Both are asked for from button presses inside
// the GUI drawing and from key handling; they run through here so that tests can watch them.
// A full-screen toggle asked for from a button is carried out by the screen's next update, never
// inside a GUI hook: a toggle resizes the window, and a resize re-initialises the states, which
// would rebuild the very window whose button is being drawn.
void Quit();
void RequestFullScreenToggle();
// Runs a requested toggle; the options screen calls it at the start of its update.
void RunPendingFullScreenToggle();
bool IsFullScreenTogglePending();
// Tests replace what the two do; an empty function restores the engine's own.
void SetQuitHandler(std::function<void()> handler);
void SetFullScreenHandler(std::function<void()> handler);
}  // namespace screen
