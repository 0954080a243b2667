/*
 * Runs the real game on a private X server and steers it through checkpoints: the window title
 * says which state the game is in, and a captured screen confirms that the state is really drawn.
 * Start has to succeed before the waiting, tapping and script calls, and a script is played once
 * its level is in play. The waiting steps return false when they do not get there, after storing a
 * message with a saved screen and the end of the log, so a caller can stop at the first failure
 * and print it.
 */
#include "Game/GameRun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Game/KeyScript.h"

namespace
{
const std::string kProgram = std::string(ORBRISK_RUN_DIR) + "/../orbrisk";
// Ends in a slash because Play appends the bare script name.
const std::string kRuns = std::string(ORBRISK_TEST_DATA_DIR) + "/Game/Runs/";
// The failure message keeps this much of the log's end: the player's state lines can make it long.
constexpr std::size_t kLogTail = 6000;
}  // namespace

std::string StateOfTitle(const std::string& title)
{
    // In "Orbrisk frame 12 W1_L1GameState" the match is at 8, the number starts at 14 and the
    // space after it is at 16, so the state is the text from 17 on. A title with no frame number,
    // or with nothing after it, gives "".
    const std::size_t frame = title.find("frame ");
    if (frame == std::string::npos)
        return "";
    const std::size_t space = title.find(' ', frame + 6);
    return space == std::string::npos ? "" : title.substr(space + 1);
}

// The width is tested first, so an empty capture counts as not drawn.
bool ScreenDrawn(const ScreenCapture& screen) { return screen.width > 0 && screen.ShareNear(0x000000, 10) < 0.6; }

bool LevelHudShows(const ScreenCapture& screen)
{
    // The band scales with the screen: on 1280x720 it is x 320 to 960 and y 12 to 26, on 640x360 x
    // 160 to 480 and y 6 to 14.
    return ScreenDrawn(screen) &&
           screen.MeanBrightness(screen.width / 4, screen.height / 60, screen.width / 2, screen.height / 60 + 2) > 90.0;
}

// The victory overlay over the level: the "Next Level" and "Back to Main Menu" buttons, navy
// (13, 13, 128) panels in the middle of the screen (about 60 % of that box, the rest their white
// labels), under the yellow "Score: N" (about 35 % of its band). The overlay is laid out in pixels
// from the middle of the screen, whatever its size, and so are the boxes looked at.
bool VictoryShows(const ScreenCapture& screen)
{
    // Looks at every second pixel in both directions, with the box clipped to the screen; an empty
    // capture leaves nothing to count and gives 0.
    auto share = [&](int left, int top, int width, int height, auto test) {
        int hits = 0, all = 0;
        for (int y = std::max(0, top); y < std::min(screen.height, top + height); y += 2)
            for (int x = std::max(0, left); x < std::min(screen.width, left + width); x += 2, ++all)
            {
                const std::uint32_t c = screen.At(x, y);
                hits += test(int(c >> 16) & 255, int(c >> 8) & 255, int(c) & 255) ? 1 : 0;
            }
        return all > 0 ? double(hits) / all : 0.0;
    };
    const int cx = screen.width / 2, cy = screen.height / 2;
    const double navy = share(cx - 100, cy - 50, 200, 100, [](int r, int g, int b) { return b > 100 && r < 50 && g < 50; });
    const double yellow = share(cx - 90, cy - 72, 294, 43, [](int r, int g, int b) { return r > 200 && g > 170 && b < 90; });
    return navy > 0.4 && yellow > 0.15;
}

namespace
{
// Returns the object even when the server did not start, since the constructor asks it for its
// display name either way.
std::unique_ptr<PrivateXServer> StartServer(int width, int height)
{
    auto server = std::make_unique<PrivateXServer>(width, height);
    if (!server->Ready())
        std::cerr << "no X server of its own (" << server->Error() << "): the run uses DISPLAY" << std::endl;
    return server;
}
}  // namespace

GameRun::GameRun(const std::string& name) : GameRun(name, kScreenWidth, kScreenHeight) {}

GameRun::GameRun(const std::string& name, int width, int height)
    : m_name(name), m_server(StartServer(width, height)),
      m_driver(m_server->Display())
{
}

bool GameRun::Start()
{
    if (!m_driver.Ready() || !m_driver.Start(kProgram, ORBRISK_RUN_DIR, m_user.Path()))
        return false;
    return m_driver.WaitForWindow(120.0);
}

std::string GameRun::State() { return StateOfTitle(m_driver.Title()); }

bool GameRun::WaitFor(const std::string& state, const std::function<bool(const ScreenCapture&)>& screen, double seconds)
{
    // The title must equal the state exactly, so "W1_L1GameState" does not match while an overlay
    // is appended to it.
    const bool reached = m_driver.WaitForScreen(
        [&](const ScreenCapture& capture) { return State() == state && screen(capture); }, seconds);
    if (!reached)
        Failed("waiting for " + state);
    return reached;
}

bool KeyWouldReachALevel(const std::string& state)
{
    const bool levelInPlay = state.rfind("W", 0) == 0 && state.find("GameState") != std::string::npos &&
                             state.find('+') == std::string::npos;
    return levelInPlay || state == "LoadingScreenGameState";
}

bool GameRun::TapUntil(const std::string& key, const std::string& state, int tries)
{
    for (int i = 0; i < tries && m_driver.Running(); ++i)
    {
        if (State() == state)
            return true;
        // A key that reached a level in play (or one being loaded) would be its first input and
        // start its clock before the recorded run does: only wait there.
        if (!KeyWouldReachALevel(State()))
            m_driver.Tap(key);
        // Polls every 3 frames for up to 30, which with the tap's own 3 makes about half a second
        // at 60 frames a second. Stopping as soon as the state appears keeps another key from
        // being sent into it.
        for (int wait = 0; wait < 30 && State() != state; wait += 3)
            m_driver.WaitFrames(3, 30.0);
    }
    // The last try's wait may have reached the state after the loop's own check.
    if (State() == state)
        return true;
    Failed("pressing " + key + " for " + state);
    return false;
}

bool GameRun::Play(const std::string& script, long* latestKey)
{
    std::string error;
    // Script frames count from the end of this lead-in, so the level must already be in play here.
    if (!m_driver.WaitFrames(kKeyScriptLeadInFrames))
    {
        Failed("the level stopped drawing before its run began");
        return false;
    }
    if (PlayKeyScript(m_driver, kRuns + script, &error, latestKey))
        return true;
    Failed(error);
    return false;
}

bool GameRun::IntoFirstLevel()
{
    // The chain stops at the first failing step, whose message is kept. The last wait is needed
    // because the title can name the level before its HUD is drawn.
    return WaitFor("IntroGameState") && TapUntil("Return", "MenuGameState") && TapUntil("Return", "LevelSelectGameState") &&
           TapUntil("1", "W1_L1GameState") && WaitFor("W1_L1GameState", LevelHudShows);
}

std::multiset<unsigned> GameRun::Scores() const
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
        // Takes the text between each '>' and the next '<' and keeps it only if it is all digits:
        // "<a>45000</a>" yields 45000. Text with no '<' after it is cut to nothing and skipped.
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

void GameRun::Failed(const std::string& what)
{
    // The picture goes beside the user folder, not inside it.
    const std::string picture = m_user.Path() + "-" + m_name + "-failed.png";
    m_driver.Capture().SavePng(picture);
    m_failure = what + " (title '" + m_driver.Title() + "'; screen saved as " + picture + ")\nthe game's log:\n" + LogTail();
}

std::string GameRun::LogTail() const
{
    const std::string log = m_driver.Log();
    return log.size() > kLogTail ? log.substr(log.size() - kLogTail) : log;
}
