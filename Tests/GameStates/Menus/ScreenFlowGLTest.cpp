// Which request each key and pad button makes on each screen: the screen is started where the
// game shows it (pushed over the main menu, or as an overlay over a level), one input is tapped,
// and the states the manager holds afterwards are checked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Levels/W1_L1GameState.h"
#include "GameStates/Levels/W1_L2GameState.h"
#include "GameStates/Levels/W1_L3GameState.h"
#include "GameStates/Menus/AudioOptionsState.h"
#include "GameStates/Menus/CheatsGameState.h"
#include "GameStates/Menus/ControlOptionsState.h"
#include "GameStates/Menus/CreditsGameState.h"
#include "GameStates/Menus/GlobalScores.h"
#include "GameStates/Menus/IntroGameState.h"
#include "GameStates/Menus/LevelSelectGameState.h"
#include "GameStates/Menus/LoadingScreenGameState.h"
#include "GameStates/Menus/MenuGameState.h"
#include "GameStates/Menus/OptionsGameState.h"
#include "GameStates/Menus/VideoOptionsState.h"
#include "GameStates/Overlays/GameOverGameState.h"
#include "GameStates/Overlays/VictoryGameState.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/ScreenRig.h"

namespace
{
using namespace screen;

// StartWhere turns the value into calls on the rig. It also settles where a check has to look: the
// first two put the screen into the current state, the last two into the overlay.
enum class Where
{
    Alone,      // the first state
    OverMenu,   // pushed over the main menu
    OverLevel,  // the overlay of a level that is pushed over the main menu
    OverPause,  // stacked over the pause overlay of such a level
};

enum class Device
{
    Key,
    Pad,
};

// One row of the table: how to bring a screen up, the one input to tap, and what must hold
// afterwards.
struct Flow
{
    const char* screen;
    // A function and not a state, so that listing a row builds nothing; the screen is made when
    // StartWhere runs the row.
    std::function<GameState*()> make;
    Where where;
    // Kept apart from device because a pad can be connected while keys are used: the video test
    // below opens its screen with a pad and leaves it by keyboard. In Flows() it is true for the
    // pad rows and false for the key rows.
    bool padConnected;
    Device device;
    int code;  // key code or pad mask
    // Only text for the failure message. What is tested is check, so the two have to be changed
    // together.
    const char* expected;
    // Asked once, right after the tap. It may stay null in a Flow that is only handed to
    // StartWhere, which does not call it.
    std::function<bool(ScreenRig&)> check;
};

// A null state gives false, so the checks below can pass Overlay() without testing it first.
template <class T>
bool Is(GameState* state)
{
    return dynamic_cast<T*>(state) != nullptr;
}

// Stops at the loading screen and asks what it leads to, so a row can tell level 1 from level 2
// without waiting for the level itself to run.
template <class T>
bool LoadingInto(GameState* state)
{
    auto* loading = dynamic_cast<LoadingScreenGameState*>(state);
    return loading != nullptr && Is<T>(loading->GetNextState());
}

// The current state is T, with the main menu stacked below unless T is the menu, and no overlay.
template <class T>
std::function<bool(ScreenRig&)> Shows(std::size_t stacked)
{
    // stacked is captured by value because the checker is kept in the table long after Shows has
    // returned. The count leaves out the current state: the menu alone is 0, the options over it
    // 1, and the audio screen over those options 2.
    return [stacked](ScreenRig& rig) {
        return Is<T>(rig.Current()) && rig.Overlay() == nullptr && rig.States().GetPushedStateCount() == stacked;
    };
}

// The overlay has to be gone as well: a victory screen that stayed up over the loading screen
// would fail. How many states are stacked below is not looked at.
template <class T>
std::function<bool(ScreenRig&)> Loads()
{
    return [](ScreenRig& rig) { return LoadingInto<T>(rig.Current()) && rig.Overlay() == nullptr; };
}

// The level must still be the current state, so a screen that replaced the level instead of lying
// over it fails, even if it is of the right type.
template <class T>
std::function<bool(ScreenRig&)> OverlayIs()
{
    return [](ScreenRig& rig) { return Is<TestLevelState>(rig.Current()) && Is<T>(rig.Overlay()); };
}

// Closing the overlay is not enough: the level below has to be the current state still, which
// tells a resume from a return to the menu.
std::function<bool(ScreenRig&)> LevelResumed()
{
    return [](ScreenRig& rig) { return Is<TestLevelState>(rig.Current()) && rig.Overlay() == nullptr; };
}

std::function<bool(ScreenRig&)> TogglesFullScreen()
{
    // Exactly one: a press handled twice would leave the window as it was, yet count 2 here.
    return [](ScreenRig& rig) { return rig.FullScreenToggles() == 1; };
}

std::function<bool(ScreenRig&)> MenuConfirms()
{
    return [](ScreenRig& rig) {
        auto* menu = dynamic_cast<MenuGameState*>(rig.Current());
        // The menu's mode and the dialog are separate, so both are asked. The quit count of 0
        // shows that the key only opened the question and did not answer it too.
        return menu != nullptr && menu->IsInConfirmMode() && menu->GetConfirmation().IsOpen() && rig.Quits() == 0;
    };
}

// The parameter picks which of the two questions the pause overlay must be asking: true for the
// return to the menu, false for quitting. An open dialog alone would not tell them apart.
template <bool Return>
std::function<bool(ScreenRig&)> PauseConfirms()
{
    return [](ScreenRig& rig) {
        auto* options = dynamic_cast<OptionsGameState*>(rig.Overlay());
        // The brackets around the choice are needed: ?: binds more weakly than &&, so without them
        // the whole chain before it would become the condition.
        return options != nullptr && options->GetConfirmation().IsOpen() &&
               (Return ? options->IsInReturnConfirmMode() : options->IsInQuitConfirmMode());
    };
}

// Builds the surroundings from nothing for each row and returns only when the screen is up, so
// that the tap that follows reaches it and not the state below.
void StartWhere(ScreenRig& rig, const Flow& flow)
{
    switch (flow.where)
    {
    case Where::Alone:
        rig.Start(flow.make(), flow.padConnected);
        break;
    case Where::OverMenu:
        rig.Start(new MenuGameState(), flow.padConnected);
        ::PushGameState(flow.make());
        // The push is taken up by a frame. Without it the menu would still be the current state
        // and would get the input.
        rig.Frame();
        break;
    case Where::OverLevel:
        // No frame is needed here: the overlay is already in place when this call returns.
        rig.StartOverlayOverLevel(flow.make(), flow.padConnected);
        break;
    case Where::OverPause:
        // The pause overlay comes first and the screen is pushed onto it, so that going back has
        // something to uncover: "level audio" with pad B must end on the pause options.
        rig.StartOverlayOverLevel(new OptionsGameState(false), flow.padConnected);
        ::PushOverlayState(flow.make());
        rig.Frame();
        break;
    }
}

// These makers have names so that the rows stay readable and fit Flow::make. For the options,
// audio, controls and video screens, true makes the one opened from the menu and false the one
// opened in a level.
GameState* Menu() { return new MenuGameState(); }
GameState* LevelSelect() { return new LevelSelectGameState(); }
GameState* Scores() { return new GlobalScores(); }
GameState* Credits() { return new CreditsGameState(); }
GameState* MenuOptions() { return new OptionsGameState(true); }
GameState* PauseOptions() { return new OptionsGameState(false); }
GameState* MenuAudio() { return new AudioOptionsState(true); }
GameState* LevelAudio() { return new AudioOptionsState(false); }
GameState* MenuControls() { return new ControlOptionsState(true); }
GameState* LevelControls() { return new ControlOptionsState(false); }
GameState* Cheats() { return new CheatsGameState(); }
GameState* MenuVideo() { return new VideoOptionsState(true); }
GameState* LevelVideo() { return new VideoOptionsState(false); }
// The first argument is the state that Enter leads to, hence the row's Loads<TestLevelState>.
// LastVictory has no next level and passes null.
GameState* Victory() { return new VictoryGameState(new TestLevelState(), 1200, false); }
GameState* LastVictory() { return new VictoryGameState(nullptr, 1200, true); }
// The state passed in is the one a retry loads, which the animation test below checks.
GameState* GameOver() { return new GameOverGameState(new TestLevelState()); }

const std::vector<Flow>& Flows()
{
    constexpr Device K = Device::Key;
    constexpr Device P = Device::Pad;
    // Built on the first call and kept, so the returned reference stays valid. "menu audio" and
    // "menu controls" are pushed straight over the menu, without the options between, which is why
    // Escape leads to the menu with 0 states stacked.
    static const std::vector<Flow> flows = {
        {"menu", Menu, Where::Alone, false, K, kKeyEnter, "level select", Shows<LevelSelectGameState>(1)},
        {"menu", Menu, Where::Alone, true, P, kPadA, "level select", Shows<LevelSelectGameState>(1)},
        {"menu", Menu, Where::Alone, true, P, kPadY, "high scores", Shows<GlobalScores>(1)},
        {"menu", Menu, Where::Alone, true, P, kPadStart, "options", Shows<OptionsGameState>(1)},
        {"menu", Menu, Where::Alone, true, P, kPadBack, "credits", Shows<CreditsGameState>(1)},
        {"menu", Menu, Where::Alone, false, K, kKeyEscape, "quit confirmation", MenuConfirms()},
        {"menu", Menu, Where::Alone, true, P, kPadB, "quit confirmation", MenuConfirms()},
        {"menu", Menu, Where::Alone, false, K, kKey1, "nothing", Shows<MenuGameState>(0)},

        {"level select", LevelSelect, Where::OverMenu, false, K, kKeyEnter, "level 1", Loads<W1_L1GameState>()},
        {"level select", LevelSelect, Where::OverMenu, false, K, kKey1, "level 1", Loads<W1_L1GameState>()},
        {"level select", LevelSelect, Where::OverMenu, true, P, kPadA, "level 1", Loads<W1_L1GameState>()},
        {"level select", LevelSelect, Where::OverMenu, false, K, kKey2, "level 2", Loads<W1_L2GameState>()},
        {"level select", LevelSelect, Where::OverMenu, true, P, kPadY, "level 2", Loads<W1_L2GameState>()},
        {"level select", LevelSelect, Where::OverMenu, false, K, kKey3, "level 3", Loads<W1_L3GameState>()},
        {"level select", LevelSelect, Where::OverMenu, true, P, kPadX, "level 3", Loads<W1_L3GameState>()},
        {"level select", LevelSelect, Where::OverMenu, false, K, kKeyEscape, "menu", Shows<MenuGameState>(0)},
        {"level select", LevelSelect, Where::OverMenu, true, P, kPadB, "menu", Shows<MenuGameState>(0)},

        {"high scores", Scores, Where::OverMenu, false, K, kKeyEscape, "menu", Shows<MenuGameState>(0)},
        {"high scores", Scores, Where::OverMenu, true, P, kPadB, "menu", Shows<MenuGameState>(0)},
        {"high scores", Scores, Where::OverMenu, false, K, kKeyEnter, "nothing", Shows<GlobalScores>(1)},

        {"credits", Credits, Where::OverMenu, false, K, kKeyEnter, "menu", Shows<MenuGameState>(0)},
        {"credits", Credits, Where::OverMenu, false, K, kKeyEscape, "menu", Shows<MenuGameState>(0)},
        {"credits", Credits, Where::OverMenu, true, P, kPadB, "menu", Shows<MenuGameState>(0)},
        {"credits", Credits, Where::OverMenu, true, P, kPadStart, "menu", Shows<MenuGameState>(0)},
        {"credits", Credits, Where::OverMenu, true, P, kPadA, "nothing", Shows<CreditsGameState>(1)},

        {"menu options", MenuOptions, Where::OverMenu, false, K, kKeyEscape, "menu", Shows<MenuGameState>(0)},
        {"menu options", MenuOptions, Where::OverMenu, true, P, kPadB, "menu", Shows<MenuGameState>(0)},
        {"menu options", MenuOptions, Where::OverMenu, true, P, kPadA, "full screen", TogglesFullScreen()},
        {"menu options", MenuOptions, Where::OverMenu, true, P, kPadY, "audio", Shows<AudioOptionsState>(2)},
        {"menu options", MenuOptions, Where::OverMenu, true, P, kPadX, "controls", Shows<ControlOptionsState>(2)},
        {"menu options", MenuOptions, Where::OverMenu, true, P, kPadStart, "nothing", Shows<OptionsGameState>(1)},

        {"pause", PauseOptions, Where::OverLevel, false, K, kKeyEscape, "resume", LevelResumed()},
        {"pause", PauseOptions, Where::OverLevel, true, P, kPadStart, "resume", LevelResumed()},
        {"pause", PauseOptions, Where::OverLevel, true, P, kPadA, "resume", LevelResumed()},
        {"pause", PauseOptions, Where::OverLevel, true, P, kPadY, "controls", OverlayIs<ControlOptionsState>()},
        {"pause", PauseOptions, Where::OverLevel, true, P, kPadLeft, "audio", OverlayIs<AudioOptionsState>()},
        {"pause", PauseOptions, Where::OverLevel, true, P, kPadRight, "cheats", OverlayIs<CheatsGameState>()},
        {"pause", PauseOptions, Where::OverLevel, true, P, kPadX, "full screen", TogglesFullScreen()},
        {"pause", PauseOptions, Where::OverLevel, true, P, kPadB, "return confirmation", PauseConfirms<true>()},
        {"pause", PauseOptions, Where::OverLevel, true, P, kPadBack, "quit confirmation", PauseConfirms<false>()},

        {"menu audio", MenuAudio, Where::OverMenu, false, K, kKeyEscape, "menu", Shows<MenuGameState>(0)},
        {"level audio", LevelAudio, Where::OverPause, true, P, kPadB, "pause", OverlayIs<OptionsGameState>()},
        {"menu controls", MenuControls, Where::OverMenu, false, K, kKeyEscape, "menu", Shows<MenuGameState>(0)},
        {"level controls", LevelControls, Where::OverPause, true, P, kPadB, "pause", OverlayIs<OptionsGameState>()},
        {"menu video", MenuVideo, Where::OverMenu, false, K, kKeyEscape, "menu", Shows<MenuGameState>(0)},
        {"menu video", MenuVideo, Where::OverMenu, true, P, kPadB, "menu", Shows<MenuGameState>(0)},
        {"menu video", MenuVideo, Where::OverMenu, true, P, kPadA, "nothing", Shows<VideoOptionsState>(1)},
        {"level video", LevelVideo, Where::OverPause, true, P, kPadB, "pause", OverlayIs<OptionsGameState>()},
        {"level video", LevelVideo, Where::OverPause, false, K, kKeyEscape, "pause", OverlayIs<OptionsGameState>()},
        {"cheats", Cheats, Where::OverPause, true, P, kPadB, "pause", OverlayIs<OptionsGameState>()},
        // Without a pad the input layer answers Escape under a level's overlay: one step back.
        {"cheats", Cheats, Where::OverPause, false, K, kKeyEscape, "pause", OverlayIs<OptionsGameState>()},

        {"victory", Victory, Where::OverLevel, false, K, kKeyEnter, "next level", Loads<TestLevelState>()},
        {"victory", Victory, Where::OverLevel, true, P, kPadA, "next level", Loads<TestLevelState>()},
        {"victory", Victory, Where::OverLevel, false, K, kKeyEscape, "menu", Shows<MenuGameState>(0)},
        {"victory", Victory, Where::OverLevel, true, P, kPadB, "menu", Shows<MenuGameState>(0)},
        {"last victory", LastVictory, Where::OverLevel, false, K, kKeyEscape, "credits", Loads<CreditsGameState>()},
        {"last victory", LastVictory, Where::OverLevel, true, P, kPadB, "credits", Loads<CreditsGameState>()},
        {"last victory", LastVictory, Where::OverLevel, false, K, kKeyEnter, "nothing yet",
         OverlayIs<VictoryGameState>()},
        // The game-over keys wait for the animation: the finished level is not resumed either.
        {"game over", GameOver, Where::OverLevel, false, K, kKeyEscape, "nothing yet", OverlayIs<GameOverGameState>()},
        {"game over", GameOver, Where::OverLevel, false, K, kKeyEnter, "nothing yet", OverlayIs<GameOverGameState>()},
    };
    return flows;
}

// Names the row in a failure, in the form "pause pad <code> (pad connected) -> resume". The code
// is printed as a decimal number, for pad masks too.
std::string Describe(const Flow& flow)
{
    // Starting from a std::string makes the + signs join text; two plain character pointers cannot
    // be added.
    return std::string(flow.screen) + (flow.device == Device::Key ? " key " : " pad ") + std::to_string(flow.code) +
           (flow.padConnected ? " (pad connected)" : "") + " -> " + flow.expected;
}
}  // namespace

TEST_F(ScreenTest, EachInputMakesItsRequestOnEachScreen)
{
    ScreenRig& rig = ScreenRig::Get();
    for (const Flow& flow : Flows())
    {
        // The trace lasts to the end of this turn of the loop, so a failure inside StartWhere
        // carries the row's name as well.
        SCOPED_TRACE(Describe(flow));
        StartWhere(rig, flow);
        if (flow.device == Device::Key)
            rig.TapKey(flow.code);
        else
            rig.TapPad(static_cast<unsigned>(flow.code));
        // EXPECT and not ASSERT: a failing row is reported and the rest of the table still runs.
        EXPECT_TRUE(flow.check(rig));
    }
}

// The keys of the finished overlays act once their animation has run.
TEST_F(ScreenTest, FinishedLevelKeysActAfterTheAnimation)
{
    ScreenRig& rig = ScreenRig::Get();

    rig.StartOverlayOverLevel(GameOver());
    // The pictures take 0.5 + 3 * 0.2 = 1.1 s, so 1.2 s leaves a small margin.
    rig.Frame(75);  // 1.2 s: 0.5 s for the first picture and 0.2 s for each of three more
    // Stops the test if the animation is still running, since Enter would then do nothing and the
    // retry check would fail for the wrong reason.
    ASSERT_TRUE(dynamic_cast<GameOverGameState*>(rig.Overlay())->IsAnimationDone());
    rig.TapKey(kKeyEnter);
    EXPECT_TRUE(LoadingInto<TestLevelState>(rig.Current())) << "retry";
    EXPECT_EQ(rig.Overlay(), nullptr);

    // A defeat in the middle of an ability that had stopped the keyboard: the overlay's keys work.
    rig.Start(new MenuGameState());
    ::PushGameState(new TestLevelState());
    rig.Frame();
    // Comes after the frame that makes the level current and before the overlay is asked for, so
    // the overlay opens with the keyboard already suspended.
    rig.GetEngine().SetInputSuspended(true);
    ::SetOverlayState(GameOver());
    // One frame more than above: SetOverlayState has only made the request, and the overlay still
    // has to be taken up before its animation can run.
    rig.Frame(76);
    rig.TapKey(kKeyEnter);
    EXPECT_TRUE(LoadingInto<TestLevelState>(rig.Current())) << "retry with the keyboard taken by the level";

    // A fresh overlay, because the retry above has already left the last one; Escape needs a
    // finished animation of its own.
    rig.StartOverlayOverLevel(GameOver());
    rig.Frame(75);
    rig.TapKey(kKeyEscape);
    EXPECT_TRUE(Is<MenuGameState>(rig.Current())) << "quit to the main menu";
    EXPECT_EQ(rig.Overlay(), nullptr);

    // After the last level's animation Enter leaves for the main menu, and the overlay goes with
    // the level: nothing is left over a menu that no longer updates.
    rig.StartOverlayOverLevel(LastVictory());
    rig.Frame(110);  // 1 s, then 0.2 s for each of four pictures
    rig.TapKey(kKeyEnter);
    // LastVictory has no next level, so the Enter that would load one after an ordinary victory
    // leads to the menu. Escape on the same screen goes to the credits instead.
    EXPECT_TRUE(Is<MenuGameState>(rig.Current()));
    EXPECT_EQ(rig.Overlay(), nullptr);
}

// The intro can be skipped from 2 s on.
TEST_F(ScreenTest, IntroSkipsToTheMenuOnlyAfterTwoSeconds)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new IntroGameState());
    rig.TapKey(kKeyEnter);
    // The tap further down switches to the menu with no extra frame, so the intro still standing
    // here means the key was refused, not that the change is late.
    EXPECT_TRUE(Is<IntroGameState>(rig.Current()));
    rig.Frame(150);  // past 2.5 s
    rig.TapKey(kKeyEnter);
    EXPECT_TRUE(Is<MenuGameState>(rig.Current()));
}

// The video screen's window is opaque over the menu and half see-through over a level; the pad's B
// picture is shown only over the menu. Its "Back" button takes it back where it came from.
TEST_F(ScreenTest, VideoOptionsWindowAndPadPictureFollowWhereItIsOpened)
{
    ScreenRig& rig = ScreenRig::Get();
    // What one opening of the video screen should look like: the place and the pad are set up, the
    // alpha and the picture are expected.
    struct Case
    {
        Where where;
        bool pad;
        float alpha;
        bool padPicture;
    };
    // The first two rows differ only in the pad, so the picture needs one. The first and third
    // both have a pad, so the place decides too.
    const Case cases[] = {
        {Where::OverMenu, true, 1.0f, true},
        {Where::OverMenu, false, 1.0f, false},
        {Where::OverPause, true, 0.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.where == Where::OverMenu ? "over the menu" : "over the pause overlay") +
                     (c.pad ? ", pad connected" : ""));
        const bool fromMenu = c.where == Where::OverMenu;
        // A Flow made up for StartWhere alone, which reads the maker, the place and the pad. The
        // key code 0 is not tapped and the null check is not called.
        StartWhere(rig, {"video", fromMenu ? MenuVideo : LevelVideo, c.where, c.pad, Device::Key, 0, "", nullptr});
        // The same class sits in different places: over the menu it is the current state, over a
        // level it is the overlay.
        auto* video = dynamic_cast<VideoOptionsState*>(fromMenu ? rig.Current() : rig.Overlay());
        ASSERT_NE(video, nullptr);
        ASSERT_NE(video->GetWindow(), nullptr);
        EXPECT_EQ(video->GetWindow()->GetTitle(), "VideoOptionsWindow");
        EXPECT_EQ(video->GetWindow()->GetFlags(), UI_Window::kScreenFlags);
        EXPECT_FLOAT_EQ(video->GetWindow()->GetBackgroundAlpha(), c.alpha);
        // The keys at the end of the loop rely on this: with a second button, one Down might no
        // longer focus "Back".
        EXPECT_EQ(video->GetWindow()->GetComponentCount(), 1u);
        // Compares presence with the expected flag, so a picture that shows where it should not
        // fails just like one that is absent.
        EXPECT_EQ(video->GetPadPictures().Find("B_Button") != nullptr, c.padPicture);

        // Leaving by the keyboard: its "Back" button is the only one, so Down focuses it and
        // Enter presses it.
        rig.TapKey(kKeyDown);
        rig.TapKey(kKeyEnter);
        // The checkers of the table are built and called on the spot. The 0 also shows that the
        // video screen was popped, not covered by another menu.
        if (fromMenu)
            EXPECT_TRUE(Shows<MenuGameState>(0)(rig));
        else
            EXPECT_TRUE(OverlayIs<OptionsGameState>()(rig));
    }
}
