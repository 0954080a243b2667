// The first level played in the real `orbrisk` the way a player plays it: key scripts from
// Tests/Game/Runs pressed through the X test extension, timed by the frame number in the window
// title. The pit run walks into the first pit and loses the level; the win (W1_L1_Win.keys,
// written from W1_L1_Win.plan) runs, jumps and dashes through the whole level into the victory box.
//
// The game runs with a fixed frame time and unpaced, so a run takes as long as software rendering
// needs for its frames. The same scripts are replayed in-process (tests_gamestates_gl,
// LevelKeyScripts), the pit also with late keys; here they meet the real program.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <set>
#include <string>

#include "Game/GameRun.h"

namespace
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
// The default high-score list tops out here; a level's score lies above it.
constexpr unsigned kDefaultTopScore = 45000;

// The game-over overlay's picture: the cracked red orb in the middle of a dark night-blue screen,
// in place of the level's bright sky (the HUD stays drawn over it).
bool GameOverShows(const ScreenCapture& screen)
{
    if (!ScreenDrawn(screen) || screen.MeanBrightness(screen.width / 20, screen.height / 5, screen.width / 4, screen.height * 2 / 5) > 70.0)
        return false;
    int red = 0, all = 0;
    for (int y = screen.height * 28 / 100; y < screen.height * 45 / 100; y += 2)
        for (int x = screen.width * 44 / 100; x < screen.width * 56 / 100; x += 2, ++all)
        {
            const std::uint32_t c = screen.At(x, y);
            if (((c >> 16) & 255) > 150 && ((c >> 8) & 255) < 130 && (c & 255) < 140)
                ++red;
        }
    return red > all * 35 / 100;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

// Ordinary play wins the first level: through the victory box to the victory overlay, whose
// score is recorded in the high-score file. The script's jumps are timed to the frame; the driver
// holds the game's frames to it, so every key is read at its own frame, and the real game plays
// the run exactly as its in-process replay does. The sanitizer builds skip it: a sanitized game
// draws a frame several times slower, and a whole level of play (about 3900 frames) would take too
// long; the playthrough test's short way covers the victory there.
TEST(LevelRun, ARunAndJumpThroughTheFirstLevelWinsIt)
{
    if (kSanitized)
        GTEST_SKIP() << "too slow under a sanitizer; the playthrough's short way covers the victory there";
    // A small screen of its own: the run's 3988 frames draw about twice as fast as on 1280x720.
    GameRun game("w1-l1-win", 640, 360);
    ASSERT_TRUE(game.Driver().Ready()) << "no X display";
    ASSERT_TRUE(game.Start()) << game.LogTail();
    ASSERT_TRUE(game.IntoFirstLevel()) << game.Failure();
    const std::multiset<unsigned> before = game.Scores();

    const auto start = std::chrono::steady_clock::now();
    const long startFrame = game.Driver().Frame();
    long latestKey = 0;
    ASSERT_TRUE(game.Play("W1_L1_Win.keys", &latestKey)) << game.Failure();
    EXPECT_TRUE(game.WaitFor("W1_L1GameState+VictoryGameState", VictoryShows, 60.0)) << game.Failure();
    std::cout << "the win took " << game.Driver().Frame() - startFrame << " frames in " << SecondsSince(start)
              << " s; the latest key was sent " << latestKey << " frames after its frame" << std::endl;

    std::multiset<unsigned> added;
    for (unsigned score : game.Scores())
        if (score > kDefaultTopScore && before.count(score) == 0)
            added.insert(score);
    EXPECT_EQ(added.size(), 1u) << "the high-score file should hold the level's score";
    game.Driver().Kill();
}

// Walking into the first pit loses the first level: the fall into the abyss brings up the
// game-over overlay over the level.
TEST(LevelRun, AWalkIntoTheFirstPitLosesTheFirstLevel)
{
    GameRun game("w1-l1-pit");
    ASSERT_TRUE(game.Driver().Ready()) << "no X display";
    ASSERT_TRUE(game.Start()) << game.LogTail();
    ASSERT_TRUE(game.IntoFirstLevel()) << game.Failure();
    ASSERT_TRUE(game.Play("W1_L1_Pit.keys")) << game.Failure();
    EXPECT_TRUE(game.WaitFor("W1_L1GameState+GameOverGameState", GameOverShows, 120.0)) << game.Failure();
    game.Driver().Kill();
}
