// The whole game as a player meets it: the real `orbrisk` in its run folder with a private
// user-data folder, driven only by key presses through the X test extension.
//
// Intro -> main menu -> level select -> W1_L1 won -> W1_L2 won -> W1_L3 won -> credits -> main
// menu -> high scores (three new scores in the file) -> quit with exit code 0. The level inputs
// are key scripts under Tests/Game/Runs. The window title names the frame and the current state
// ("Orbrisk frame 12 W1_L1GameState+VictoryGameState"), which times the scripts and tells where
// the game is; every checkpoint also checks the screen read back. A failure saves the screen it
// stopped at next to the user folder and prints the game's log.
//
// The levels are won the short way (a run, then the developer key F8) unless
// ORBRISK_PLAYTHROUGH_FULL=1 asks for the recorded runs into their victory boxes (W1_Ln_Win.keys:
// W1_L2's is played by running, jumping, dashing and pounding; W1_L1's and W1_L3's are still
// developer fly-mode flights); the sanitizer builds always take the short way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "Engine/ScopedTempFolder.h"
#include "Game/GameDriver.h"

namespace
{
const std::string kProgram = std::string(ORBRISK_RUN_DIR) + "/../orbrisk";
const std::string kRuns = std::string(ORBRISK_TEST_DATA_DIR) + "/Game/Runs/";
// The default high-score list tops out here; the levels' scores lie above it.
constexpr unsigned kDefaultTopScore = 45000;
// Wall-clock limit of one checkpoint: software rendering under a sanitizer is slow.
constexpr double kCheckpointSeconds = 240.0;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

bool FullRuns()
{
    const char* full = std::getenv("ORBRISK_PLAYTHROUGH_FULL");
    return !kSanitized && full != nullptr && std::string(full) == "1";
}

// "W1_L1GameState+VictoryGameState" from "Orbrisk frame 12 W1_L1GameState+VictoryGameState".
std::string StateOf(const std::string& title)
{
    const std::size_t frame = title.find("frame ");
    if (frame == std::string::npos)
        return "";
    const std::size_t space = title.find(' ', frame + 6);
    return space == std::string::npos ? "" : title.substr(space + 1);
}

// A drawn picture rather than a cleared screen: not mostly one flat black.
bool Drawn(const ScreenCapture& screen) { return screen.width > 0 && screen.ShareNear(0x000000, 10) < 0.6; }

// A level in play: the HUD's time gauge glows across the top of the screen.
bool LevelHudShows(const ScreenCapture& screen)
{
    return Drawn(screen) && screen.MeanBrightness(screen.width / 4, screen.height / 60, screen.width / 2, screen.height / 60 + 2) > 90.0;
}

class Game
{
public:
    explicit Game(const std::string& name) : m_name(name) {}

    bool Start()
    {
        if (!m_driver.Ready() || !m_driver.Start(kProgram, ORBRISK_RUN_DIR, m_user.Path()))
            return false;
        return m_driver.WaitForWindow(120.0);
    }

    std::string State() { return StateOf(m_driver.Title()); }

    // Waits until the title names `state` and the screen passes `screen`; on failure records
    // what the game showed.
    bool WaitFor(const std::string& state, const std::function<bool(const ScreenCapture&)>& screen = Drawn)
    {
        const bool reached = m_driver.WaitForScreen(
            [&](const ScreenCapture& capture) { return State() == state && screen(capture); }, kCheckpointSeconds);
        if (!reached)
            Failed("waiting for " + state);
        return reached;
    }

    // Taps `key` every half second of game time until the title names `state` (keys of finished
    // levels and splash screens act only after their animations).
    bool TapUntil(const std::string& key, const std::string& state, int tries = 20)
    {
        for (int i = 0; i < tries && m_driver.Running(); ++i)
        {
            if (State() == state)
                return true;
            m_driver.Tap(key);
            for (int wait = 0; wait < 30 && State() != state; wait += 3)
                m_driver.WaitFrames(3, 30.0);
        }
        if (State() == state)
            return true;
        Failed("pressing " + key + " for " + state);
        return false;
    }

    bool Play(const std::string& script)
    {
        std::string error;
        if (PlayKeyScript(m_driver, kRuns + script, &error))
            return true;
        Failed(error);
        return false;
    }

    // The scores the game keeps in its user folder, as the high-score file holds them.
    std::multiset<unsigned> Scores() const
    {
        std::multiset<unsigned> scores;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_user.Path()))
        {
            if (entry.path().filename() != "GlobalScores.xml")
                continue;
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            const std::string xml = text.str();
            for (std::size_t at = xml.find('>'); at != std::string::npos; at = xml.find('>', at + 1))
            {
                const std::size_t end = xml.find('<', at);
                const std::string value = xml.substr(at + 1, end == std::string::npos ? 0 : end - at - 1);
                if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos)
                    scores.insert(static_cast<unsigned>(std::stoul(value)));
            }
        }
        return scores;
    }

    GameDriver& Driver() { return m_driver; }
    const std::string& Failure() const { return m_failure; }

    // Saves the screen and keeps the log for the failure message.
    void Failed(const std::string& what)
    {
        const std::string picture = m_user.Path() + "-" + m_name + "-failed.png";
        m_driver.Capture().SavePng(picture);
        m_failure = what + " (title '" + m_driver.Title() + "'; screen saved as " + picture + ")\nthe game's log:\n" + LogTail();
    }

    std::string LogTail() const
    {
        // The log's end: the player's state lines can make it long.
        const std::string log = m_driver.Log();
        return log.size() > 6000 ? log.substr(log.size() - 6000) : log;
    }

private:
    std::string m_name;
    ScopedTempFolder m_user;
    GameDriver m_driver;
    std::string m_failure;
};

// From the main menu through the level select into the first level.
bool IntoFirstLevel(Game& game)
{
    return game.WaitFor("IntroGameState") && game.TapUntil("Return", "MenuGameState") &&
           game.TapUntil("Return", "LevelSelectGameState") && game.TapUntil("1", "W1_L1GameState") &&
           game.WaitFor("W1_L1GameState", LevelHudShows);
}

TEST(Playthrough, FromTheIntroThroughTheThreeLevelsAndTheCreditsToTheHighScoresAndOut)
{
    Game game("playthrough");
    ASSERT_TRUE(game.Driver().Ready()) << "no X display";
    ASSERT_TRUE(game.Start()) << game.LogTail();
    ASSERT_TRUE(IntoFirstLevel(game)) << game.Failure();
    const std::multiset<unsigned> before = game.Scores();

    const char* const levels[] = {"W1_L1", "W1_L2", "W1_L3"};
    for (int i = 0; i < 3; ++i)
    {
        const std::string level = std::string(levels[i]) + "GameState";
        ASSERT_TRUE(game.WaitFor(level, LevelHudShows)) << game.Failure();
        const std::string script = std::string(levels[i]) + (FullRuns() ? "_Win.keys" : "_Short.keys");
        ASSERT_TRUE(game.Play(script)) << game.Failure();
        ASSERT_TRUE(game.WaitFor(level + "+VictoryGameState")) << game.Failure();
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
    game.Driver().Tap("Down");
    game.Driver().Tap("Down");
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
