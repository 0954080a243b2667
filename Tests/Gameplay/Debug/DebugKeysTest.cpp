// The developer keys through the real input system, with a fake keyboard and pad, in a small
// level with a player: each chord on the keyboard and on the pad, the once-per-press rules and
// the mends (fly mode gives the mask back, F11 re-arms on a state change, the music chord
// switches once per press).
#include <gtest/gtest.h>

#include <set>

#include "Audio/SoundManager.h"
#include "Engine/Core/ActionSystem.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateManager.h"
#include "Gameplay/Debug/DebugKeys.h"
#include "Gameplay/Debug/EditorWindow.h"
#include "Gameplay/Input/InputSystem.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"
#include "Platform/InputDevice.h"
#include "Platform/KeyCodes.h"
#include "Platform/PadState.h"
#include "Gameplay/Level/LevelTestWorld.h"

namespace
{
constexpr int kF8 = 297;
constexpr int kF9 = 298;
constexpr int kF11 = 300;
constexpr int kDigit0 = 48;
constexpr int kDigit1 = 49;
constexpr int kDigit2 = 50;

class FakeDevice : public InputDevice
{
public:
    bool IsKeyPressed(int key) const override { return keys.count(key) != 0; }
    bool ReadPad(int slot, PadState& state) const override
    {
        if (!padConnected || slot != 0)
            return false;
        state = pad;
        state.packetNumber = ++packet;
        return true;
    }

    std::set<int> keys;
    bool padConnected = false;
    PadState pad;
    mutable std::uint32_t packet = 0;
};

class DebugKeysTest : public ::testing::Test
{
protected:
    DebugKeysTest()
    {
        ResetDebugKeys();
        auto device = std::make_unique<FakeDevice>();
        m_device = device.get();
        Input().SetDevice(std::move(device));
        Input().InitKeyStates();
        LevelTestWorld::BoxSpec spec;
        spec.name = "Player";
        spec.physType = kPhysNonRotating;
        spec.group = 2;
        m_player = m_world.AddBox(spec);
        m_world.Start(m_player);
        Box().SetIgnoreMask(0x10);
        // The first input lifts the level's freeze; the tests start after it.
        Frame();
    }
    ~DebugKeysTest() override
    {
        ResetDebugKeys();
        if (!SoundManager::IsMusicEnabled())
            SoundManager::ToggleMusic();
    }

    InputSystem& Input() { return m_world.GetEngine().GetInputSystem(); }
    BoxCollider& Box() { return *m_player->GetComponent<BoxCollider>("Default"); }
    glm::vec3 Position() { return m_player->GetComponent<TransformComponent>("Default")->GetTranslation(); }

    // One frame: the input system reads the device, then the level's frame runs.
    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            Input().Update();
            m_world.Run();
        }
    }
    // Holds the keys for one frame, then lets go of them for one.
    void Press(std::initializer_list<int> keys)
    {
        for (int key : keys)
            m_device->keys.insert(key);
        Frame();
        for (int key : keys)
            m_device->keys.erase(key);
        Frame();
    }
    // The pad: LB and RB held, the button pressed for one frame, then everything released.
    void PadChord(std::uint16_t button)
    {
        m_device->padConnected = true;
        m_device->pad.buttons = PadButton::LB | PadButton::RB;
        Frame();
        m_device->pad.buttons |= button;
        Frame();
        m_device->pad.buttons = 0;
        Frame();
    }

    LevelTestWorld m_world;
    FakeDevice* m_device = nullptr;
    GameObject* m_player = nullptr;
};
}  // namespace

// Victory and defeat: F8 and F9 while held, or the thumb buttons with both shoulders held.
TEST_F(DebugKeysTest, VictoryAndDefeatChordsOnKeyboardAndPad)
{
    Press({kF8});
    EXPECT_GE(m_world.GetHookCounts().victories, 1);
    EXPECT_EQ(m_world.GetHookCounts().defeats, 0);
    Press({kF9});
    EXPECT_GE(m_world.GetHookCounts().defeats, 1);

    const int victories = m_world.GetHookCounts().victories;
    const int defeats = m_world.GetHookCounts().defeats;
    PadChord(PadButton::RightThumb);
    EXPECT_EQ(m_world.GetHookCounts().victories, victories + 1);
    PadChord(PadButton::LeftThumb);
    EXPECT_EQ(m_world.GetHookCounts().defeats, defeats + 1);
    // Without the shoulders the thumbs are no chord.
    m_device->pad.buttons = PadButton::RightThumb;
    Frame(2);
    EXPECT_EQ(m_world.GetHookCounts().victories, victories + 1);
}

// One press of the music chord switches the music once, although the keyboard check runs once
// per watched key; the pad chord likewise.
TEST_F(DebugKeysTest, TheMusicChordSwitchesOncePerPress)
{
    const bool before = SoundManager::IsMusicEnabled();
    m_device->keys.insert(Key::LeftControl);
    Press({kDigit0});
    EXPECT_NE(SoundManager::IsMusicEnabled(), before);
    Press({kDigit0});
    EXPECT_EQ(SoundManager::IsMusicEnabled(), before);
    m_device->keys.erase(Key::LeftControl);
    Press({kDigit0});
    EXPECT_EQ(SoundManager::IsMusicEnabled(), before) << "'0' alone is no chord";
    PadChord(PadButton::Back);
    EXPECT_NE(SoundManager::IsMusicEnabled(), before);
}

// F11 disarms itself for a second; a change of state, which drops the timed re-arm, re-arms it.
TEST_F(DebugKeysTest, TheFullScreenKeyRearmsAfterASecondOrAStateChange)
{
    EXPECT_TRUE(IsFullScreenKeyArmed());
    Press({kF11});
    EXPECT_FALSE(IsFullScreenKeyArmed());
    m_world.Run(30);
    EXPECT_FALSE(IsFullScreenKeyArmed());
    m_world.Run(40);
    EXPECT_TRUE(IsFullScreenKeyArmed()) << "a second later";

    Press({kF11});
    EXPECT_FALSE(IsFullScreenKeyArmed());
    GameStateManager& states = *m_world.GetEngine().GetGameStateManager();
    states.SetGameState(m_world.NewLevel());
    float dt = LevelTestWorld::kFrame;
    states.Update(&dt);
    // A change of state drops the timed actions, the re-arm among them.
    m_world.GetEngine().GetActionSystem().Clear(false);
    Input().Update();
    EXPECT_TRUE(IsFullScreenKeyArmed()) << "the new state's first check";
}

// Fly mode: from the frame after the chord, the player passes through everything and W, A, S, D
// move it 59 × 0.375 units a frame; the chord again gives back the mask it had and gravity.
TEST_F(DebugKeysTest, FlyModeMovesThePlayerAndGivesItsMaskBack)
{
    m_device->keys.insert(Key::LeftControl);
    Press({kDigit2});
    m_device->keys.erase(Key::LeftControl);
    EXPECT_TRUE(IsDebugMode());
    EXPECT_EQ(Box().GetIgnoreMask(), debugkeys::kDebugModeMask);

    // The moves of one input update (the physics step adds its gravity afterwards).
    const glm::vec3 before = Position();
    m_device->keys.insert(Key::W);
    Input().Update();
    m_device->keys.erase(Key::W);
    const float keyRuns = static_cast<float>(InputSystem::GetWatchedKeys().size());
    EXPECT_NEAR(Position().y - before.y, keyRuns * debugkeys::kKeyStep, 1e-3f);
    EXPECT_EQ(keyRuns * debugkeys::kKeyStep, 22.125f);

    m_device->keys.insert(Key::LeftControl);
    Press({kDigit2});
    m_device->keys.erase(Key::LeftControl);
    EXPECT_FALSE(IsDebugMode());
    EXPECT_EQ(Box().GetIgnoreMask(), 0x10u) << "the player's own mask";
    EXPECT_TRUE(m_player->GetComponent<RigidBody>("Default")->UsesGravity());

    // The pad chord, and the d-pad's 25 units a frame.
    PadChord(PadButton::X);
    EXPECT_TRUE(IsDebugMode());
    const glm::vec3 padBefore = Position();
    m_device->pad.buttons = PadButton::Right;
    Input().Update();
    m_device->pad.buttons = 0;
    EXPECT_NEAR(Position().x - padBefore.x, debugkeys::kPadStep, 1e-3f);
    PadChord(PadButton::X);
    EXPECT_FALSE(IsDebugMode());
    EXPECT_EQ(Box().GetIgnoreMask(), 0x10u);
}

// God mode: the enemy bits join the player's mask one frame after the chord and leave at the
// next; "God mode enabled" shows only when it switches on.
TEST_F(DebugKeysTest, GodModeChordsOnKeyboardAndPad)
{
    testing::internal::CaptureStdout();
    m_device->keys.insert(Key::LeftControl);
    Press({kDigit1});
    EXPECT_TRUE(IsGodMode());
    EXPECT_EQ(Box().GetIgnoreMask(), 0x10u | debugkeys::kGodModeBits);
    Press({kDigit1});
    m_device->keys.erase(Key::LeftControl);
    EXPECT_FALSE(IsGodMode());
    EXPECT_EQ(Box().GetIgnoreMask(), 0x10u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "God mode enabled\n");

    PadChord(PadButton::Y);
    EXPECT_TRUE(IsGodMode());
    PadChord(PadButton::Y);
    EXPECT_FALSE(IsGodMode());

    EnableGodMode();
    EXPECT_EQ(Box().GetIgnoreMask(), 0x10u | debugkeys::kGodModeBits);
    DisableGodMode();
    EXPECT_EQ(Box().GetIgnoreMask(), 0x10u);
}

// Left Control + '3' opens the editor window and closes it again, once per press although the
// keyboard check runs once per watched key; '3' alone does nothing.
TEST_F(DebugKeysTest, TheEditorChordOpensAndClosesTheEditorWindowOncePerPress)
{
    constexpr int kDigit3 = 51;
    EXPECT_FALSE(editorwindow::IsOpen());
    m_device->keys.insert(Key::LeftControl);
    Press({kDigit3});
    EXPECT_TRUE(editorwindow::IsOpen());
    Press({kDigit3});
    EXPECT_FALSE(editorwindow::IsOpen());
    m_device->keys.erase(Key::LeftControl);
    Press({kDigit3});
    EXPECT_FALSE(editorwindow::IsOpen()) << "'3' alone is no chord";
    // Held over many frames it still switches once.
    m_device->keys.insert(Key::LeftControl);
    m_device->keys.insert(kDigit3);
    Frame(5);
    EXPECT_TRUE(editorwindow::IsOpen());
    m_device->keys.clear();
    Frame();
    ResetDebugKeys();
    EXPECT_FALSE(editorwindow::IsOpen()) << "a reset closes it";
}
