// The whole game as a player meets it: the real `orbrisk` in its run folder with a private
// user-data folder, driven only by key presses through the X test extension.
//
// Intro -> main menu -> level select -> W1_L1 won -> W1_L2 won -> W1_L3 won -> credits -> main
// menu -> high scores (three new scores in the file) -> quit with exit code 0. The level inputs
// are recorded runs of ordinary play under Tests/Game/Runs (run, jump, dash, pound into each
// victory box), played with the game's frame loop held at the driver's gate so every key is read
// at its own frame. The window title names the frame and the current state ("Orbrisk frame 12
// W1_L1GameState+VictoryGameState"), which tells where the game is; every checkpoint also checks
// the screen read back. A failure saves the screen it stopped at and prints the game's log.
//
// The levels are won by the recorded runs of ordinary play: about 11,000 frames of software
// rendering, drawn on a 640x360 screen of the test's own X server (the game opens full screen at
// its screen's size, and a small screen draws about twice as fast). ORBRISK_PLAYTHROUGH_SHORT=1
// wins them the short way instead (a run, then the developer key F8), for a quick look at the
// flow; the sanitizer builds always take the short way: a sanitized game draws a frame several
// times slower.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "Game/GameRun.h"

namespace
{
// The default high-score list tops out here; the levels' scores lie above it.
constexpr unsigned kDefaultTopScore = 45000;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

bool FullRuns()
{
    const char* shortWay = std::getenv("ORBRISK_PLAYTHROUGH_SHORT");
    return !kSanitized && !(shortWay != nullptr && std::string(shortWay) == "1");
}

// The playthrough's screen: small, so that its 11,000 frames draw fast.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 360;

TEST(Playthrough, FromTheIntroThroughTheThreeLevelsAndTheCreditsToTheHighScoresAndOut)
{
    GameRun game("playthrough", kScreenWidth, kScreenHeight);
    ASSERT_TRUE(game.Driver().Ready()) << "no X display";
    ASSERT_TRUE(game.Start()) << game.LogTail();
    ASSERT_TRUE(game.IntoFirstLevel()) << game.Failure();
    const std::multiset<unsigned> before = game.Scores();

    const char* const levels[] = {"W1_L1", "W1_L2", "W1_L3"};
    for (int i = 0; i < 3; ++i)
    {
        const std::string level = std::string(levels[i]) + "GameState";
        ASSERT_TRUE(game.WaitFor(level, LevelHudShows)) << game.Failure();
        const std::string script = std::string(levels[i]) + (FullRuns() ? "_Win.keys" : "_Short.keys");
        ASSERT_TRUE(game.Play(script)) << game.Failure();
        ASSERT_TRUE(game.WaitFor(level + "+VictoryGameState", VictoryShows)) << game.Failure();
        // A run may end with a key still down; the next level begins with none.
        game.Driver().ReleaseHeldKeys();
        // Enter goes on to the next level; after the last one Escape leads to the credits.
        if (i < 2)
            ASSERT_TRUE(game.TapUntil("Return", std::string(levels[i + 1]) + "GameState")) << game.Failure();
        else
            ASSERT_TRUE(game.TapUntil("Escape", "CreditsGameState")) << game.Failure();
    }

    ASSERT_TRUE(game.WaitFor("CreditsGameState")) << game.Failure();
    ASSERT_TRUE(game.TapUntil("Return", "MenuGameState")) << game.Failure();
    ASSERT_TRUE(game.WaitFor("MenuGameState")) << game.Failure();

    // Down, Down moves the highlight over PLAY to HIGH SCORES.
    // A few frames between the taps, so that the menu sees two presses rather than one held key.
    game.Driver().Tap("Down");
    game.Driver().WaitFrames(5);
    game.Driver().Tap("Down");
    game.Driver().WaitFrames(5);
    ASSERT_TRUE(game.TapUntil("Return", "GlobalScores", 3)) << game.Failure();
    ASSERT_TRUE(game.WaitFor("GlobalScores")) << game.Failure();
    std::multiset<unsigned> added;
    for (unsigned score : game.Scores())
        if (score > kDefaultTopScore && before.count(score) == 0)
            added.insert(score);
    EXPECT_EQ(added.size(), 3u) << "the high-score file should hold the three levels' scores";

    // Back to the menu; Up (the highlight to QUIT), Enter, Enter (yes) quits.
    ASSERT_TRUE(game.TapUntil("Escape", "MenuGameState", 3)) << game.Failure();
    game.Driver().WaitFrames(10);
    game.Driver().Tap("Up");
    game.Driver().Tap("Return");
    game.Driver().WaitFrames(10);
    game.Driver().Tap("Return");
    const int exitCode = game.Driver().WaitForExit(120.0);
    if (exitCode != 0)
        game.Failed("quitting");
    EXPECT_EQ(exitCode, 0) << game.Failure();
}
}  // namespace
