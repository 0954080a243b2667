/*
 * Drives the input system through a fake device and checks three outputs: the action signals sent,
 * the route calls made and the state that queries report. A harness builds an engine on one of
 * four screens, and a test sets keys or pads on the fake and runs frames, each an input update
 * followed by delivery of the queued signals. Recording routes only note the calls, so the screen
 * does not change when an overlay is opened or left; a few tests keep the engine's own routes to
 * see the real effect. The engine pointer and the signal queue are shared by the whole process, so
 * each harness empties the queue before it listens and unhooks itself when it goes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/ActionSystem.h"
#include "Engine/Engine.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "GameStates/GameInputRoutes.h"
#include "Gameplay/Input/InputRoutes.h"
#include "Gameplay/Input/InputSystem.h"
#include "Graphics/CameraComponent.h"
#include "Platform/InputDevice.h"
#include "Platform/KeyCodes.h"

namespace
{
using Signals = std::vector<ActionSignal>;

// Keys and pads set by the test.
class FakeDevice : public InputDevice
{
public:
    // Reports whatever the test put in the set, including keys that the input system does not
    // watch. A change to the set reaches the key queries only with the next input update.
    bool IsKeyPressed(int key) const override { return keys.count(key) != 0; }
    // An empty slot returns false and leaves the caller's state untouched. The slot indexes the
    // array unchecked, so it must lie between 0 and kPadSlotCount - 1.
    bool ReadPad(int slot, PadState& state) const override
    {
        if (!pads[static_cast<std::size_t>(slot)])
            return false;
        state = *pads[static_cast<std::size_t>(slot)];
        return true;
    }

    // Records the speeds as sent and succeeds even for an empty slot, so an entry in the list
    // proves only that the input system chose to send.
    bool SetRumble(int slot, std::uint16_t left, std::uint16_t right) override
    {
        rumbles.push_back({slot, left, right});
        return true;
    }

    std::set<int> keys;
    // An empty optional is a disconnected pad; a default PadState is a connected pad with nothing
    // pressed. The tests depend on that difference, as a neutral pad already silences the
    // keyboard.
    std::array<std::optional<PadState>, kPadSlotCount> pads;
    std::vector<std::array<int, 3>> rumbles;  // slot, left speed, right speed
};

// Writes every route taken into a list, "sound <event>" for sounds.
class RecordingRoutes : public InputRoutes
{
public:
    // The route calls append to one list, so a test can check the order between sounds and overlay
    // changes as well as their presence. None of them touches the engine.
    void OpenPauseOverlay() override { calls.push_back("pause overlay"); }
    void OpenTimeStopOverlay() override { calls.push_back("time-stop overlay"); }
    void ResumeTimeStop() override { calls.push_back("resume"); }
    void CancelTimeStop() override { calls.push_back("cancel"); }
    void LeaveOverlay() override { calls.push_back("leave overlay"); }
    void StepTimeStopBack() override { calls.push_back("step back"); }
    void StepTimeStopForward() override { calls.push_back("step forward"); }
    void PlaySound(const std::string& event) override { calls.push_back("sound " + event); }
    void StopSound(const std::string& event) override { calls.push_back("stop sound " + event); }
    // Answers with the flag the test sets, so the hand-over to the debug mode handler can be
    // tested without the real developer keys.
    bool IsDebugMode() override { return debugMode; }
    void CheckDebugKeys() override { ++debugKeyChecks; }
    void CheckMenuDebugKeys() override { ++menuDebugKeyChecks; }
    void HandleDebugModeInput() override { ++debugModeRuns; }

    std::vector<std::string> calls;
    bool debugMode = false;
    // The three developer handlers are counted instead of listed, because on the keyboard they run
    // once per watched key and would flood the list of calls.
    int debugKeyChecks = 0;
    int menuDebugKeyChecks = 0;
    int debugModeRuns = 0;
};

// A state with empty hooks, of which only the kind matters: together with the overlay it decides
// which set of bindings the input system uses.
class TestState : public GameState
{
public:
    explicit TestState(int kind) : GameState(kind, new GameStateBaseData()) {}
    void OnUpdate(float*) override {}
    void DrawUI() override {}
    GameState* NewInstance() override { return new TestState(GetKind()); }
};

// The four situations in which the same key or button means different things. The harness turns
// each into a state kind and, for the two overlay screens, a second state on top of a level.
enum class Screen
{
    Level,          // a level, no overlay
    TimeStop,       // the time-stop overlay over a level
    LevelOverlay,   // another overlay over a level
    Menu,           // a menu state
};

// A windowless engine whose input system reads a fake device and takes recording routes; the
// signals sent in a frame are collected by a listener.
class InputHarness
{
public:
    // With realRoutes the engine's own routes stay in place and the routes pointer stays null, so
    // TakeCalls and the recorded counters must not be used in those tests.
    explicit InputHarness(Screen screen, bool realRoutes = false)
    {
        // The process's engine is set before the device, routes and states are put in place, so
        // that code reaching for the global engine during the setup finds this one.
        SetEngine(&engine);
        auto fake = std::make_unique<FakeDevice>();
        // The raw pointer is taken before the move because the input system owns the device
        // afterwards. It is valid only as long as the engine lives; the same goes for the
        // recording routes below.
        device = fake.get();
        input().SetDevice(std::move(fake));
        if (!realRoutes)
        {
            auto recording = std::make_unique<RecordingRoutes>();
            routes = recording.get();
            input().SetRoutes(std::move(recording));
        }
        // Signals left by an earlier test are not this test's.
        EventSystem<ActionSignal>::Instance().Dispatch();
        // The listener captures this harness, so it has to be unsubscribed before the harness is
        // gone. Signals are queued when sent and reach the list only at a Dispatch.
        listener = EventSystem<ActionSignal>::Subscribe([this](ActionSignal s) { received.push_back(s); });

        // Every state loads a default camera from this archetype.
        engine.GetArchetypeTable()["Camera"].prototypes = {new TransformComponent(), new CameraComponent()};
        // The kind for the base state is a level unless the screen is Menu; the two overlay
        // screens therefore start as plain levels and get their overlay in the next step.
        engine.StartGameStates(new TestState(screen == Screen::Menu ? kStateMenu : kStateLevel));
        if (screen == Screen::TimeStop || screen == Screen::LevelOverlay)
        {
            // LevelOverlay uses the menu kind on top of a level, which gives the level menu
            // bindings, while the same kind as the base state gives the menu bindings.
            manager().SetOverlayState(new TestState(screen == Screen::TimeStop ? kStateTimeStop : kStateMenu));
            float dt = 0.0f;
            // An overlay that has been set is taken up at the next update of the state manager.
            // Without this call the first input frame would still use the level's bindings.
            manager().Update(&dt);
        }
    }

    ~InputHarness()
    {
        EventSystem<ActionSignal>::Unsubscribe(listener);
        // Some pad buttons send their signal through a timed action. Those still waiting are
        // dropped here, after the listener is gone and before the engine is destroyed.
        engine.GetActionSystem().Clear(false);
        // The engine goes while it is still the process's engine: its states may reach it.
        owned.reset();
        SetEngine(nullptr);
    }

    InputSystem& input() { return engine.GetInputSystem(); }
    GameStateManager& manager() { return *engine.GetGameStateManager(); }

    // One input frame: the real update, then delivery of what it sent.
    Signals Frame()
    {
        // Clearing first makes the result the signals of this frame alone. The order of signals is
        // kept, and several tests compare it. The list is returned as a copy, so a later frame
        // does not alter it.
        received.clear();
        input().Update();
        EventSystem<ActionSignal>::Instance().Dispatch();
        return received;
    }

    // Takes the routes recorded so far.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        // Swapping with an empty vector returns the calls and resets the record in one step, so a
        // second call reports only what happened since the first.
        calls.swap(routes->calls);
        return calls;
    }

    void SetPad(int slot, PadState state) { device->pads[static_cast<std::size_t>(slot)] = state; }

    // The order of these two members matters: members are initialised in the order of declaration,
    // and the reference below is bound to the engine this pointer owns. Swapping them would
    // dereference a pointer that is not yet built.
    std::unique_ptr<Engine> owned = std::make_unique<Engine>();
    Engine& engine = *owned;
    FakeDevice* device = nullptr;
    RecordingRoutes* routes = nullptr;
    Signals received;
    int listener = 0;
};

// A connected pad with the given button bits held and the sticks and triggers left at their
// defaults.
PadState Buttons(std::uint16_t buttons)
{
    PadState pad;
    pad.buttons = buttons;
    return pad;
}

// Both carry the "sound " prefix that RecordingRoutes::PlaySound puts before the event, so they
// can be compared directly with the recorded calls.
const std::string kTimeStopSound = "sound SFX/Player/sfx_rewind_trigger";
const std::string kUnwindSound = "sound SFX/Player/sfx_unwind";

// ---- Keyboard: each default binding of each mode --------------------------------------------

struct KeyCase
{
    // Becomes part of the test's name through the lambda at the end of the instantiation.
    // GoogleTest needs it unique within the suite and made of letters, digits and underscores.
    const char* name;
    Screen screen;
    int key;
    Signals signals;
    // The expected routes in the order they are taken. An empty list is a check too: the key must
    // cause no call at all.
    std::vector<std::string> calls;
};

class KeyBinding : public ::testing::TestWithParam<KeyCase>
{
};

// One frame with exactly one key held and no pad connected. Signals and calls are compared as
// whole lists, so an extra signal or a sound played twice fails the case as well.
TEST_P(KeyBinding, PressPostsItsSignalAndRoutes)
{
    const KeyCase& c = GetParam();
    InputHarness h(c.screen);
    h.device->keys = {c.key};
    EXPECT_EQ(h.Frame(), c.signals);
    EXPECT_EQ(h.TakeCalls(), c.calls);
}

// The order of calls differs by action: opening the time stop calls the overlay route before its
// sound, while resuming, cancelling and leaving an overlay play the sound first. Rows with two
// empty lists, such as W in a level or A under the time stop, pin down that the key sends nothing
// in that mode, even where another mode or a query gives it a meaning.
INSTANTIATE_TEST_SUITE_P(
    AllModes, KeyBinding,
    ::testing::Values(
        KeyCase{"LevelD", Screen::Level, Key::D, {ActionSignal::MoveRight}, {}},
        KeyCase{"LevelA", Screen::Level, Key::A, {ActionSignal::MoveLeft}, {}},
        KeyCase{"LevelSpace", Screen::Level, Key::Space, {ActionSignal::Jump}, {}},
        KeyCase{"LevelS", Screen::Level, Key::S, {ActionSignal::Pound}, {}},
        KeyCase{"LevelQ", Screen::Level, Key::Q, {ActionSignal::Vortex}, {}},
        KeyCase{"LevelE", Screen::Level, Key::E, {ActionSignal::Dash}, {}},
        KeyCase{"LevelEscape", Screen::Level, Key::Escape, {ActionSignal::Pause}, {"pause overlay"}},
        KeyCase{"LevelLeftShift", Screen::Level, Key::LeftShift, {ActionSignal::TimeStop},
                {"time-stop overlay", kTimeStopSound}},
        KeyCase{"LevelW", Screen::Level, Key::W, {}, {}},
        KeyCase{"LevelX", Screen::Level, Key::X, {}, {}},
        KeyCase{"LevelDownArrow", Screen::Level, Key::Down, {}, {}},
        KeyCase{"TimeStopLeftShift", Screen::TimeStop, Key::LeftShift, {ActionSignal::TimeResume},
                {kUnwindSound, "resume"}},
        KeyCase{"TimeStopE", Screen::TimeStop, Key::E, {ActionSignal::TimeCancel}, {kUnwindSound, "cancel"}},
        KeyCase{"TimeStopA", Screen::TimeStop, Key::A, {}, {}},
        KeyCase{"TimeStopSpace", Screen::TimeStop, Key::Space, {}, {}},
        KeyCase{"OverlayUp", Screen::LevelOverlay, Key::Up, {ActionSignal::PauseUp}, {}},
        KeyCase{"OverlayDown", Screen::LevelOverlay, Key::Down, {ActionSignal::PauseDown}, {}},
        KeyCase{"OverlayRight", Screen::LevelOverlay, Key::Right, {ActionSignal::PauseRight},
                {"sound SFX/Menus/sfx_menu_hover"}},
        KeyCase{"OverlayLeft", Screen::LevelOverlay, Key::Left, {ActionSignal::PauseLeft}, {}},
        KeyCase{"OverlayEnter", Screen::LevelOverlay, Key::Enter, {ActionSignal::PauseConfirm}, {}},
        KeyCase{"OverlayP", Screen::LevelOverlay, Key::P, {ActionSignal::PauseCancel}, {}},
        KeyCase{"OverlayEscape", Screen::LevelOverlay, Key::Escape, {ActionSignal::PauseResume},
                {"sound SFX/Menus/sfx_menu_back", "leave overlay"}},
        KeyCase{"MenuUp", Screen::Menu, Key::Up, {ActionSignal::MenuUp}, {}},
        KeyCase{"MenuDown", Screen::Menu, Key::Down, {ActionSignal::MenuDown}, {}},
        KeyCase{"MenuRight", Screen::Menu, Key::Right, {ActionSignal::MenuRight}, {}},
        KeyCase{"MenuLeft", Screen::Menu, Key::Left, {ActionSignal::MenuLeft}, {}},
        KeyCase{"MenuEnter", Screen::Menu, Key::Enter, {ActionSignal::MenuConfirm}, {}},
        KeyCase{"MenuEscape", Screen::Menu, Key::Escape, {ActionSignal::MenuCancel}, {}},
        KeyCase{"MenuGameplayKeyD", Screen::Menu, Key::D, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Keyboard: held keys over several frames ------------------------------------------------

struct HeldCase
{
    const char* name;
    Screen screen;
    int key;
    ActionSignal signal;
    // {1, 0, 0} describes an action sent only on the press, {1, 1, 1} one that is sent in each
    // frame while the key is down.
    std::vector<int> countPerFrame; // how often the signal is sent in frames 1, 2, 3
};

class HeldKey : public ::testing::TestWithParam<HeldCase>
{
};

// The key stays in the fake device for all three frames. Only the case's own signal is counted, so
// a binding that wrongly changes from press to hold shows up as {1, 1, 1} instead of {1, 0, 0}.
TEST_P(HeldKey, SendsOnPressOrEveryFrameAsBound)
{
    const HeldCase& c = GetParam();
    InputHarness h(c.screen);
    h.device->keys = {c.key};
    std::vector<int> counts;
    for (int frame = 0; frame < 3; ++frame)
    {
        const Signals sent = h.Frame();
        counts.push_back(static_cast<int>(std::count(sent.begin(), sent.end(), c.signal)));
    }
    EXPECT_EQ(counts, c.countPerFrame);
}

// Left Shift is bound to the press on both sides of the time stop. A held binding would stop time
// and then resume it in the next frame while the player still has the key down.
INSTANTIATE_TEST_SUITE_P(
    Frames, HeldKey,
    ::testing::Values(HeldCase{"Jump", Screen::Level, Key::Space, ActionSignal::Jump, {1, 0, 0}},
                      HeldCase{"Dash", Screen::Level, Key::E, ActionSignal::Dash, {1, 1, 1}},
                      HeldCase{"Vortex", Screen::Level, Key::Q, ActionSignal::Vortex, {1, 1, 1}},
                      HeldCase{"Pound", Screen::Level, Key::S, ActionSignal::Pound, {1, 1, 1}},
                      HeldCase{"Run", Screen::Level, Key::D, ActionSignal::MoveRight, {1, 1, 1}},
                      HeldCase{"Pause", Screen::Level, Key::Escape, ActionSignal::Pause, {1, 0, 0}},
                      HeldCase{"TimeStop", Screen::Level, Key::LeftShift, ActionSignal::TimeStop, {1, 0, 0}},
                      HeldCase{"TimeResume", Screen::TimeStop, Key::LeftShift, ActionSignal::TimeResume, {1, 0, 0}},
                      HeldCase{"OverlayMenu", Screen::LevelOverlay, Key::Up, ActionSignal::PauseUp, {1, 1, 1}},
                      HeldCase{"OverlayLeave", Screen::LevelOverlay, Key::Escape, ActionSignal::PauseResume,
                               {1, 0, 0}},
                      HeldCase{"Menu", Screen::Menu, Key::Down, ActionSignal::MenuDown, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opposite keys cancel each other out on the keyboard instead of one winning. Releasing D brings
// the left run back in the very next frame, although A was never let go. The pad's direction
// buttons behave differently and send both signals.
TEST(InputSystemKeys, HoldingBothDirectionsRunsNeitherWay)
{
    InputHarness h(Screen::Level);
    h.device->keys = {Key::A, Key::D};
    EXPECT_EQ(h.Frame(), Signals{});
    h.device->keys = {Key::A};
    EXPECT_EQ(h.Frame(), Signals{ActionSignal::MoveLeft});
}

// The recording routes leave the level on screen, so it is the press check and not a change of
// mode that keeps four held frames to one opening. One frame without the key is enough to arm it
// again.
TEST(InputSystemKeys, HeldTimeStopKeyOpensTheOverlayOnceWithOneSound)
{
    InputHarness h(Screen::Level);
    h.device->keys = {Key::LeftShift};
    for (int frame = 0; frame < 4; ++frame)
        h.Frame();
    EXPECT_EQ(h.TakeCalls(), (std::vector<std::string>{"time-stop overlay", kTimeStopSound}));
    h.device->keys.clear();
    h.Frame();
    h.device->keys = {Key::LeftShift};
    h.Frame();
    EXPECT_EQ(h.TakeCalls(), (std::vector<std::string>{"time-stop overlay", kTimeStopSound}));
}

// Neither key sends a signal under the time stop; they only set these two flags, which are
// recomputed in each frame. Moving from A to D switches both at once, and letting go clears them.
TEST(InputSystemKeys, RewindAndUnwindAreHeldWhileTheirKeysAre)
{
    InputHarness h(Screen::TimeStop);
    h.device->keys = {Key::A};
    h.Frame();
    EXPECT_TRUE(h.input().IsRewindHeld());
    EXPECT_FALSE(h.input().IsUnwindHeld());
    h.device->keys = {Key::D};
    h.Frame();
    EXPECT_FALSE(h.input().IsRewindHeld());
    EXPECT_TRUE(h.input().IsUnwindHeld());
    h.device->keys.clear();
    h.Frame();
    EXPECT_FALSE(h.input().IsUnwindHeld());
}

// Both keys are pressed in the same frame and resume wins, so the cancel sends no signal, calls no
// route and adds no second unwind sound.
TEST(InputSystemKeys, ResumeAndCancelInOneFrameEndTheTimeStopOnce)
{
    InputHarness h(Screen::TimeStop);
    h.device->keys = {Key::LeftShift, Key::E};
    EXPECT_EQ(h.Frame(), Signals{ActionSignal::TimeResume});
    EXPECT_EQ(h.TakeCalls(), (std::vector<std::string>{kUnwindSound, "resume"}));
}

// ---- Key queries --------------------------------------------------------------------------

TEST(InputSystemKeys, QueriesCompareThisFrameWithTheLast)
{
    InputHarness h(Screen::Menu);
    InputSystem& input = h.input();
    // An empty list is met by all three queries, since no key in it fails the condition.
    EXPECT_TRUE(input.AreKeysTriggered({}));
    EXPECT_TRUE(input.AreKeysDown({}));
    EXPECT_TRUE(input.AreKeysReleased({}));

    h.device->keys = {Key::A, Key::F13};
    h.Frame();
    // Triggered means down in this frame and up in the last; down looks at this frame alone. With
    // several keys, all of them must satisfy the query, so A without D is not enough.
    EXPECT_TRUE(input.AreKeysTriggered({Key::A}));
    EXPECT_TRUE(input.AreKeysDown({Key::A}));
    EXPECT_FALSE(input.AreKeysDown({Key::A, Key::D}));
    // F13 is not a watched key: never read, never down.
    EXPECT_FALSE(input.AreKeysDown({Key::F13}));
    EXPECT_FALSE(input.AreKeysTriggered({Key::F13}));

    // A second frame with the same keys makes the last frame equal to this one: A stays down but
    // is no longer triggered.
    h.Frame();
    EXPECT_FALSE(input.AreKeysTriggered({Key::A}));
    EXPECT_TRUE(input.AreKeysDown({Key::A}));

    h.device->keys.clear();
    h.Frame();
    EXPECT_TRUE(input.AreKeysReleased({Key::A}));
    EXPECT_FALSE(input.AreKeysDown({Key::A}));
    // Released is true for a single frame, the first one after the key goes up, and needs another
    // update before it turns false.
    h.Frame();
    EXPECT_FALSE(input.AreKeysReleased({Key::A}));
}

// Clearing forgets the last frame as well as this one. Enter is held throughout, yet the next
// update sees it as newly pressed, because there is no earlier "down" to compare with.
TEST(InputSystemKeys, ClearedKeyTablesStillRefresh)
{
    InputHarness h(Screen::Menu);
    h.device->keys = {Key::Enter};
    h.Frame();
    h.input().ClearKeyStates();
    EXPECT_FALSE(h.input().AreKeysDown({Key::Enter}));
    EXPECT_NO_THROW(h.Frame());
    EXPECT_TRUE(h.input().AreKeysTriggered({Key::Enter}));
}

// Other tests multiply by the size of this list, since the developer checks run once per watched
// key. A duplicate would add a run, which is why the size is compared with that of a set. The
// codes in the loop are a sample, not the full list.
TEST(InputSystemKeys, WatchesExactlyTheGameKeys)
{
    const std::vector<int>& keys = InputSystem::GetWatchedKeys();
    EXPECT_EQ(keys.size(), 59u);
    const std::set<int> unique(keys.begin(), keys.end());
    EXPECT_EQ(unique.size(), keys.size());
    for (int key : {341, 340, 342, 263, 262, 265, 264, 65, 90, 32, 257, 258, 256, 48, 57, 290, 301})
        EXPECT_EQ(unique.count(key), 1u) << key;
    EXPECT_EQ(unique.count(Key::F13), 0u);
}

// ---- Pad against keyboard -----------------------------------------------------------------

TEST(InputSystemPad, ConnectedPadSilencesTheKeyboardButNotItsQueries)
{
    for (Screen screen : {Screen::Level, Screen::TimeStop, Screen::LevelOverlay, Screen::Menu})
    {
        InputHarness h(screen);
        h.SetPad(2, PadState());
        h.device->keys = {Key::D, Key::Space, Key::Up, Key::Escape, Key::E, Key::LeftShift};
        EXPECT_EQ(h.Frame(), Signals{}) << static_cast<int>(screen);
        EXPECT_EQ(h.TakeCalls(), std::vector<std::string>{}) << static_cast<int>(screen);
        EXPECT_TRUE(h.input().AreKeysTriggered({Key::Escape}));
        EXPECT_TRUE(h.input().AreKeysDown({Key::D, Key::Up}));
    }
}

struct SlotCase
{
    std::vector<int> connected;
    int expectedIndex;
};

// The lowest connected slot is used: with slots 1 and 2 connected the index is 1. The packet
// number 100 + slot marks whose state was stored, so 101 proves that slot 1 was read and not
// merely reported. With no pad the index is -1 and the stored packet is 0.
TEST(InputSystemPad, UsesTheFirstConnectedSlot)
{
    const SlotCase cases[] = {{{}, -1}, {{3}, 3}, {{1, 2}, 1}, {{0, 3}, 0}, {{2, 3}, 2}};
    for (const SlotCase& c : cases)
    {
        InputHarness h(Screen::Menu);
        for (int slot : c.connected)
        {
            PadState pad;
            pad.packetNumber = static_cast<std::uint32_t>(100 + slot);
            h.SetPad(slot, pad);
        }
        h.Frame();
        EXPECT_EQ(h.input().GetPadIndex(), c.expectedIndex);
        EXPECT_EQ(h.input().IsGamepadConnected(), c.expectedIndex >= 0);
        const std::uint32_t expectedPacket = c.expectedIndex >= 0 ? static_cast<std::uint32_t>(100 + c.expectedIndex) : 0;
        EXPECT_EQ(h.input().GetPadState().packetNumber, expectedPacket);
    }
}

TEST(InputSystemPad, DisconnectingTheOnlyPadClearsItsState)
{
    InputHarness h(Screen::Menu);
    h.SetPad(0, Buttons(PadButton::A));
    h.Frame();
    EXPECT_TRUE(h.input().IsPadButtonDown(PadButton::A));
    h.device->pads[0].reset();
    // No input frame runs after the pad is pulled, so this query must ask the device again by
    // itself. The index and the stored buttons are cleared without waiting for the next update.
    EXPECT_FALSE(h.input().IsGamepadConnected());
    EXPECT_EQ(h.input().GetPadIndex(), -1);
    EXPECT_FALSE(h.input().IsPadButtonDown(PadButton::A));
}

TEST(InputSystemPad, ButtonTriggeredComparesWithTheStoredState)
{
    InputHarness h(Screen::Menu);
    h.SetPad(0, Buttons(PadButton::A | PadButton::Up));
    h.Frame();
    InputSystem& input = h.input();
    EXPECT_TRUE(input.IsPadButtonTriggered(PadButton::A));
    // A mask with several bits matches when at least one of them is held: only A is down here, yet
    // A | B counts. This differs from the key queries, which need all keys in their list.
    EXPECT_TRUE(input.IsPadButtonDown(PadButton::A | PadButton::B));
    EXPECT_FALSE(input.IsPadButtonDown(PadButton::B));
    // Menus store the state themselves; until they do, a held button still counts as pressed.
    h.Frame();
    EXPECT_TRUE(input.IsPadButtonTriggered(PadButton::A));
    // Makes the current buttons the state to compare with. Without this call A would count as
    // newly pressed in each frame for as long as it is held.
    input.StorePadState();
    h.Frame();
    EXPECT_FALSE(input.IsPadButtonTriggered(PadButton::A));
    EXPECT_TRUE(input.IsPadButtonDown(PadButton::Up));
}

// ---- Gameplay pad ------------------------------------------------------------------------

TEST(InputSystemPad, GameplayButtonsSendTheirSignals)
{
    struct Case
    {
        std::uint16_t buttons;
        Signals now;
        // A is answered within the input frame, while B, X and Y hand their signal to a timed
        // action that sends it when the action system next steps.
        Signals nextStep; // sent when the timed actions next step
    };
    // Left and Right together send both signals, in that order. The rows with a shoulder button
    // show the whole face group blocked, which leaves those combinations free for the developer
    // chords.
    const Case cases[] = {
        {PadButton::A, {ActionSignal::Jump}, {}},
        {PadButton::B, {}, {ActionSignal::Dash}},
        {PadButton::X, {}, {ActionSignal::Pound}},
        {PadButton::Y, {}, {ActionSignal::Vortex}},
        {PadButton::Left, {ActionSignal::MoveLeft}, {}},
        {PadButton::Right, {ActionSignal::MoveRight}, {}},
        {PadButton::Left | PadButton::Right, {ActionSignal::MoveLeft, ActionSignal::MoveRight}, {}},
        {PadButton::Start, {ActionSignal::Pause}, {}},
        {PadButton::Back, {}, {}},
        {PadButton::Up, {}, {}},
        // The face buttons do nothing while a shoulder button is held.
        {PadButton::A | PadButton::B | PadButton::X | PadButton::Y | PadButton::LB, {}, {}},
        {PadButton::A | PadButton::Y | PadButton::RB, {}, {}},
    };
    for (const Case& c : cases)
    {
        InputHarness h(Screen::Level);
        h.SetPad(0, Buttons(c.buttons));
        EXPECT_EQ(h.Frame(), c.now) << c.buttons;
        // What the input frame sent has been checked, so the list is emptied before the action
        // system steps. Otherwise Jump would be counted again in the second comparison.
        h.received.clear();
        h.engine.GetActionSystem().Update(1.0f / 60.0f);
        EventSystem<ActionSignal>::Instance().Dispatch();
        EXPECT_EQ(h.received, c.nextStep) << c.buttons;
    }
}

// Pause comes first, then the direction, then Jump. In the second frame only the direction is left
// although the test never calls StorePadState: gameplay stores the buttons itself at the end of
// its frame, unlike a menu.
TEST(InputSystemPad, PressButtonsActOncePerPressHeldDirectionsEveryFrame)
{
    InputHarness h(Screen::Level);
    h.SetPad(0, Buttons(PadButton::A | PadButton::Start | PadButton::Right));
    EXPECT_EQ(h.Frame(), (Signals{ActionSignal::Pause, ActionSignal::MoveRight, ActionSignal::Jump}));
    EXPECT_EQ(h.Frame(), Signals{ActionSignal::MoveRight});
    EXPECT_EQ(h.TakeCalls(), std::vector<std::string>{"pause overlay"});
}

// The dead zone is taken off the stick's length first, and the rest is compared with the same
// number again. At 15698 the rest is 7849, which does not exceed 7849; at 15699 it is 7850 and the
// player runs. Full deflection straight up has no sideways part and so gives no direction.
TEST(InputSystemPad, StickCountsOnlyWellPastItsDeadZone)
{
    struct Case
    {
        std::int16_t x;
        std::int16_t y;
        Signals expected;
    };
    // The magnitude past the dead zone (7849) must itself exceed 7849: a length above 15698.
    const Case cases[] = {
        {0, 0, {}},
        {7849, 0, {}},
        {15698, 0, {}},
        {15699, 0, {ActionSignal::MoveRight}},
        {-15699, 0, {ActionSignal::MoveLeft}},
        {32767, 0, {ActionSignal::MoveRight}},
        {-32768, 0, {ActionSignal::MoveLeft}},
        {0, 32767, {}},
        // Mostly up but past the dead zone: the direction's sign alone decides.
        {1000, 30000, {ActionSignal::MoveRight}},
    };
    for (const Case& c : cases)
    {
        InputHarness h(Screen::Level);
        PadState pad;
        pad.thumbLX = c.x;
        pad.thumbLY = c.y;
        h.SetPad(0, pad);
        EXPECT_EQ(h.Frame(), c.expected) << c.x << "," << c.y;
    }
}

// The length is capped at 32767 before the dead zone is taken off, so a corner position of about
// 46340 gives 24918 on the left stick. The two sticks have different dead zones, 7849 and 8689: a
// length of 8000 is 151 past the first and still inside the second.
TEST(InputSystemPad, StickMagnitudesPastTheirDeadZones)
{
    struct Case
    {
        std::int16_t x;
        std::int16_t y;
        float left;  // from the left stick
        float right; // from the right stick, with the same values
    };
    const Case cases[] = {
        {0, 0, 0.0f, 0.0f},
        {7849, 0, 0.0f, 0.0f},
        {0, -8000, 151.0f, 0.0f},
        {10000, 0, 2151.0f, 1311.0f},
        {32767, 32767, 32767.0f - 7849.0f, 32767.0f - 8689.0f},
    };
    for (const Case& c : cases)
    {
        InputHarness h(Screen::Menu);
        PadState pad;
        pad.thumbLX = pad.thumbRX = c.x;
        pad.thumbLY = pad.thumbRY = c.y;
        h.SetPad(0, pad);
        h.Frame();
        h.input().UpdateLeftStick();
        EXPECT_FLOAT_EQ(h.input().GetLeftStickMagnitude(), c.left);
        h.input().UpdateRightStick();
        EXPECT_FLOAT_EQ(h.input().GetRightStickMagnitude(), c.right);
        // The direction is divided by the raw length, without cap or dead zone: at (7849, 0) the
        // magnitude is 0 but the direction is 1. A centred stick gives 0 instead of a division by
        // zero.
        const float length = std::hypot(static_cast<float>(c.x), static_cast<float>(c.y));
        const float expectedX = length > 0.0f ? c.x / length : 0.0f;
        EXPECT_FLOAT_EQ(h.input().GetStickDirectionX(), expectedX);
    }
}

// The threshold of 30 is inclusive and either trigger will do. Both pulled together still stop
// time once, because they share one timer. Four frames are too few for a second stop, which would
// need three more frames after the first.
TEST(InputSystemPad, TriggerStopsTimeFromItsThresholdAfterTheRepeatTimer)
{
    struct Case
    {
        std::uint8_t left;
        std::uint8_t right;
        int stops; // over the frames below
    };
    const Case cases[] = {{29, 0, 0}, {30, 0, 1}, {0, 30, 1}, {255, 255, 1}, {0, 29, 0}};
    for (const Case& c : cases)
    {
        InputHarness h(Screen::Level);
        // GetFrameTime returns a reference, so the test sets the step that the repeat timer counts
        // down by.
        h.engine.GetFrameTime() = 0.1f;
        PadState pad;
        pad.leftTrigger = c.left;
        pad.rightTrigger = c.right;
        h.SetPad(0, pad);
        int stops = 0;
        // The repeat timer starts at 0.25 s: the third frame of 0.1 s runs it out.
        for (int frame = 0; frame < 4; ++frame)
        {
            const Signals sent = h.Frame();
            stops += static_cast<int>(std::count(sent.begin(), sent.end(), ActionSignal::TimeStop));
            if (frame < 2)
            {
                EXPECT_EQ(stops, 0);
            }
        }
        EXPECT_EQ(stops, c.stops) << int(c.left) << "/" << int(c.right);
    }
}

// Holding the trigger repeats the stop, where a held Left Shift acts once. This can be seen here
// because the recorded route opens no overlay, so the input system stays in level mode for all ten
// frames. The sound count confirms that each stop plays its sound once.
TEST(InputSystemPad, HeldTriggerStopsAgainOnlyAfterTheRepeatInterval)
{
    InputHarness h(Screen::Level);
    h.engine.GetFrameTime() = 0.1f;
    PadState pad;
    pad.rightTrigger = 200;
    h.SetPad(0, pad);
    std::vector<int> stopFrames;
    for (int frame = 0; frame < 10; ++frame)
    {
        const Signals sent = h.Frame();
        if (std::count(sent.begin(), sent.end(), ActionSignal::TimeStop) != 0)
            stopFrames.push_back(frame);
    }
    // 0.25 - 3 x 0.1 < 0 at frame 2; then the timer restarts at 0.25.
    EXPECT_EQ(stopFrames, (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(std::count(h.routes->calls.begin(), h.routes->calls.end(), kTimeStopSound), 3);
}

// A connected pad lifts the freeze even with nothing pressed, and without sending a signal. The
// keyboard has a stricter rule, tested next.
TEST(InputSystemPad, AnyGameplayPadFrameLiftsTheTimeFreeze)
{
    InputHarness h(Screen::Level);
    h.SetPad(0, PadState());
    h.engine.ToggleTimeFreeze();
    ASSERT_TRUE(h.engine.IsTimeFrozen());
    EXPECT_EQ(h.Frame(), Signals{});
    EXPECT_FALSE(h.engine.IsTimeFrozen());
}

TEST(InputSystemKeys, OnlyAPressedKeyLiftsTheTimeFreeze)
{
    InputHarness h(Screen::Level);
    h.engine.ToggleTimeFreeze();
    h.Frame();
    EXPECT_TRUE(h.engine.IsTimeFrozen());
    // W sends no signal in a level, so it is the press itself that lifts the freeze and not an
    // action bound to the key.
    h.device->keys = {Key::W};
    h.Frame();
    EXPECT_FALSE(h.engine.IsTimeFrozen());
}

// ---- Time-stop pad -------------------------------------------------------------------------

TEST(InputSystemPad, TimeStopPadResumesWhileAIsHeldAndCancelsAtMostEveryInterval)
{
    InputHarness h(Screen::TimeStop);
    h.engine.GetFrameTime() = 0.1f;
    h.SetPad(0, Buttons(PadButton::A));
    EXPECT_EQ(h.Frame(), Signals{ActionSignal::TimeResume});
    EXPECT_EQ(h.Frame(), Signals{ActionSignal::TimeResume});

    InputHarness c(Screen::TimeStop);
    c.engine.GetFrameTime() = 0.1f;
    c.SetPad(0, Buttons(PadButton::B));
    std::vector<int> cancelFrames;
    for (int frame = 0; frame < 8; ++frame)
    {
        if (c.Frame() == Signals{ActionSignal::TimeCancel})
            cancelFrames.push_back(frame);
    }
    EXPECT_EQ(cancelFrames, (std::vector<int>{2, 5}));
}

TEST(InputSystemPad, TimeStopPadResumeWinsOverCancelInOneFrame)
{
    InputHarness h(Screen::TimeStop);
    // A whole second runs the cancel timer out in the first frame, so both actions are due
    // together. With a short step B would still be waiting and the test would not show which one
    // wins.
    h.engine.GetFrameTime() = 1.0f;
    h.SetPad(0, Buttons(PadButton::A | PadButton::B));
    EXPECT_EQ(h.Frame(), Signals{ActionSignal::TimeResume});
    EXPECT_EQ(h.TakeCalls(), (std::vector<std::string>{kUnwindSound, "resume"}));
}

// The threshold is the same 30, inclusive, but no timer is involved. The last row has both flags
// set at once: the queries report each trigger separately and leave the choice to whoever uses
// them.
TEST(InputSystemPad, TimeStopTriggersHoldRewindAndUnwind)
{
    struct Case
    {
        std::uint8_t left;
        std::uint8_t right;
        bool rewind;
        bool unwind;
    };
    const Case cases[] = {{0, 0, false, false}, {30, 0, true, false}, {29, 255, false, true}, {255, 30, true, true}};
    for (const Case& c : cases)
    {
        InputHarness h(Screen::TimeStop);
        PadState pad;
        pad.leftTrigger = c.left;
        pad.rightTrigger = c.right;
        h.SetPad(0, pad);
        h.Frame();
        EXPECT_EQ(h.input().IsRewindHeld(), c.rewind);
        EXPECT_EQ(h.input().IsUnwindHeld(), c.unwind);
    }
}

// ---- Developer keys hand-over ---------------------------------------------------------------

TEST(InputSystemRoutes, DeveloperKeyHandlersRunPerKeyOrOncePerPadFrame)
{
    struct Case
    {
        Screen screen;
        bool debugMode;
        bool pad;
        int debugKeyChecks;
        int menuDebugKeyChecks;
        int debugModeRuns;
    };
    const int keys = static_cast<int>(InputSystem::GetWatchedKeys().size());
    const Case cases[] = {
        {Screen::Level, false, false, keys, 0, 0},
        {Screen::Level, false, true, 1, 0, 0},
        {Screen::Level, true, false, 0, 0, keys},
        {Screen::Level, true, true, 0, 0, 1},
        {Screen::LevelOverlay, false, false, 0, keys, 0},
        {Screen::LevelOverlay, false, true, 0, 1, 0},
        {Screen::Menu, false, false, 0, keys, 0},
        {Screen::Menu, true, true, 0, 1, 0},
        {Screen::TimeStop, false, false, 0, 0, 0},
        {Screen::TimeStop, true, true, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        InputHarness h(c.screen);
        h.routes->debugMode = c.debugMode;
        if (c.pad)
            h.SetPad(0, Buttons(PadButton::A));
        h.device->keys = {Key::Space};
        const Signals sent = h.Frame();
        EXPECT_EQ(h.routes->debugKeyChecks, c.debugKeyChecks);
        EXPECT_EQ(h.routes->menuDebugKeyChecks, c.menuDebugKeyChecks);
        EXPECT_EQ(h.routes->debugModeRuns, c.debugModeRuns);
        // Space and the pad's A would both jump in a level. In debug mode the handler replaces the
        // normal actions, so neither may send a signal.
        if (c.debugMode && c.screen == Screen::Level)
        {
            EXPECT_EQ(sent, Signals{});
        }
    }
}

// ---- Bindings and names ----------------------------------------------------------------------

TEST(InputBindings, DefaultTablesAndUnboundValues)
{
    InputHarness h(Screen::Menu);
    const KeyBindingTable& gameplay = h.input().GetBindings(InputMode::Gameplay);
    EXPECT_EQ(gameplay.GetAction(Key::LeftShift), GameplayAction::TimeStop);
    // 12 is the gameplay value for "no action", the same one that ActionFromName gives for an
    // unknown text, so Enter does nothing in a level.
    EXPECT_EQ(gameplay.GetAction(Key::Enter), 12);
    // Action 12 keeps the first key given for it, the down arrow.
    EXPECT_EQ(gameplay.GetKey(12), Key::Down);
    // An action without a key gives 0. Each mode numbers its actions on its own, so the value for
    // a key without a use differs between the tables below.
    EXPECT_EQ(gameplay.GetKey(GameplayAction::Down), 0);
    EXPECT_EQ(h.input().GetBindings(InputMode::TimeEditor).GetAction(Key::W), 5);
    EXPECT_EQ(h.input().GetBindings(InputMode::TimeEditor).GetKey(TimeEditorAction::Resume), Key::LeftShift);
    EXPECT_EQ(h.input().GetBindings(InputMode::LevelMenu).GetAction(Key::W), 8);
    EXPECT_EQ(h.input().GetBindings(InputMode::LevelMenu).GetKey(LevelMenuAction::Cancel), Key::P);
    EXPECT_EQ(h.input().GetBindings(InputMode::Menu).GetAction(Key::P), 7);
}

TEST(InputBindings, FirstPairForAKeyOrAnActionHolds)
{
    // The constructor's argument is what GetAction returns for a key without a binding; key 12
    // shows it below, and so does key 10 once the table is cleared.
    KeyBindingTable table(9);
    table.Insert(10, 1);
    table.Insert(10, 2);
    table.Insert(11, 1);
    EXPECT_EQ(table.GetAction(10), 1);
    EXPECT_EQ(table.GetAction(11), 1);
    // The reverse direction takes the same pairs: action 2 keeps key 10 although key 10 does not
    // give action 2.
    EXPECT_EQ(table.GetKey(1), 10);
    EXPECT_EQ(table.GetKey(2), 10);
    EXPECT_EQ(table.GetKey(3), 0);
    EXPECT_EQ(table.GetAction(12), 9);
    table.Clear();
    EXPECT_EQ(table.GetAction(10), 9);
}

// Names must match exactly: "jump" and "TIME_STOP" are unknown because case and the space in "TIME
// STOP" count. Unknown text gives 12, and 12 has no name of its own, so the error text does not
// lead back to an action either.
TEST(InputBindings, GameplayActionNamesBothWays)
{
    const std::pair<InputAction, const char*> named[] = {{0, "RIGHT"}, {1, "LEFT"},   {2, "UP"},
                                                         {3, "DOWN"},  {4, "JUMP"},   {6, "FORCE_PUSH"},
                                                         {7, "VORTEX"}, {8, "DASH"},  {9, "PAUSE"},
                                                         {10, "TIME STOP"}};
    for (const auto& entry : named)
    {
        EXPECT_EQ(InputSystem::ActionToName(entry.first), entry.second);
        EXPECT_EQ(InputSystem::ActionFromName(entry.second), entry.first);
    }
    for (InputAction unnamed : {5, 11, 12, -1})
        EXPECT_EQ(InputSystem::ActionToName(unnamed), "ERROR NOT AN ACTION");
    for (const char* text : {"", "jump", "TIME_STOP", "ERROR NOT AN ACTION"})
        EXPECT_EQ(InputSystem::ActionFromName(text), 12);
}

// The texts are indexed by the signal's numeric value, so a value inserted in the middle of the
// enum shifts all later names and fails here. Value 5 has an empty text, and so has a value
// outside the enum such as 99.
TEST(ActionSignalNames, EveryValueHasItsTextAndPoundNone)
{
    const char* const names[] = {"NOOP",        "MoveRight",   "MoveLeft",     "Jump",        "Dash",
                                 "",            "Vortex",      "SlowDown",     "Pause",       "TimeStop",
                                 "TimeResume",  "TimeCancel",  "TimeRewind",   "TimeUnwind",  "PauseResume",
                                 "PauseLeft",   "PauseRight",  "PauseUp",      "PauseDown",   "PauseConfirm",
                                 "PauseCancel", "MenuLeft",    "MenuRight",    "MenuUp",      "MenuDown",
                                 "MenuConfirm", "MenuCancel"};
    for (int value = 0; value <= 26; ++value)
        EXPECT_EQ(GetActionSignalName(static_cast<ActionSignal>(value)), names[value]) << value;
    EXPECT_EQ(GetActionSignalName(static_cast<ActionSignal>(99)), "");
}

// ---- The engine's frame with the real routes ---------------------------------------------------

TEST(InputSystemEngine, FrameStartReadsTheDeviceUnlessInputIsSuspended)
{
    InputHarness h(Screen::Level);
    h.device->keys = {Key::D};
    h.received.clear();
    // Asking the engine whether it is running also starts the frame and reads the input; no call
    // to Frame is needed. The signals are only queued at this point and need the Dispatch below.
    ASSERT_TRUE(h.engine.IsRunning());
    EventSystem<ActionSignal>::Instance().Dispatch();
    EXPECT_EQ(h.received, Signals{ActionSignal::MoveRight});

    h.received.clear();
    h.engine.SetInputSuspended(true);
    ASSERT_TRUE(h.engine.IsRunning());
    EventSystem<ActionSignal>::Instance().Dispatch();
    EXPECT_EQ(h.received, Signals{});
    // Shows that the key tables were not touched while input was suspended. D was triggered in the
    // first read; had the second frame read the device again, D would be held and no longer
    // triggered.
    EXPECT_TRUE(h.input().AreKeysTriggered({Key::D}));
}

// The same pair of keys as in the test with recorded routes, now with real effects: one engine
// update ends the time stop, and no cancel stays set that would keep rewinding or hold the input
// back afterwards.
TEST(InputSystemEngine, ResumeAndCancelTogetherLeaveNoCancelBehind)
{
    InputHarness h(Screen::TimeStop, true);
    h.device->keys = {Key::LeftShift, Key::E};
    ASSERT_TRUE(h.engine.IsRunning());
    h.engine.Update();
    EXPECT_EQ(h.received, Signals{ActionSignal::TimeResume});
    EXPECT_FALSE(h.manager().IsPaused());
    EXPECT_FALSE(h.engine.GetFrameDeque().IsCancelling());
    EXPECT_FALSE(h.engine.IsInputSuspended());
}

TEST(InputSystemEngine, CancelUnwindsOnlyUnderTheTimeStopOverlay)
{
    {
        // Each half has its own block so that the first engine is gone before the second harness
        // sets itself as the process's engine.
        InputHarness h(Screen::TimeStop, true);
        h.device->keys = {Key::E};
        ASSERT_TRUE(h.engine.IsRunning());
        // The real route sets the flag during the input read, before any engine update. The first
        // update then clears it, and the overlay needs a second one.
        EXPECT_TRUE(h.engine.GetFrameDeque().IsCancelling());
        h.engine.Update();
        EXPECT_EQ(h.received, Signals{ActionSignal::TimeCancel});
        // With nothing recorded the present is reached at once; the overlay goes at the next
        // change point of the states.
        EXPECT_FALSE(h.engine.GetFrameDeque().IsCancelling());
        h.engine.Update();
        EXPECT_FALSE(h.manager().IsPaused());
    }
    {
        // A cancel left over without the overlay is dropped rather than stepping a cursor.
        InputHarness h(Screen::Level, true);
        h.engine.GetFrameDeque().SetCancelling(true);
        h.engine.Update();
        EXPECT_FALSE(h.engine.GetFrameDeque().IsCancelling());
        EXPECT_FALSE(h.engine.IsInputSuspended());
    }
}
} // namespace

// ---- Single time-stop steps and the held-action repeat --------------------------------------------

TEST(InputSystemTimeSteps, RewindAndUnwindSendersStepOnceUnderTheTimeStopOnly)
{
    const std::string kRewindStop = "stop sound SFX/Player/sfx_player_rewind";
    struct Case
    {
        const char* name;
        Screen screen;
        bool rewind;
        Signals signals;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"rewind", Screen::TimeStop, true, {ActionSignal::TimeRewind}, {kRewindStop, "step back"}},
        {"unwind", Screen::TimeStop, false, {ActionSignal::TimeUnwind}, {kUnwindSound, "step forward"}},
        {"rewindInLevel", Screen::Level, true, {}, {}},
        {"unwindInLevel", Screen::Level, false, {}, {}},
        {"rewindUnderPause", Screen::LevelOverlay, true, {}, {}},
        {"unwindInMenu", Screen::Menu, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        InputHarness h(c.screen);
        // Drops whatever the setup recorded, so that the lists compared below come from the single
        // call alone.
        h.TakeCalls();
        h.received.clear();
        if (c.rewind)
            h.input().SendTimeRewind();
        else
            h.input().SendTimeUnwind();
        EventSystem<ActionSignal>::Instance().Dispatch();
        EXPECT_EQ(h.received, c.signals) << c.name;
        EXPECT_EQ(h.TakeCalls(), c.calls) << c.name;
    }
}

TEST(InputSystemTimeSteps, AHeldRewindRepeatsAtOnceThenEveryIntervalAndReArmsOnRelease)
{
    InputHarness h(Screen::TimeStop);
    const double dt = 1.0 / 60.0;
    // Runs n input frames with the repeat after each; counts the steps each way.
    auto run = [&](int frames) {
        std::pair<int, int> steps{0, 0};
        for (int i = 0; i < frames; ++i)
        {
            h.Frame();
            // Calls made by the input frame itself are thrown away, so only steps made by the
            // repeat are counted.
            h.TakeCalls();
            // The repeat reads the held flags that the frame before it has just set, so it has to
            // come second. It counts with the time passed in here, not with the engine's frame
            // time.
            h.input().RepeatHeldTimeEditorAction(dt);
            for (const std::string& call : h.TakeCalls())
            {
                steps.first += call == "step back";
                steps.second += call == "step forward";
            }
        }
        return steps;
    };
    EXPECT_EQ(run(5), std::make_pair(0, 0)) << "nothing held";
    h.device->keys.insert(Key::A);
    // Frames 0, 15 and 30 of the hold: one step at once, then one per 0.25 s.
    EXPECT_EQ(run(31), std::make_pair(3, 0));
    h.device->keys.erase(Key::A);
    // A single frame with nothing held re-arms the repeat; that is why D steps in its first frame
    // instead of waiting for the rest of the interval.
    EXPECT_EQ(run(1), std::make_pair(0, 0));
    h.device->keys.insert(Key::D);
    EXPECT_EQ(run(1), std::make_pair(0, 1)) << "a new hold steps at once";
    h.device->keys.insert(Key::A);
    // D is still down, and fifteen frames at 1/60 s make one interval of 0.25 s, so one step is
    // due. It goes to rewind, and unwind gets none.
    EXPECT_EQ(run(15), std::make_pair(1, 0)) << "rewind wins when both are held";
}

// ---- Rumble -------------------------------------------------------------------------------------

TEST(InputSystemRumble, SpeedsArePercentsOfFullGoToThePadAndStopWhenTheTimeIsUp)
{
    using Rumbles = std::vector<std::array<int, 3>>;
    InputHarness h(Screen::Level);
    // Without a pad the speeds are kept and sent nowhere.
    h.input().Rumble(50.0f, 100.0f, 0.5f);
    // Speeds run from 0 to 65535 and the fraction is cut off: 50 percent is 32767.5 and becomes
    // 32767.
    EXPECT_EQ(h.input().GetRumbleLeft(), 32767);
    EXPECT_EQ(h.input().GetRumbleRight(), 65535);
    EXPECT_TRUE(h.device->rumbles.empty());

    h.SetPad(2, PadState());
    // The input system learns of the pad in slot 2 only by an update; until then a rumble has no
    // pad to go to.
    h.Frame();
    ASSERT_EQ(h.input().GetPadIndex(), 2);
    struct Case
    {
        float left, right;
        int leftSpeed, rightSpeed;
    };
    // Out-of-range and not-a-number percents are clamped, never wrapped round.
    const Case cases[] = {{50, 100, 32767, 65535}, {150, -5, 65535, 0}, {0.5f, std::nanf(""), 327, 0}, {25, 75, 16383, 49151}};
    for (const Case& c : cases)
    {
        h.device->rumbles.clear();
        h.input().Rumble(c.left, c.right, 0.5f);
        EXPECT_EQ(h.device->rumbles, (Rumbles{{2, c.leftSpeed, c.rightSpeed}})) << c.left << " " << c.right;
    }
    h.device->rumbles.clear();
    // Half of the 0.5 s is left after this step, so nothing is sent: the motors keep their speed
    // by themselves. The second step reaches zero and sends one stop to the same slot.
    h.input().UpdateRumble(0.25f);
    EXPECT_TRUE(h.device->rumbles.empty());
    EXPECT_FLOAT_EQ(h.input().GetRumbleSeconds(), 0.25f);
    h.input().UpdateRumble(0.25f);
    EXPECT_EQ(h.device->rumbles, (Rumbles{{2, 0, 0}}));
    h.input().UpdateRumble(0.25f);
    EXPECT_EQ(h.device->rumbles.size(), 1u) << "stopped motors are not sent again";

    h.device->rumbles.clear();
    h.input().Rumble(10.0f, 10.0f, 5.0f);
    // Stops the motors at once although five seconds were asked for; the zeros go out without
    // waiting for an UpdateRumble.
    h.input().StopRumble();
    EXPECT_EQ(h.device->rumbles, (Rumbles{{2, 6553, 6553}, {2, 0, 0}}));
}

