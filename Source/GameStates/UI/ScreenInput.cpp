/*
 * Gives screens free functions over the engine's input, window and sound services, so that they
 * hold no input or window state here. Quit and full-screen requests go to a replaceable handler,
 * or to the engine when the handler is empty. A full-screen request only sets a flag, which
 * RunPendingFullScreenToggle later consumes.
 */
#include "GameStates/UI/ScreenInput.h"

#include <utility>

#include "Audio/SoundEvent.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Engine.h"
#include "GameStates/UI/UI_Window.h"
#include "Gameplay/Input/InputSystem.h"

namespace
{
// A function-local static is built on first use, so a handler can be set even during another
// file's static initialisation.
std::function<void()>& QuitHandler()
{
    static std::function<void()> handler;
    return handler;
}

std::function<void()>& FullScreenHandler()
{
    static std::function<void()> handler;
    return handler;
}

bool& FullScreenPending()
{
    static bool pending = false;
    return pending;
}

InputSystem& Input() { return GetEngine()->GetInputSystem(); }
}  // namespace

namespace screen
{
bool KeyTriggered(int key) { return Input().AreKeysTriggered({key}); }

bool PadTriggered(unsigned mask) { return Input().IsPadButtonTriggered(mask); }

bool PadConnected() { return Input().IsGamepadConnected(); }

void StorePadState() { Input().StorePadState(); }

// The arrows are handled before Enter, so both in one frame press the newly focused button. Up
// with Left still moves one step. With nothing focused the result is false, which leaves Enter to
// the screen.
bool NavigateWithKeys(UI_Window* window)
{
    if (window == nullptr)
        return false;
    if (KeyTriggered(kKeyUp) || KeyTriggered(kKeyLeft))
        window->MoveFocus(-1);
    if (KeyTriggered(kKeyDown) || KeyTriggered(kKeyRight))
        window->MoveFocus(1);
    return KeyTriggered(kKeyEnter) && window->PressFocused();
}

glm::vec2 WindowSize()
{
    const auto size = GetEngine()->GetWindowSize();
    return {static_cast<float>(size.first), static_cast<float>(size.second)};
}

unsigned WindowWidth() { return GetEngine()->GetWindowSize().first; }

unsigned WindowHeight() { return GetEngine()->GetWindowSize().second; }

// The result is a fraction of the window width, and k is in pixels. At 1600 x 900 with k = 0 it is
// (500 - (100 + 320)) / 1600 = 0.05.
float PadColumn(float k)
{
    const glm::vec2 size = WindowSize();
    return (size.x * 0.3125f - (size.y * 0.11111111f + size.x * 0.2f + k)) / size.x;
}

void PlaySound(const std::string& event) { EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, event)); }

void StopSound(const std::string& event) { EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Stop, event)); }

void Quit()
{
    if (QuitHandler())
        QuitHandler()();
    else
        GetEngine()->Quit();
}

void RequestFullScreenToggle() { FullScreenPending() = true; }

void RunPendingFullScreenToggle()
{
    if (!FullScreenPending())
        return;
    // Cleared before the toggle runs, so a request made during it waits for the next call. Several
    // requests before one call give a single toggle.
    FullScreenPending() = false;
    if (FullScreenHandler())
        FullScreenHandler()();
    else
        GetEngine()->ToggleFullScreen();
}

bool IsFullScreenTogglePending() { return FullScreenPending(); }

void SetQuitHandler(std::function<void()> handler) { QuitHandler() = std::move(handler); }

void SetFullScreenHandler(std::function<void()> handler) { FullScreenHandler() = std::move(handler); }
}  // namespace screen
