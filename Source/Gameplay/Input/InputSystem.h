// Reads the keyboard and one gamepad once per frame, at the start of the frame, and turns keys
// and buttons into ActionSignal events according to what is on screen: a level without an overlay
// (gameplay), the time-stop overlay (time editor), another overlay over a level (level menu), or a
// menu state. It is the only sender of ActionSignal events. It also answers key and pad queries
// for menus, the time-stop overlay and the developer keys.
//
// While a pad is connected the keyboard sends no signals; the key tables are still refreshed, so
// key queries keep working. Keys and pads come from an InputDevice (the window in the game, a fake
// in tests); overlays, sounds and the developer keys are reached through InputRoutes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Gameplay/Input/ActionSignal.h"
#include "Gameplay/Input/InputActions.h"
#include "Gameplay/Input/KeyBindingTable.h"
#include "Platform/PadState.h"

class InputDevice;
class InputRoutes;

class InputSystem
{
public:
    // Stick dead zones and clamp, in stick units; trigger threshold as a fraction of a full pull.
    static constexpr float kLeftStickDeadZone = 7849.0f;
    static constexpr float kRightStickDeadZone = 8689.0f;
    static constexpr float kStickMagnitudeClamp = 32767.0f;
    static constexpr float kTriggerThreshold = 30.0f / 255.0f;
    // Seconds between two time stops by trigger, or two cancels by button.
    static constexpr double kRepeatInterval = 0.25;

    // Starts with no device (no key down, no pad) and the game's routes.
    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void SetDevice(std::unique_ptr<InputDevice> device);
    void SetRoutes(std::unique_ptr<InputRoutes> routes);

    // Set-up: all watched keys up in both tables; the default bindings of every mode.
    void InitKeyStates();
    void ResetBindings();

    // Once per frame: refresh the key tables, poll the pad, run the handler of the current mode.
    void Update();

    // The keys that are ever read, in the order each frame visits them.
    static const std::vector<int>& GetWatchedKeys();

    // Key queries; each is true for an empty list. A key that is not watched is never down.
    bool AreKeysTriggered(std::initializer_list<int> keys) const; // up last frame, down now
    bool AreKeysDown(std::initializer_list<int> keys) const;
    bool AreKeysReleased(std::initializer_list<int> keys) const;  // down last frame, up now
    // Every watched key up in both tables.
    void ClearKeyStates();

    // Pad queries.
    const PadState& GetPadState() const { return m_pad; }
    // Polls the pad slots again (refreshing the pad state and index) and answers.
    bool IsGamepadConnected();
    bool IsPadButtonTriggered(unsigned mask) const;
    bool IsPadButtonDown(unsigned mask) const;
    // The current pad state becomes the one that "pressed this frame" compares against. Screens
    // that test pad presses call it at the end of their update; the pad handlers do it themselves.
    void StorePadState() { m_previousPad = m_pad; }
    int GetPadIndex() const { return m_padIndex; }
    // Stick direction and magnitudes past the dead zone, from the current pad state.
    void UpdateLeftStick();
    void UpdateRightStick();
    float GetStickDirectionX() const { return m_stickDirectionX; }
    float GetStickDirectionY() const { return m_stickDirectionY; }
    float GetLeftStickMagnitude() const { return m_leftMagnitude; }
    float GetRightStickMagnitude() const { return m_rightMagnitude; }
    float GetLeftTrigger() const { return m_leftTrigger; }
    float GetRightTrigger() const { return m_rightTrigger; }
    double GetRepeatTimer() const { return m_repeatTimer; }

    // Held rewind and unwind of the time-stop overlay, which reads them every frame.
    bool IsRewindHeld() const { return m_rewindHeld; }
    bool IsUnwindHeld() const { return m_unwindHeld; }

    // Single steps of the time stop, each with its signal and sound: TimeRewind one step into the
    // past, TimeUnwind one step toward the present. They do nothing outside the time-stop overlay.
    // The overlay itself steps by the held flags every frame; these serve callers that step once.
    void SendTimeRewind();
    void SendTimeUnwind();
    // Repeats a held rewind or unwind as single steps: the first at once, then one every repeat
    // interval of dt while it stays held (rewind wins when both are held). Letting go re-arms it.
    void RepeatHeldTimeEditorAction(double dt);

    // Pad vibration: each motor at a percent of full speed (clamped to 0 .. 100) for the seconds
    // given, counted down by UpdateRumble, after which both motors stop; StopRumble stops them at
    // once. The speeds go to the connected pad; without one they are only kept.
    void Rumble(float leftPercent, float rightPercent, float seconds);
    void UpdateRumble(float dt);
    void StopRumble();
    std::uint16_t GetRumbleLeft() const { return m_rumbleLeft; }
    std::uint16_t GetRumbleRight() const { return m_rumbleRight; }
    float GetRumbleSeconds() const { return m_rumbleSeconds; }

    const KeyBindingTable& GetBindings(InputMode mode) const;

    // Gameplay actions by name, for the key-binding file: an action without a name gives
    // "ERROR NOT AN ACTION", a text without an action gives the unbound action.
    static std::string ActionToName(InputAction action);
    static InputAction ActionFromName(const std::string& name);

private:
    void RefreshKeys();
    void PollPad();
    bool IsKeyDown(int key) const;

    void HandleGameplayKey(int key, bool down);
    void HandleTimeEditorKey(int key, bool down);
    void HandleLevelMenuKey(int key, bool down);
    void HandleMenuKey(int key, bool down);
    void HandleGameplayPad();
    void HandleTimeEditorPad();

    void SendPause();
    void SendTimeStop();
    void SendTimeResume();
    void SendTimeCancel();
    void LiftTimeFreeze();
    bool IsTimeStopShown() const;
    void SendRumble();
    KeyBindingTable& Bindings(InputMode mode);

    std::unique_ptr<InputDevice> m_device;
    std::unique_ptr<InputRoutes> m_routes;

    std::unordered_map<int, bool> m_currentKeys;
    std::unordered_map<int, bool> m_previousKeys;
    std::vector<KeyBindingTable> m_bindings; // indexed by InputMode

    PadState m_pad;
    PadState m_previousPad;
    bool m_padConnected = false;
    int m_padIndex = -1;
    float m_stickDirectionX = 0.0f;
    float m_stickDirectionY = 0.0f;
    float m_leftMagnitude = 0.0f;
    float m_rightMagnitude = 0.0f;
    float m_leftTrigger = 0.0f;
    float m_rightTrigger = 0.0f;
    bool m_rewindHeld = false;
    bool m_unwindHeld = false;
    double m_repeatTimer = kRepeatInterval;
    std::uint16_t m_rumbleLeft = 0;
    std::uint16_t m_rumbleRight = 0;
    float m_rumbleSeconds = 0.0f;
    // The held-action repeat's own timer, so it never delays a trigger stop or a pad cancel.
    double m_heldRepeatTimer = 0.0;
    // A time stop is resumed or cancelled at most once per frame: the first of the two wins, so
    // the other never reaches an overlay that the first has already removed.
    bool m_timeStopEnded = false;
};
