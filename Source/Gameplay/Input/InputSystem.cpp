/*
 * Turns the keyboard or a gamepad into ActionSignal events and calls on the routes. Update
 * refreshes the devices, then picks one handler from the state kind and the overlay; a connected
 * pad takes the keyboard's place. Keyboard handlers look keys up in the binding table of their
 * mode, while pad handlers test fixed buttons. The key tables must be filled by InitKeyStates and
 * the bindings by ResetBindings before Update is of use. Held rewinding and rumble run on timers
 * of their own, through RepeatHeldTimeEditorAction and UpdateRumble.
 */
#include "Gameplay/Input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "Engine/Core/ActionSystem.h"
#include "Engine/Engine.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateManager.h"
#include "Gameplay/Input/InputRoutes.h"
#include "Platform/InputDevice.h"
#include "Platform/KeyCodes.h"

namespace
{
// Room reserved in each key table: enough for every key code up to F13 without a rehash.
constexpr std::size_t kKeyTableCapacity = 303;
// The pad commands that send later do so at the next step of the timed actions.
constexpr int kPadSendDelayFrames = 1;

const char* const kRewindTriggerSound = "SFX/Player/sfx_rewind_trigger";
const char* const kUnwindSound = "SFX/Player/sfx_unwind";
const char* const kPlayerRewindSound = "SFX/Player/sfx_player_rewind";
const char* const kMenuHoverSound = "SFX/Menus/sfx_menu_hover";
const char* const kMenuBackSound = "SFX/Menus/sfx_menu_back";
const char* const kNotAnAction = "ERROR NOT AN ACTION";

// The order matters: Update hands the keys to the handlers in this order, so Left Shift is handled
// before any letter. The list holds 7 + 26 + 4 + 10 + 12 = 59 keys, and a key outside it, such as
// F13, is never refreshed or handled.
std::vector<int> BuildWatchedKeys()
{
    std::vector<int> keys = {Key::LeftControl, Key::LeftShift, Key::LeftAlt, Key::Left, Key::Right, Key::Up,
                             Key::Down};
    for (int key = Key::A; key <= Key::Z; ++key)
        keys.push_back(key);
    keys.insert(keys.end(), {Key::Space, Key::Enter, Key::Tab, Key::Escape});
    for (int key = Key::Digit0; key <= Key::Digit9; ++key)
        keys.push_back(key);
    for (int key = Key::F1; key <= Key::F12; ++key)
        keys.push_back(key);
    return keys;
}

struct Binding
{
    int key;
    InputAction action;
};

// The default bindings, in insertion order; the first pair for a key or an action holds.
const Binding kGameplayBindings[] = {
    {Key::D, GameplayAction::Right},         {Key::A, GameplayAction::Left},
    {Key::W, GameplayAction::Up},            {Key::S, GameplayAction::Pound},
    {Key::Space, GameplayAction::Jump},      {Key::Down, GameplayAction::Unbound},
    {Key::X, GameplayAction::ForcePush},     {Key::Q, GameplayAction::Vortex},
    {Key::E, GameplayAction::Dash},          {Key::Escape, GameplayAction::Pause},
    {Key::LeftShift, GameplayAction::TimeStop}, {Key::F13, GameplayAction::Unbound},
};
// Left Shift also opens the time stop in gameplay, so one key both enters and leaves it; the press
// test in HandleTimeEditorKey keeps a Shift that is still held from resuming at once.
const Binding kTimeEditorBindings[] = {
    {Key::A, TimeEditorAction::Rewind},
    {Key::D, TimeEditorAction::Unwind},
    {Key::LeftShift, TimeEditorAction::Resume},
    {Key::E, TimeEditorAction::Cancel},
};
const Binding kLevelMenuBindings[] = {
    {Key::Left, LevelMenuAction::Left},      {Key::Right, LevelMenuAction::Right},
    {Key::Up, LevelMenuAction::Up},          {Key::Down, LevelMenuAction::Down},
    {Key::Escape, LevelMenuAction::Resume},  {Key::Enter, LevelMenuAction::Confirm},
    {Key::P, LevelMenuAction::Cancel},
};
const Binding kMenuBindings[] = {
    {Key::Left, MenuAction::Left},     {Key::Right, MenuAction::Right}, {Key::Up, MenuAction::Up},
    {Key::Down, MenuAction::Down},     {Key::Escape, MenuAction::Cancel}, {Key::Enter, MenuAction::Confirm},
};

// Only gameplay actions have names here. The same numbers mean other actions in the other modes,
// so a value from those must not be looked up in this table.
const std::pair<InputAction, const char*> kGameplayActionNames[] = {
    {GameplayAction::Right, "RIGHT"},          {GameplayAction::Left, "LEFT"},
    {GameplayAction::Up, "UP"},                {GameplayAction::Down, "DOWN"},
    {GameplayAction::Jump, "JUMP"},            {GameplayAction::ForcePush, "FORCE_PUSH"},
    {GameplayAction::Vortex, "VORTEX"},        {GameplayAction::Dash, "DASH"},
    {GameplayAction::Pause, "PAUSE"},          {GameplayAction::TimeStop, "TIME STOP"},
};

void Send(ActionSignal signal) { EventSystem<ActionSignal>::Send(signal); }

// Sends the signal at the next step of the engine's timed actions.
void SendNextStep(ActionSignal signal)
{
    // The signal is captured by value because the callback runs after this function has returned.
    GetEngine()->GetActionSystem().AddFrameDelay(kPadSendDelayFrames, [signal] { Send(signal); });
}

// Direction (the stick vector divided by its length) and magnitude past the dead zone of one
// stick. A centred stick has no direction; it is given (0, 0) so that no direction test passes.
void ComputeStick(float x, float y, float deadZone, float& directionX, float& directionY, float& magnitude)
{
    // A stick at (3000, 4000) has length 5000 and direction (0.6, 0.8). The direction is set even
    // inside the dead zone, so callers must test the magnitude as well.
    const float length = std::sqrt(x * x + y * y);
    directionX = length > 0.0f ? x / length : 0.0f;
    directionY = length > 0.0f ? y / length : 0.0f;
    // Measured from the edge of the dead zone, so it grows from 0 instead of jumping when the
    // stick leaves the zone. The clamp comes before the subtraction, which makes the largest
    // result the clamp minus the dead zone.
    magnitude = length > deadZone ? std::min(length, InputSystem::kStickMagnitudeClamp) - deadZone : 0.0f;
}

// Maps 0 to 0.0 and 255 to 1.0; a byte of 128 gives about 0.502.
float TriggerValue(std::uint8_t byte) { return static_cast<float>(byte) / 255.0f; }

// The routes until the game installs its own (the engine does, at construction): every effect is
// dropped and debug mode is off.
class NoInputRoutes final : public InputRoutes
{
public:
    void OpenPauseOverlay() override {}
    void OpenTimeStopOverlay() override {}
    void ResumeTimeStop() override {}
    void CancelTimeStop() override {}
    void LeaveOverlay() override {}
    void PlaySound(const std::string& /*event*/) override {}
    bool IsDebugMode() override { return false; }
    void CheckDebugKeys() override {}
    void CheckMenuDebugKeys() override {}
    void HandleDebugModeInput() override {}
};
} // namespace

// Starting with routes that do nothing lets the handlers call m_routes without a null test.
InputSystem::InputSystem() : m_routes(std::make_unique<NoInputRoutes>())
{
    // The tables are found by the number of their InputMode, so they must be added in the order of
    // that enumeration.
    m_bindings.emplace_back(GameplayAction::Unbound);
    m_bindings.emplace_back(TimeEditorAction::Unbound);
    m_bindings.emplace_back(LevelMenuAction::Unbound);
    m_bindings.emplace_back(MenuAction::Unbound);
}

InputSystem::~InputSystem() = default;

// May be null: keys then read as up, no pad is found and rumble is dropped.
void InputSystem::SetDevice(std::unique_ptr<InputDevice> device) { m_device = std::move(device); }

// Must not be null, since m_routes is used unchecked throughout.
void InputSystem::SetRoutes(std::unique_ptr<InputRoutes> routes) { m_routes = std::move(routes); }

const std::vector<int>& InputSystem::GetWatchedKeys()
{
    static const std::vector<int> keys = BuildWatchedKeys();
    return keys;
}

void InputSystem::InitKeyStates()
{
    m_currentKeys.reserve(kKeyTableCapacity);
    m_previousKeys.reserve(kKeyTableCapacity);
    ClearKeyStates();
}

void InputSystem::ClearKeyStates()
{
    // The tables keep every watched key (all up) rather than being emptied, so that the next
    // refresh always finds each key in both tables.
    for (int key : GetWatchedKeys())
    {
        // With both tables cleared, a key that is physically held counts as newly pressed at the
        // next refresh: its previous state is up and its current state down.
        m_currentKeys[key] = false;
        m_previousKeys[key] = false;
    }
}

void InputSystem::ResetBindings()
{
    // Each table is emptied first, so a rebinding made earlier doesn't survive the reset and block
    // a default pair.
    auto fill = [this](InputMode mode, const auto& pairs) {
        KeyBindingTable& table = Bindings(mode);
        table.Clear();
        for (const Binding& binding : pairs)
            table.Insert(binding.key, binding.action);
    };
    fill(InputMode::Gameplay, kGameplayBindings);
    fill(InputMode::TimeEditor, kTimeEditorBindings);
    fill(InputMode::LevelMenu, kLevelMenuBindings);
    fill(InputMode::Menu, kMenuBindings);
}

KeyBindingTable& InputSystem::Bindings(InputMode mode) { return m_bindings[static_cast<std::size_t>(mode)]; }

const KeyBindingTable& InputSystem::GetBindings(InputMode mode) const
{
    return m_bindings[static_cast<std::size_t>(mode)];
}

void InputSystem::Update()
{
    // Both devices are read before any handler runs, so that the whole frame works on one picture
    // of the input.
    RefreshKeys();
    PollPad();
    // Lets the time stop be ended once per Update; SendTimeResume and SendTimeCancel share this
    // flag.
    m_timeStopEnded = false;

    GameStateManager* states = GetEngine()->GetGameStateManager();
    if (states == nullptr)
        return;

    const int kind = states->GetGameStateKind();
    if (kind == kStateLevel && !states->IsPaused())
    {
        if (m_routes->IsDebugMode())
        {
            // The keyboard runs the handler once per watched key, and its step sizes count on
            // that: a held key moves the player 59 * 0.375 = 22.125 units a frame, close to the 25
            // units of a single pad run.
            if (m_padConnected)
                m_routes->HandleDebugModeInput();
            else
                for (std::size_t i = 0; i < GetWatchedKeys().size(); ++i)
                    m_routes->HandleDebugModeInput();
        }
        else if (m_padConnected)
        {
            HandleGameplayPad();
        }
        else
        {
            // The mode is chosen once per Update, so the remaining keys still go through this
            // handler after one of them has asked for an overlay.
            for (int key : GetWatchedKeys())
                HandleGameplayKey(key, IsKeyDown(key));
        }
    }
    else if (kind == kStateLevel && states->GetOverlayKind() == kStateTimeStop)
    {
        if (m_padConnected)
            HandleTimeEditorPad();
        else
            for (int key : GetWatchedKeys())
                HandleTimeEditorKey(key, IsKeyDown(key));
    }
    else if (kind == kStateLevel || kind == kStateMenu)
    {
        if (m_padConnected)
        {
            // With a pad connected there is one developer check for the frame and the menu key
            // handlers don't run.
            m_routes->CheckMenuDebugKeys();
            return;
        }
        for (int key : GetWatchedKeys())
        {
            if (kind == kStateLevel)
                HandleLevelMenuKey(key, IsKeyDown(key));
            else
                HandleMenuKey(key, IsKeyDown(key));
            m_routes->CheckMenuDebugKeys();
        }
    }
}

void InputSystem::RefreshKeys()
{
    for (int key : GetWatchedKeys())
    {
        // The old state must be saved before the new one overwrites it, or no press or release
        // would ever be seen. The at() calls throw if the tables were not filled first.
        m_previousKeys.at(key) = m_currentKeys.at(key);
        m_currentKeys.at(key) = m_device != nullptr && m_device->IsKeyPressed(key);
    }
}

void InputSystem::PollPad()
{
    m_padConnected = false;
    m_padIndex = -1;
    for (int slot = 0; slot < kPadSlotCount; ++slot)
    {
        // Reset before each read, so that a slot that fails can't leave values behind for the next
        // one. The lowest slot that answers wins.
        m_pad = PadState();
        if (m_device != nullptr && m_device->ReadPad(slot, m_pad))
        {
            m_padConnected = true;
            m_padIndex = slot;
            return;
        }
    }
    m_pad = PadState();
}

bool InputSystem::IsGamepadConnected()
{
    // More than a query: it polls again and replaces m_pad and m_padIndex as well.
    PollPad();
    return m_padConnected;
}

bool InputSystem::IsKeyDown(int key) const
{
    // A key missing from the table counts as up, and the lookup doesn't add it.
    const auto found = m_currentKeys.find(key);
    return found != m_currentKeys.end() && found->second;
}

bool InputSystem::AreKeysTriggered(std::initializer_list<int> keys) const
{
    // Each listed key must have gone down in this very frame. For a chord whose first key is
    // already held this gives false; use AreKeysDown for the held part. An empty list gives true.
    return std::all_of(keys.begin(), keys.end(), [this](int key) {
        const auto previous = m_previousKeys.find(key);
        return previous != m_previousKeys.end() && !previous->second && IsKeyDown(key);
    });
}

bool InputSystem::AreKeysDown(std::initializer_list<int> keys) const
{
    return std::all_of(keys.begin(), keys.end(), [this](int key) { return IsKeyDown(key); });
}

bool InputSystem::AreKeysReleased(std::initializer_list<int> keys) const
{
    return std::all_of(keys.begin(), keys.end(), [this](int key) {
        const auto previous = m_previousKeys.find(key);
        const auto current = m_currentKeys.find(key);
        return previous != m_previousKeys.end() && previous->second && current != m_currentKeys.end() &&
               !current->second;
    });
}

bool InputSystem::IsPadButtonTriggered(unsigned mask) const
{
    // A mask of several buttons acts as one: with LB | RB, pressing RB while LB is already held is
    // no new press.
    return (m_pad.buttons & mask) != 0 && (m_previousPad.buttons & mask) == 0;
}

bool InputSystem::IsPadButtonDown(unsigned mask) const { return (m_pad.buttons & mask) != 0; }

void InputSystem::UpdateLeftStick()
{
    ComputeStick(m_pad.thumbLX, m_pad.thumbLY, kLeftStickDeadZone, m_stickDirectionX, m_stickDirectionY,
                 m_leftMagnitude);
}

void InputSystem::UpdateRightStick()
{
    // Writes the same direction fields as UpdateLeftStick, so the direction belongs to whichever
    // stick was updated last; only the magnitudes are kept apart.
    ComputeStick(m_pad.thumbRX, m_pad.thumbRY, kRightStickDeadZone, m_stickDirectionX, m_stickDirectionY,
                 m_rightMagnitude);
}

std::string InputSystem::ActionToName(InputAction action)
{
    for (const auto& entry : kGameplayActionNames)
    {
        if (entry.first == action)
            return entry.second;
    }
    return kNotAnAction;
}

InputAction InputSystem::ActionFromName(const std::string& name)
{
    for (const auto& entry : kGameplayActionNames)
    {
        if (name == entry.second)
            return entry.first;
    }
    return GameplayAction::Unbound;
}

void InputSystem::LiftTimeFreeze()
{
    Engine* engine = GetEngine();
    // The engine offers a toggle here, so the test is needed: without it a key press would freeze
    // a running level.
    if (engine->IsTimeFrozen())
        engine->ToggleTimeFreeze();
}

void InputSystem::SendPause()
{
    Send(ActionSignal::Pause);
    m_routes->OpenPauseOverlay();
}

void InputSystem::SendTimeStop()
{
    if (!m_routes->CanStopTime())
        return;
    Send(ActionSignal::TimeStop);
    m_routes->OpenTimeStopOverlay();
    m_routes->PlaySound(kRewindTriggerSound);
}

void InputSystem::SendTimeResume()
{
    // The first end in an Update wins. With Left Shift and E pressed in the same frame, Shift
    // comes earlier among the watched keys, so the stop is resumed and the cancel is dropped.
    if (m_timeStopEnded || !m_routes->CanEndTimeStop())
        return;
    m_timeStopEnded = true;
    Send(ActionSignal::TimeResume);
    m_routes->PlaySound(kUnwindSound);
    m_routes->ResumeTimeStop();
}

void InputSystem::SendTimeCancel()
{
    if (m_timeStopEnded || !m_routes->CanEndTimeStop())
        return;
    m_timeStopEnded = true;
    Send(ActionSignal::TimeCancel);
    m_routes->PlaySound(kUnwindSound);
    m_routes->CancelTimeStop();
}

// Guards the rewind and unwind steps. The held flags change only in the time editor handlers, so
// they can still be set after the overlay has gone, while the repeat timer goes on asking for
// steps.
bool InputSystem::IsTimeStopShown() const
{
    const GameStateManager* states = GetEngine()->GetGameStateManager();
    return states != nullptr && states->GetGameStateKind() == kStateLevel && states->IsPaused() &&
           states->GetOverlayKind() == kStateTimeStop;
}

void InputSystem::SendTimeRewind()
{
    if (!IsTimeStopShown())
        return;
    Send(ActionSignal::TimeRewind);
    m_routes->StopSound(kPlayerRewindSound);
    m_routes->StepTimeStopBack();
}

void InputSystem::SendTimeUnwind()
{
    if (!IsTimeStopShown())
        return;
    Send(ActionSignal::TimeUnwind);
    m_routes->PlaySound(kUnwindSound);
    m_routes->StepTimeStopForward();
}

void InputSystem::RepeatHeldTimeEditorAction(double dt)
{
    if (!m_rewindHeld && !m_unwindHeld)
    {
        // At zero the next hold sends its first step in its first frame instead of waiting out an
        // interval.
        m_heldRepeatTimer = 0.0;
        return;
    }
    m_heldRepeatTimer -= dt;
    // The tolerance keeps fifteen 1/60 s frames a full quarter second despite rounding.
    constexpr double kRoundingTolerance = 1e-9;
    if (m_heldRepeatTimer > kRoundingTolerance)
        return;
    // With 1/60 s frames and a quarter-second interval, a hold sends in frame 1 and again in frame
    // 16, after fifteen subtractions. Time overshot is not carried over to the next interval.
    m_heldRepeatTimer = kRepeatInterval;
    // Rewind wins when both are held.
    if (m_rewindHeld)
        SendTimeRewind();
    else
        SendTimeUnwind();
}

namespace
{
std::uint16_t MotorSpeed(float percent)
{
    const float clamped = std::clamp(percent, 0.0f, 100.0f);  // NaN gives 0 below
    // Written as a negated test so that NaN, for which each comparison is false, ends here too;
    // converting NaN to an integer is undefined.
    if (!(clamped > 0.0f))
        return 0;
    // The fraction is cut off: 50 percent gives 32767 and 100 percent gives 65535.
    return static_cast<std::uint16_t>(clamped / 100.0f * 65535.0f);
}
}  // namespace

void InputSystem::Rumble(float leftPercent, float rightPercent, float seconds)
{
    // A new call replaces a rumble still running, both its speeds and its remaining time. With
    // zero seconds the motors stop at the next UpdateRumble.
    m_rumbleLeft = MotorSpeed(leftPercent);
    m_rumbleRight = MotorSpeed(rightPercent);
    m_rumbleSeconds = seconds;
    SendRumble();
}

void InputSystem::UpdateRumble(float dt)
{
    if (m_rumbleSeconds > 0.0f)
        m_rumbleSeconds -= dt;
    // The motor test makes the stop go out once; afterwards both speeds are 0 and later frames
    // send nothing.
    if (m_rumbleSeconds <= 0.0f && (m_rumbleLeft != 0 || m_rumbleRight != 0))
        StopRumble();
}

void InputSystem::StopRumble()
{
    m_rumbleLeft = 0;
    m_rumbleRight = 0;
    SendRumble();
}

void InputSystem::SendRumble()
{
    // The index comes from the latest poll and is -1 without a pad; the speeds stay stored, but
    // nothing is sent.
    if (m_device != nullptr && m_padIndex >= 0)
        m_device->SetRumble(m_padIndex, m_rumbleLeft, m_rumbleRight);
}

void InputSystem::HandleGameplayKey(int key, bool down)
{
    if (down)
    {
        // Only a key pressed in the level starts it: one still held from the screen before (the
        // Enter that chose "Next Level", a direction held through the victory) would start its
        // clock before the player has seen it. Until then held keys do nothing (a held direction
        // would gather speed in frames without time).
        if (AreKeysTriggered({key}))
            LiftTimeFreeze();
        // Tested after the lift above, so the press that starts the level also carries out its
        // action in the same frame. While the freeze lasts, the developer keys still work.
        if (GetEngine()->IsTimeFrozen())
        {
            m_routes->CheckDebugKeys();
            return;
        }
        const KeyBindingTable& bindings = Bindings(InputMode::Gameplay);
        switch (bindings.GetAction(key))
        {
        case GameplayAction::Right:
            // Holding both directions sends neither. The opposite key is taken from the table, so
            // this also holds after a rebinding.
            if (!AreKeysDown({bindings.GetKey(GameplayAction::Left)}))
                Send(ActionSignal::MoveRight);
            break;
        case GameplayAction::Left:
            if (!AreKeysDown({bindings.GetKey(GameplayAction::Right)}))
                Send(ActionSignal::MoveLeft);
            break;
        case GameplayAction::Jump:
            // Jump, pause and time stop act once per press, while pound, vortex and dash are sent
            // again each frame their key is held.
            if (AreKeysTriggered({key}))
                Send(ActionSignal::Jump);
            break;
        case GameplayAction::Pound:
            Send(ActionSignal::Pound);
            break;
        case GameplayAction::Vortex:
            Send(ActionSignal::Vortex);
            break;
        case GameplayAction::Dash:
            Send(ActionSignal::Dash);
            break;
        case GameplayAction::Pause:
            if (AreKeysTriggered({key}))
                SendPause();
            break;
        case GameplayAction::TimeStop:
            if (AreKeysTriggered({key}))
                SendTimeStop();
            break;
        default:
            break;
        }
    }
    // Reached for keys that are up as well, which keeps the developer check at one call per
    // watched key.
    m_routes->CheckDebugKeys();
}

void InputSystem::HandleTimeEditorKey(int key, bool down)
{
    const InputAction action = Bindings(InputMode::TimeEditor).GetAction(key);
    // Keys that are up come through here too, and that is what clears the flag on release. The
    // steps themselves are sent by RepeatHeldTimeEditorAction.
    if (action == TimeEditorAction::Rewind)
        m_rewindHeld = down;
    else if (action == TimeEditorAction::Unwind)
        m_unwindHeld = down;
    else if (down && action == TimeEditorAction::Resume && AreKeysTriggered({key}))
        SendTimeResume();
    else if (down && action == TimeEditorAction::Cancel && AreKeysTriggered({key}))
        SendTimeCancel();
}

void InputSystem::HandleLevelMenuKey(int key, bool down)
{
    // A held key sends its signal again each frame, apart from Resume, which needs a fresh press.
    if (!down)
        return;
    switch (Bindings(InputMode::LevelMenu).GetAction(key))
    {
    case LevelMenuAction::Up:
        Send(ActionSignal::PauseUp);
        break;
    case LevelMenuAction::Down:
        Send(ActionSignal::PauseDown);
        break;
    case LevelMenuAction::Right:
        Send(ActionSignal::PauseRight);
        m_routes->PlaySound(kMenuHoverSound);
        break;
    case LevelMenuAction::Left:
        Send(ActionSignal::PauseLeft);
        break;
    case LevelMenuAction::Confirm:
        Send(ActionSignal::PauseConfirm);
        break;
    case LevelMenuAction::Cancel:
        Send(ActionSignal::PauseCancel);
        break;
    case LevelMenuAction::Resume:
        // By default Escape also opens the pause overlay in gameplay. Without the press test, an
        // Escape still held in the next frame would close the overlay again.
        if (AreKeysTriggered({key}))
        {
            Send(ActionSignal::PauseResume);
            m_routes->PlaySound(kMenuBackSound);
            m_routes->LeaveOverlay();
        }
        break;
    default:
        break;
    }
}

void InputSystem::HandleMenuKey(int key, bool down)
{
    if (!down)
        return;
    // Sends signals only and has no press test, so a held Enter or Escape repeats its signal each
    // frame.
    switch (Bindings(InputMode::Menu).GetAction(key))
    {
    case MenuAction::Up:
        Send(ActionSignal::MenuUp);
        break;
    case MenuAction::Down:
        Send(ActionSignal::MenuDown);
        break;
    case MenuAction::Right:
        Send(ActionSignal::MenuRight);
        break;
    case MenuAction::Left:
        Send(ActionSignal::MenuLeft);
        break;
    case MenuAction::Confirm:
        Send(ActionSignal::MenuConfirm);
        break;
    case MenuAction::Cancel:
        Send(ActionSignal::MenuCancel);
        break;
    default:
        break;
    }
}

namespace
{
// The command set of the gameplay pad mode: every command that fires first lifts the developer's
// time freeze, so any pad activity (even a centred stick) starts a frozen level.
struct PadCommands
{
    explicit PadCommands(std::function<void()> liftFreeze) : liftFreeze(std::move(liftFreeze)) {}

    template <class Effect>
    void Run(Effect effect)
    {
        liftFreeze();
        effect();
    }
    // For inputs that have no gameplay effect but still start a frozen level.
    void Run() { liftFreeze(); }

    std::function<void()> liftFreeze;
};
} // namespace

void InputSystem::HandleGameplayPad()
{
    PadCommands commands([this] { LiftTimeFreeze(); });
    // Shared with HandleTimeEditorPad: after a trigger has stopped time, the B button there can't
    // cancel until this interval has run out. It may sink below zero, which simply means ready.
    m_repeatTimer -= GetEngine()->GetFrameTime();
    m_routes->CheckDebugKeys();

    UpdateLeftStick();
    m_leftTrigger = TriggerValue(m_pad.leftTrigger);
    m_rightTrigger = TriggerValue(m_pad.rightTrigger);

    if (IsPadButtonTriggered(PadButton::Start))
        commands.Run([this] { SendPause(); });
    if (IsPadButtonTriggered(PadButton::Back))
        commands.Run();

    // The stick counts toward a side only well past its dead zone.
    const bool stickLeft = m_stickDirectionX < 0.0f && m_leftMagnitude > kLeftStickDeadZone;
    // The magnitude already has the dead zone taken off, so the stick must go beyond twice the
    // zone: a raw length of 1.5 zones leaves 0.5 and fails, one of 2.5 leaves 1.5 and passes.
    const bool stickRight = m_stickDirectionX > 0.0f && m_leftMagnitude > kLeftStickDeadZone;
    const bool left = IsPadButtonDown(PadButton::Left) || stickLeft;
    const bool right = IsPadButtonDown(PadButton::Right) || stickRight;
    if (!left && !right)
        commands.Run();
    // Unlike the keyboard, opposite inputs don't cancel: D-pad left with the stick to the right
    // sends both signals.
    if (left)
        commands.Run([] { Send(ActionSignal::MoveLeft); });
    if (right)
        commands.Run([] { Send(ActionSignal::MoveRight); });
    if (IsPadButtonDown(PadButton::Up))
        commands.Run();
    if (IsPadButtonDown(PadButton::Down))
        commands.Run();

    // The face buttons belong to the developer chords while a shoulder button is held.
    if (!IsPadButtonDown(PadButton::LB | PadButton::RB))
    {
        if (IsPadButtonTriggered(PadButton::A))
            commands.Run([] { Send(ActionSignal::Jump); });
        if (IsPadButtonTriggered(PadButton::B))
            commands.Run([] { SendNextStep(ActionSignal::Dash); });
        if (IsPadButtonTriggered(PadButton::X))
            commands.Run([] { SendNextStep(ActionSignal::Pound); });
        if (IsPadButtonTriggered(PadButton::Y))
            commands.Run([] { SendNextStep(ActionSignal::Vortex); });
    }

    // Either trigger stops time; the repeat timer keeps a second stop from following at once.
    for (const float trigger : {m_leftTrigger, m_rightTrigger})
    {
        if (trigger < kTriggerThreshold)
            continue;
        commands.Run([this] {
            // With both triggers pulled, the first one restarts the timer and the second finds it
            // above zero. The timer also restarts when the routes refuse the stop, so a held
            // trigger asks again after an interval. The time freeze is lifted in either case.
            if (m_repeatTimer <= 0.0)
            {
                SendTimeStop();
                m_repeatTimer = kRepeatInterval;
            }
        });
    }

    for (const unsigned mask : {PadButton::RB, PadButton::LB, PadButton::LeftThumb, PadButton::RightThumb})
    {
        if (IsPadButtonTriggered(mask))
            commands.Run();
    }

    // Must follow the press tests above, which compare m_pad with the state of the frame before.
    StorePadState();
}

void InputSystem::HandleTimeEditorPad()
{
    m_leftTrigger = TriggerValue(m_pad.leftTrigger);
    m_rightTrigger = TriggerValue(m_pad.rightTrigger);
    m_repeatTimer -= GetEngine()->GetFrameTime();

    // Holding A is enough, with no fresh press needed; the flag in SendTimeResume limits it to one
    // end per Update.
    if (IsPadButtonDown(PadButton::A))
        SendTimeResume();
    // The flag is tested here as well, so that a B held together with A doesn't restart the timer
    // for a cancel that would be dropped.
    if (m_repeatTimer <= 0.0 && IsPadButtonDown(PadButton::B) && !m_timeStopEnded)
    {
        SendTimeCancel();
        m_repeatTimer = kRepeatInterval;
    }

    // These follow the triggers with no press test, so the trigger that opened the time stop
    // starts stepping at once if it is still held: left into the past, right toward the present.
    m_rewindHeld = m_leftTrigger >= kTriggerThreshold;
    m_unwindHeld = m_rightTrigger >= kTriggerThreshold;

    StorePadState();
}
