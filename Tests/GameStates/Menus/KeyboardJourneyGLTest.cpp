// Every screen can be reached and left with the keyboard alone: the arrows move the focus over
// a screen's buttons and Enter presses the focused one; Escape goes back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/AudioOptionsState.h"
#include "GameStates/Menus/CheatsGameState.h"
#include "GameStates/Menus/ControlOptionsState.h"
#include "GameStates/Menus/CreditsGameState.h"
#include "GameStates/Menus/GlobalScores.h"
#include "GameStates/Menus/LevelSelectGameState.h"
#include "GameStates/Menus/LoadingScreenGameState.h"
#include "GameStates/Menus/MenuGameState.h"
#include "GameStates/Menus/OptionsGameState.h"
#include "GameStates/Levels/W1_L2GameState.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/ScreenRig.h"

using namespace screen;

namespace
{
// dynamic_cast gives null for a null pointer, so asking about an absent overlay answers false
// instead of failing.
template <class T>
bool Is(GameState* state)
{
    return dynamic_cast<T*>(state) != nullptr;
}

// Takes plain key codes only. The frame mark 0 of Journey::there means nothing here and would be
// tapped as a key.
void Keys(ScreenRig& rig, const std::vector<int>& keys)
{
    for (const int key : keys)
        rig.TapKey(key);
}

struct Journey
{
    const char* to;
    bool inLevel;                      // from the pause overlay of a level, else from the menu
    // A 0 is no key: the test runs two frames in its place. {D, E, 0} taps Down and Enter, then
    // lets the requested screen come up before arrived is asked.
    std::vector<int> there;            // keys that reach the screen
    std::function<bool(ScreenRig&)> arrived;
    // May be empty; returned is then asked about the same state as arrived.
    std::vector<int> back;             // keys that leave it
    std::function<bool(ScreenRig&)> returned;
};

// The overlay must be gone too, so a pause overlay left standing over the menu fails. The two
// checks below look for one class in different places: the menu's options are the current state,
// the pause options are the overlay.
bool AtMenu(ScreenRig& rig) { return Is<MenuGameState>(rig.Current()) && rig.Overlay() == nullptr; }
bool AtMenuOptions(ScreenRig& rig) { return Is<OptionsGameState>(rig.Current()); }
bool AtPause(ScreenRig& rig) { return Is<OptionsGameState>(rig.Overlay()); }
}  // namespace

TEST_F(ScreenTest, EveryScreenIsReachedAndLeftByKeyboard)
{
    ScreenRig& rig = ScreenRig::Get();
    const int D = kKeyDown, U = kKeyUp, E = kKeyEnter, X = kKeyEscape;
    // The first Down lands on the first button, so n Downs reach the nth: {D, D, E} opens the
    // second. Up from the start goes to the last button, so {U, U, E, E} presses the one before it
    // and then confirms.
    const std::vector<Journey> journeys = {
        {"level select", false, {D, E, 0}, [](ScreenRig& r) { return Is<LevelSelectGameState>(r.Current()); }, {X}, AtMenu},
        {"high scores", false, {D, D, E, 0}, [](ScreenRig& r) { return Is<GlobalScores>(r.Current()); }, {X}, AtMenu},
        {"options", false, {D, D, D, E, 0}, AtMenuOptions, {X}, AtMenu},
        {"credits", false, {D, D, D, D, E, 0}, [](ScreenRig& r) { return Is<CreditsGameState>(r.Current()); }, {X}, AtMenu},
        {"audio", false, {D, D, D, E, 0, D, D, E}, [](ScreenRig& r) { return Is<AudioOptionsState>(r.Current()); }, {X}, AtMenuOptions},
        {"controls", false, {D, D, D, E, 0, D, D, D, E}, [](ScreenRig& r) { return Is<ControlOptionsState>(r.Current()); }, {X}, AtMenuOptions},
        {"pause controls", true, {D, D, E}, [](ScreenRig& r) { return Is<ControlOptionsState>(r.Overlay()); }, {X}, AtPause},
        {"pause audio", true, {D, D, D, D, E}, [](ScreenRig& r) { return Is<AudioOptionsState>(r.Overlay()); }, {X}, AtPause},
        {"cheats", true, {D, D, D, D, D, E}, [](ScreenRig& r) { return Is<CheatsGameState>(r.Overlay()); }, {X}, AtPause},
        {"back to the menu", true, {U, U, E, E}, AtMenu, {}, AtMenu},
        {"level 2", false, {E, 0, kKey2}, [](ScreenRig& r) {
             auto* loading = dynamic_cast<LoadingScreenGameState*>(r.Current());
             return loading != nullptr && Is<W1_L2GameState>(loading->GetNextState());
         }, {}, [](ScreenRig&) { return true; }},
    };
    // Each row starts its own menu or level, so a row that fails does not put the next one on the
    // wrong screen.
    for (const Journey& journey : journeys)
    {
        SCOPED_TRACE(journey.to);
        if (journey.inLevel)
            rig.StartOverlayOverLevel(new OptionsGameState(false));
        else
            rig.Start(new MenuGameState());
        for (const int key : journey.there)
        {
            if (key == 0)
                rig.Frame(2);  // the loading screen's request, and the change
            else
                rig.TapKey(key);
        }
        EXPECT_TRUE(journey.arrived(rig));
        Keys(rig, journey.back);
        EXPECT_TRUE(journey.returned(rig));
        // The row "back to the menu" presses the button next to quit and confirms a dialog, so a
        // focus that is off by one would show here.
        EXPECT_EQ(rig.Quits(), 0);
    }
}

// Quitting by keyboard: from the menu (Up to "QUIT", Enter, Enter on "Yes") and from the pause
// overlay (Up to "Quit Game", Enter, Enter).
TEST_F(ScreenTest, QuitByKeyboard)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new MenuGameState());
    Keys(rig, {kKeyUp, kKeyEnter});
    EXPECT_EQ(rig.Quits(), 0) << "the confirmation first";
    rig.TapKey(kKeyEnter);
    EXPECT_EQ(rig.Quits(), 1);

    // A new start also sets the quit count back to 0; the 1 from above would otherwise fail the
    // next check.
    rig.Start(new MenuGameState());
    // The dialog starts on "Yes", so Right has to move the focus before Enter answers "No".
    Keys(rig, {kKeyUp, kKeyEnter, kKeyRight, kKeyEnter});
    EXPECT_EQ(rig.Quits(), 0) << "No";
    rig.Frame();
    auto* menu = dynamic_cast<MenuGameState*>(rig.Current());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->GetConfirmation().IsOpen());

    // The count starts from 0 again, so the 1 expected below is this quit alone.
    rig.StartOverlayOverLevel(new OptionsGameState(false));
    Keys(rig, {kKeyUp, kKeyEnter, kKeyEnter});
    EXPECT_EQ(rig.Quits(), 1);
}
