// One run of the real game for a whole-game test: the program started in its run folder with a
// private user-data folder, checkpoints that wait for a state named in the window title and a
// screen read back, key scripts played from Tests/Game/Runs, and on failure the screen saved and
// the log kept for the message.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "Engine/ScopedTempFolder.h"
#include "Game/GameDriver.h"
#include "Game/PrivateXServer.h"

// "W1_L1GameState+VictoryGameState" from "Orbrisk frame 12 W1_L1GameState+VictoryGameState".
std::string StateOfTitle(const std::string& title);
// A drawn picture rather than a cleared screen: not mostly one flat black.
bool ScreenDrawn(const ScreenCapture& screen);
// A level in play: the HUD's time gauge glows across the top of the screen.
bool LevelHudShows(const ScreenCapture& screen);
// The victory overlay over a level: its two navy buttons in the middle under the yellow score.
bool VictoryShows(const ScreenCapture& screen);

// Whether a key pressed now would reach a level in play or one being loaded ("W1_L2GameState",
// "LoadingScreenGameState"; not a level under an overlay): there it would be the level's first
// input and lift its freeze.
bool KeyWouldReachALevel(const std::string& state);

class GameRun
{
public:
    // Wall-clock limit of one checkpoint: software rendering under a sanitizer is slow.
    static constexpr double kCheckpointSeconds = 240.0;

    // The screen of a run's own X server unless the run names another: the size the game is
    // made for.
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 720;

    // The game runs on an X server of its own (PrivateXServer), so that no other window of the
    // suite takes its key presses or its focus, with a screen of `width` x `height` pixels (the
    // game opens full screen at that size): a whole level draws its frames about twice as fast on
    // a 640x360 screen. Should the server not start, the run uses the display of DISPLAY and says so.
    explicit GameRun(const std::string& name);
    GameRun(const std::string& name, int width, int height);

    bool Start();
    std::string State();
    // Waits until the title names `state` and the screen passes `screen`; on failure records what
    // the game showed.
    bool WaitFor(const std::string& state, const std::function<bool(const ScreenCapture&)>& screen = ScreenDrawn,
                 double seconds = kCheckpointSeconds);
    // Taps `key` every half second of game time until the title names `state`; never while a
    // level plays or loads (see KeyWouldReachALevel), where it only waits.
    bool TapUntil(const std::string& key, const std::string& state, int tries = 20);
    // Plays Tests/Game/Runs/<script>; `latestKey` as PlayKeyScript gives it.
    bool Play(const std::string& script, long* latestKey = nullptr);
    // From the intro through the main menu and the level select into the first level in play.
    bool IntoFirstLevel();

    // The scores the game keeps in its user folder, as the high-score file holds them.
    std::multiset<unsigned> Scores() const;

    GameDriver& Driver() { return m_driver; }
    const std::string& Failure() const { return m_failure; }
    // Saves the screen and keeps the log's end for the failure message.
    void Failed(const std::string& what);
    std::string LogTail() const;

private:
    std::string m_name;
    ScopedTempFolder m_user;
    // Declared before the driver: the game ends before its server does.
    std::unique_ptr<PrivateXServer> m_server;
    GameDriver m_driver;
    std::string m_failure;
};
