// The quit and return confirmations of the main menu and the pause overlay, opened and closed by
// every route; the sanitizer build runs these too, for windows freed while in use.
#include <gtest/gtest.h>

#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/LevelSelectGameState.h"
#include "GameStates/Menus/MenuGameState.h"
#include "GameStates/Menus/OptionsGameState.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/UI_Window.h"
#include "GameStates/ScreenRig.h"

using namespace screen;

namespace
{
MenuGameState* Menu(ScreenRig& rig) { return dynamic_cast<MenuGameState*>(rig.Current()); }
OptionsGameState* Pause(ScreenRig& rig) { return dynamic_cast<OptionsGameState*>(rig.Overlay()); }

void Press(UI_Window* window, const char* button)
{
    ASSERT_NE(window, nullptr);
    UI_C_Base* component = window->FindComponent(button);
    ASSERT_NE(component, nullptr) << button;
    component->Press();
}
}  // namespace

// Escape opens the confirmation in confirm mode; the mouse's "No" closes it, and with it the
// confirm mode: the next Enter is the menu's own (the level select), not a quit.
TEST_F(ScreenTest, MenuConfirmationClosedWithNoLeavesConfirmMode)
{
    for (const bool pad : {false, true})
    {
        SCOPED_TRACE(pad ? "pad connected" : "keyboard");
        ScreenRig& rig = ScreenRig::Get();
        rig.Start(new MenuGameState(), pad);
        rig.TapKey(kKeyEscape);
        ASSERT_TRUE(Menu(rig)->IsInConfirmMode());
        EXPECT_EQ(Menu(rig)->GetPadPictures().Find("Accept_button") != nullptr, pad);

        Press(Menu(rig)->GetConfirmation().GetWindow(), "NoButton");
        rig.Frame();
        EXPECT_FALSE(Menu(rig)->GetConfirmation().IsOpen()) << "closed after the frame's drawing";
        rig.Frame();
        EXPECT_FALSE(Menu(rig)->IsInConfirmMode());
        EXPECT_EQ(Menu(rig)->GetPadPictures().Find("Accept_button"), nullptr);
        EXPECT_EQ(Menu(rig)->GetPadPictures().Find("A_Button") != nullptr, pad) << "the menu's pictures are back";

        if (pad)
            rig.TapPad(kPadA);
        else
            rig.TapKey(kKeyEnter);
        EXPECT_EQ(rig.Quits(), 0);
        EXPECT_NE(dynamic_cast<LevelSelectGameState*>(rig.Current()), nullptr);
    }
}

TEST_F(ScreenTest, MenuConfirmationAnswersByKeys)
{
    ScreenRig& rig = ScreenRig::Get();
    struct Case
    {
        int key;
        int quits;
    };
    for (const Case c : {Case{kKeyEnter, 1}, Case{kKeyY, 1}, Case{kKeyEscape, 0}, Case{kKeyN, 0}})
    {
        SCOPED_TRACE(c.key);
        rig.Start(new MenuGameState());
        rig.TapKey(kKeyEscape);
        rig.TapKey(c.key);
        EXPECT_EQ(rig.Quits(), c.quits);
        if (c.quits == 0)
        {
            EXPECT_FALSE(Menu(rig)->IsInConfirmMode());
            EXPECT_FALSE(Menu(rig)->GetConfirmation().IsOpen());
        }
    }

    // The mouse's confirmation sets no confirm mode; its "Yes" quits.
    rig.Start(new MenuGameState());
    Press(Menu(rig)->GetWindow(), "QuitGameButton");
    EXPECT_FALSE(Menu(rig)->IsInConfirmMode());
    ASSERT_TRUE(Menu(rig)->GetConfirmation().IsOpen());
    Press(Menu(rig)->GetConfirmation().GetWindow(), "YesButton");
    EXPECT_EQ(rig.Quits(), 1);
}

// Opening the confirmation again, and rebuilding the menu while it is open, free the old window.
TEST_F(ScreenTest, MenuConfirmationReopenedAndRebuilt)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new MenuGameState());
    Press(Menu(rig)->GetWindow(), "QuitGameButton");
    rig.Frame();
    Press(Menu(rig)->GetWindow(), "QuitGameButton");  // the main window's button, drawn no more
    rig.TapKey(kKeyEscape);  // confirm mode over a mouse-opened confirmation
    EXPECT_TRUE(Menu(rig)->IsInConfirmMode());
    rig.TapKey(kKeyN);
    EXPECT_FALSE(Menu(rig)->GetConfirmation().IsOpen());
    // A screen pushed over an open confirmation shuts the menu down; popping back rebuilds it.
    rig.TapKey(kKeyEscape);
    ::PushGameState(new LevelSelectGameState());
    rig.Frame();
    rig.TapKey(kKeyEscape);
    ASSERT_NE(Menu(rig), nullptr);
    EXPECT_FALSE(Menu(rig)->GetConfirmation().IsOpen());
    EXPECT_FALSE(Menu(rig)->IsInConfirmMode());
    EXPECT_EQ(rig.Quits(), 0);
}

// The pause overlay's confirmations from the pad: B opens the return confirmation, a second B
// closes it and rebuilds the screen, A then resumes; Back and A quit.
TEST_F(ScreenTest, PauseConfirmationsFromThePad)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.StartOverlayOverLevel(new OptionsGameState(false), true);
    rig.TapPad(kPadB);
    ASSERT_TRUE(Pause(rig)->IsInReturnConfirmMode());
    EXPECT_NE(Pause(rig)->GetPadPictures().Find("Accept_button"), nullptr);
    rig.TapKey(kKeyEscape);
    EXPECT_TRUE(Pause(rig)->IsInReturnConfirmMode()) << "Escape does nothing in a pad confirmation";
    rig.TapPad(kPadB);
    EXPECT_FALSE(Pause(rig)->IsInReturnConfirmMode());
    EXPECT_FALSE(Pause(rig)->GetConfirmation().IsOpen());
    EXPECT_NE(Pause(rig)->GetPadPictures().Find("A_Button"), nullptr);
    rig.TapPad(kPadA);
    EXPECT_EQ(rig.Overlay(), nullptr) << "resumed";

    rig.StartOverlayOverLevel(new OptionsGameState(false), true);
    rig.TapPad(kPadBack);
    ASSERT_TRUE(Pause(rig)->IsInQuitConfirmMode());
    rig.TapPad(kPadA);
    EXPECT_EQ(rig.Quits(), 1);
}

// "Return to Menu" confirmed with the pad: the level goes, the main menu comes back, and the
// overlay, whose pictures belonged to the level, leaves without touching them.
TEST_F(ScreenTest, PauseReturnToMenuWithThePad)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.StartOverlayOverLevel(new OptionsGameState(false), true);
    rig.TapPad(kPadB);
    rig.TapPad(kPadA);
    EXPECT_NE(Menu(rig), nullptr);
    EXPECT_EQ(rig.Overlay(), nullptr);
    EXPECT_EQ(rig.States().GetPushedStateCount(), 0u);
    rig.Frame(3);

    // The same with the mouse: "Return to Menu", then "Yes".
    rig.StartOverlayOverLevel(new OptionsGameState(false), true);
    Press(Pause(rig)->GetWindow(), "ReturnButton");
    rig.Frame();
    Press(Pause(rig)->GetConfirmation().GetWindow(), "YesButton");
    rig.Frame(2);
    EXPECT_NE(Menu(rig), nullptr);
    EXPECT_EQ(rig.Overlay(), nullptr);
}

// A pad confirmation closed with the mouse's "No" ends its confirm mode: pad A then resumes
// instead of quitting.
TEST_F(ScreenTest, PauseConfirmationClosedWithNoLeavesConfirmMode)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.StartOverlayOverLevel(new OptionsGameState(false), true);
    rig.TapPad(kPadBack);
    ASSERT_TRUE(Pause(rig)->IsInQuitConfirmMode());
    Press(Pause(rig)->GetConfirmation().GetWindow(), "NoButton");
    rig.Frame(2);
    EXPECT_FALSE(Pause(rig)->IsInQuitConfirmMode());
    rig.TapPad(kPadA);
    EXPECT_EQ(rig.Quits(), 0);
    EXPECT_EQ(rig.Overlay(), nullptr);
}

// Closing the game while an overlay is up deletes the level before its overlay: the overlay's
// shutdown must not reach the level's pictures.
TEST_F(ScreenTest, ClosingWithAnOverlayUp)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.StartOverlayOverLevel(new OptionsGameState(false), true);
    rig.TapPad(kPadB);
    rig.Start(new MenuGameState());  // the old manager goes as at the engine's end
    EXPECT_NE(Menu(rig), nullptr);
}
