/*
 * Polls keyboard and pad chords and turns them into debugging actions: win or lose the level,
 * switch the music, the editor window or full screen, and enter debug mode or god mode.
 * CheckDebugKeys handles the wider set, CheckMenuDebugKeys a subset, and HandleDebugModeInput
 * moves the player by hand until the debug chord comes again. They share one settings record,
 * whose flags hold back repeats of a keyboard chord. Debug mode and god mode both change the
 * player's collision mask, so LeaveDebugMode rebuilds it from the saved value and the god mode
 * flag.
 */
#include "Gameplay/Debug/DebugKeys.h"

#include <iostream>

#include "Audio/SoundManager.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateManager.h"
#include "Gameplay/Debug/EditorWindow.h"
#include "Gameplay/Input/InputSystem.h"
#include "Graphics/EffectHelpers.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"
#include "Platform/KeyCodes.h"
#include "Platform/PadState.h"

namespace
{
constexpr int kF8 = 297;
constexpr int kF9 = 298;
constexpr int kF11 = 300;
constexpr int kDigit1 = Key::Digit0 + 1;
constexpr int kDigit2 = Key::Digit0 + 2;
constexpr int kDigit3 = Key::Digit0 + 3;

struct DebugSettings
{
    bool debugMode = false;
    bool godMode = false;
    bool debugTogglePending = false;
    bool godTogglePending = false;
    int fullScreenArmed = 1;
    // The state current when F11 disarmed the key: a change of state drops the timed re-arm, so
    // a new state re-arms the key itself.
    const GameState* disarmedIn = nullptr;
    // The music chord was acted on and is still pressed this frame: the keyboard check runs once
    // per watched key, and the chord must switch the music once.
    bool musicChordHandled = false;
    // The same for the editor window's chord.
    bool editorChordHandled = false;
    // The player's mask before debug mode took it over.
    std::uint32_t maskBeforeDebug = 0;
    // Tells a saved mask of 0 from no saved mask at all.
    bool maskSaved = false;
    // Only compared by address, never dereferenced. A different player object makes the saved mask
    // void.
    const GameObject* maskOwner = nullptr;
};

DebugSettings g_settings;

InputSystem& Input() { return GetEngine()->GetInputSystem(); }

GameStateManager* States() { return GetEngine()->GetGameStateManager(); }

// Null when there is no state manager, so callers test the result before using it.
GameObject* Player()
{
    GameStateManager* states = States();
    return states != nullptr ? states->GetPlayer() : nullptr;
}

BoxCollider* PlayerBox()
{
    GameObject* player = Player();
    return player != nullptr ? player->GetComponent<BoxCollider>("Default") : nullptr;
}

bool ShouldersHeld()
{
    return Input().IsPadButtonDown(PadButton::LB) && Input().IsPadButtonDown(PadButton::RB);
}

// The digit must be newly pressed while left Control is already down; pressing Control after the
// digit does not count.
bool ControlChord(int digit)
{
    return Input().AreKeysTriggered({digit}) && Input().AreKeysDown({Key::LeftControl});
}

// The first check that sees the chord toggles the music and sets the latch; later checks return at
// the latch while the chord is still reported. The first check that sees neither form of the chord
// clears it, ready for the next press.
void CheckMusicChord()
{
    const bool keys = ControlChord(Key::Digit0);
    const bool pad = ShouldersHeld() && Input().IsPadButtonTriggered(PadButton::Back);
    if (!keys && !pad)
    {
        g_settings.musicChordHandled = false;
        return;
    }
    if (g_settings.musicChordHandled)
        return;
    g_settings.musicChordHandled = true;
    SoundManager::ToggleMusic();
}

void CheckEditorChord()
{
    if (!ControlChord(kDigit3))
    {
        g_settings.editorChordHandled = false;
        return;
    }
    if (g_settings.editorChordHandled)
        return;
    g_settings.editorChordHandled = true;
    editorwindow::Toggle();
}

void CheckFullScreenKey()
{
    const GameState* current = States() != nullptr ? States()->GetGameState() : nullptr;
    // Done before the key is tested, so that F11 works on the first check in a new state instead
    // of waiting for a timer that may have been dropped.
    if (g_settings.fullScreenArmed == 0 && current != g_settings.disarmedIn)
        g_settings.fullScreenArmed = 1;
    if (!Input().AreKeysTriggered({kF11}) || g_settings.fullScreenArmed == 0)
        return;
    // Disarmed before the toggle, so that further checks of the same press stop at the test above
    // until the delay re-arms the key.
    g_settings.fullScreenArmed = 0;
    g_settings.disarmedIn = current;
    GetEngine()->ToggleFullScreen();
    DelayBySeconds(debugkeys::kFullScreenRearmSeconds, [] { g_settings.fullScreenArmed = 1; });
}

// Serves both directions: CheckDebugKeys enters debug mode on it and HandleDebugModeInput leaves
// on it. The pending flag holds back the keyboard chord until the delayed switch has run.
bool DebugChord()
{
    return (!g_settings.debugTogglePending && ControlChord(kDigit2)) ||
           (Input().IsPadButtonTriggered(PadButton::X) && ShouldersHeld());
}

// The flag is set even when there is no player or collider; in that case no mask changes.
void GodModeOn()
{
    std::cout << "God mode enabled" << std::endl;
    g_settings.godMode = true;
    // OR keeps the mask's other bits: if the god mode bits were 0x6, a mask of 0x1 would become
    // 0x7.
    if (BoxCollider* box = PlayerBox())
        box->SetIgnoreMask(box->GetIgnoreMask() | debugkeys::kGodModeBits);
}

void GodModeOff()
{
    g_settings.godMode = false;
    if (BoxCollider* box = PlayerBox())
        box->SetIgnoreMask(box->GetIgnoreMask() & ~debugkeys::kGodModeBits);
}

void MovePlayer(GameObject& player, float dx, float dy)
{
    TransformComponent* transform = player.GetComponent<TransformComponent>("Default");
    const glm::vec3& at = transform->GetTranslation();
    transform->SetTranslation(at.x + dx, at.y + dy);
}
}  // namespace

void CheckDebugKeys()
{
    InputSystem& input = Input();
    GameStateManager* states = States();
    const bool shoulders = ShouldersHeld();
    if (states != nullptr && (input.AreKeysDown({kF8}) || (shoulders && input.IsPadButtonTriggered(PadButton::RightThumb))))
        states->GetGameState()->OnVictory();
    if (states != nullptr && (input.AreKeysDown({kF9}) || (shoulders && input.IsPadButtonTriggered(PadButton::LeftThumb))))
        states->GetGameState()->OnDefeat();
    CheckMusicChord();
    CheckEditorChord();
    CheckFullScreenKey();
    if (DebugChord())
    {
        g_settings.debugTogglePending = true;
        // The lambda captures nothing and reaches only the global settings, so it holds no pointer
        // that could go stale before the next frame.
        DelayByFrames(1, [] {
            g_settings.debugTogglePending = false;
            g_settings.debugMode = true;
        });
    }
    if ((!g_settings.godTogglePending && ControlChord(kDigit1)) || (input.IsPadButtonTriggered(PadButton::Y) && shoulders))
    {
        g_settings.godTogglePending = true;
        // The direction is chosen now, when the chord is seen, not when the delayed call runs.
        // Each branch clears the pending flag only after its switch is done.
        if (!g_settings.godMode)
            DelayByFrames(1, [] {
                GodModeOn();
                g_settings.godTogglePending = false;
            });
        else
            DelayByFrames(1, [] {
                GodModeOff();
                g_settings.godTogglePending = false;
            });
    }
}

void CheckMenuDebugKeys()
{
    CheckMusicChord();
    CheckEditorChord();
    CheckFullScreenKey();
}

void HandleDebugModeInput()
{
    InputSystem& input = Input();
    input.UpdateLeftStick();
    GameObject* player = Player();
    if (player != nullptr)
    {
        // Zeroed on every call, so that speed gained earlier does not add to the steps below.
        player->GetComponent<RigidBody>("Default")->SetVelocityXY(0.0f, 0.0f);
        BoxCollider* box = player->GetComponent<BoxCollider>("Default");
        // The mask is saved once per player object, before it is overwritten below. Saving again
        // on a later call would store the debug mask as the player's own.
        if (!g_settings.maskSaved || g_settings.maskOwner != player)
        {
            g_settings.maskBeforeDebug = box->GetIgnoreMask();
            g_settings.maskSaved = true;
            g_settings.maskOwner = player;
        }
        // Set again on every call, so a change made by god mode in between lasts only until the
        // next one.
        box->SetIgnoreMask(debugkeys::kDebugModeMask);
        const float k = debugkeys::kKeyStep;
        // The tests are independent and their steps add up: W with D moves by (k, k), W with S
        // cancels out, and W with the pad's Up gives k + p.
        if (input.AreKeysDown({Key::W}))
            MovePlayer(*player, 0.0f, k);
        if (input.AreKeysDown({Key::S}))
            MovePlayer(*player, 0.0f, -k);
        if (input.AreKeysDown({Key::D}))
            MovePlayer(*player, k, 0.0f);
        if (input.AreKeysDown({Key::A}))
            MovePlayer(*player, -k, 0.0f);
        const float p = debugkeys::kPadStep;
        if (input.IsPadButtonDown(PadButton::Up))
            MovePlayer(*player, 0.0f, p);
        if (input.IsPadButtonDown(PadButton::Down))
            MovePlayer(*player, 0.0f, -p);
        if (input.IsPadButtonDown(PadButton::Right))
            MovePlayer(*player, p, 0.0f);
        if (input.IsPadButtonDown(PadButton::Left))
            MovePlayer(*player, -p, 0.0f);
    }
    if (DebugChord())
    {
        g_settings.debugTogglePending = true;
        DelayByFrames(1, [] {
            g_settings.debugTogglePending = false;
            LeaveDebugMode();
        });
    }
    // Comes last because DebugChord above still needs the pad's new presses, which are judged
    // against the stored state.
    input.StorePadState();
}

// Takes effect at once, without the one-frame delay of the chord.
void EnableGodMode()
{
    GodModeOn();
}

void DisableGodMode()
{
    GodModeOff();
}

// Drops only the flag and leaves the player's collision mask as it is, unlike DisableGodMode.
void ForgetGodMode()
{
    g_settings.godMode = false;
}

void LeaveDebugMode()
{
    g_settings.debugMode = false;
    GameObject* player = Player();
    if (player != nullptr)
    {
        // The player's own mask comes back, with god mode's bits while god mode is on.
        const bool saved = g_settings.maskSaved && g_settings.maskOwner == player;
        // The saved mask counts only for the player it was taken from; for another player, or when
        // none was saved, the mask starts from 0.
        std::uint32_t mask = saved ? g_settings.maskBeforeDebug : 0;
        if (g_settings.godMode)
            mask |= debugkeys::kGodModeBits;
        player->GetComponent<BoxCollider>("Default")->SetIgnoreMask(mask);
        player->GetComponent<RigidBody>("Default")->SetUsesGravity(true);
    }
    // Forgetting the saved mask makes the next debug session take a fresh one, including changes
    // made in the meantime.
    g_settings.maskSaved = false;
    g_settings.maskOwner = nullptr;
}

void WinCurrentLevel()
{
    if (GameStateManager* states = States())
        states->GetGameState()->OnVictory();
}

void LoseCurrentLevel()
{
    if (GameStateManager* states = States())
        states->GetGameState()->OnDefeat();
}

bool IsDebugMode()
{
    return g_settings.debugMode;
}

bool IsGodMode()
{
    return g_settings.godMode;
}

bool IsFullScreenKeyArmed()
{
    return g_settings.fullScreenArmed != 0;
}

// Replacing the whole record clears both modes, the latches and the saved mask and arms F11 again.
// The player's collider is not touched, so a mask set by either mode stays on it.
void ResetDebugKeys()
{
    g_settings = DebugSettings();
    editorwindow::SetOpen(false);
}
