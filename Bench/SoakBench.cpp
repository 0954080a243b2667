// The soak: runs the real game under the X server of DISPLAY for a given time with random but
// reproducible key presses, and watches one game process's resident memory grow (or not).
//
//     SoakBench [--minutes M] [--seed S] [--program PATH]      (run in the run folder)
//
// Every game process begins with a scripted tour, the same for every seed: from the intro, the
// main menu's screens (level select, high scores, credits, the options and their audio, controls
// and full-screen buttons), then W1_L1 with a time stop (rewind, unwind, resume), the pause
// menu's screens (controls, audio, cheats, full screen there and back), F11 there and back and
// the five window sizes of the random play; W1_L1 won (F8, the victory screen), W1_L2 lost (F9,
// the game over screen) and retried, then won, W1_L3 won and the credits; last, each of the three
// levels until it has filled its 1800-frame history (W1_L1 and W1_L2 gently; W1_L3 busily, in god
// mode, as the random play does at its most), then rewound far and resumed, W1_L3 played on until
// that ghost has gone. A step that does not reach its screen is written to the error output and the
// tour goes on.
//
// Then the random play: the keys follow what the window title says (the game runs with
// ORBRISK_FRAME_TITLE=1): menus are walked, levels played (running, jumping, dashing, time stops,
// rewinds, unwinds, resumes and cancels), the pause menu opened and its screens visited, the
// window resized and switched to full screen and back. The seed drives only this part. The two
// keys that could end the game — Enter or Y on the "return to the desktop?" question of the main
// menu or the pause menu — are never pressed there: that question is opened only by a known
// sequence of keys from a freshly built menu and closed with Escape (and N), so the one process
// lives for the whole run. Should it end anyway it is restarted (and toured again) and counted,
// and the memory figures are reported for the longest-lived process.
//
// Memory is sampled every 10 s (VmRSS), during the tour too. Warm-up is the tour's end: every
// screen's pictures have been loaded once and a level holds its whole history (the game's memory
// rises at first visits, then stays). The growth is from the first sample after the tour to the
// last sample of the same process; the peak after warm-up is printed beside it, with its rise over
// the warm-up figure (the target holds for both). A crash is an exit the soak did not ask for with a non-zero
// code or a signal, or a game that stops drawing frames; a sanitizer report is an
// AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer message in the game's log (an
// ASan build of the game, run through --program).
//
// Figures: MB = 10^6 bytes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Game/GameDriver.h"
#include "SoakRules.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Resident memory of a process in bytes, or 0 when it cannot be read.
double ResidentBytes(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key)
    {
        if (key == "VmRSS:")
        {
            double kib = 0.0;
            status >> kib;
            return kib * 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

// Resident memory of a process split by what holds it (smaps), or all zero when it cannot be read.
soak::MemoryBreakdown ReadBreakdown(int pid)
{
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    return smaps ? soak::ParseSmaps(smaps) : soak::MemoryBreakdown();
}

// The allocator's last figures as the game wrote them (ORBRISK_MALLOC_STATS).
soak::AllocatorFigures ReadAllocator(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return soak::ParseAllocatorLine(line);
}

// The number of sanitizer reports in a game log.
int SanitizerReports(const std::string& log)
{
    int reports = 0;
    for (const char* marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        for (std::size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1))
            ++reports;
    return reports;
}

double Mb(double bytes) { return bytes / 1e6; }

// Window sizes the soak drags the window to (the X screen is the largest).
const std::vector<std::pair<int, int>> kWindowSizes = {{640, 360}, {512, 288}, {560, 315}, {400, 225}, {480, 360}};

class Soak
{
public:
    Soak(GameDriver& driver, unsigned seed, std::function<double()> minutes, std::function<void()> onLook)
        : m_driver(driver), m_random(seed), Minutes(std::move(minutes)), m_onLook(std::move(onLook))
    {
    }

    // What the game shows now; a title without a frame (a window made anew by a full-screen
    // switch) makes the driver find the window again.
    soak::TitleInfo Look()
    {
        soak::TitleInfo info = soak::ParseTitle(m_driver.Title());
        if (info.frame < 0 && m_driver.Running() && m_driver.WaitForWindow(10.0))
            info = soak::ParseTitle(m_driver.Title());
        m_levelRun.Observe(info);
        for (const std::string* name : {&info.state, &info.overlay})
            if (!name->empty() && firstVisits.find(*name) == firstVisits.end())
                firstVisits[*name] = Minutes();
        if (!info.state.empty())
        {
            states.insert(info.state);
            if (soak::IsLevelState(info.state) && info.state != m_lastState)
                ++levelsStarted;
            m_lastState = info.state;
        }
        if (!info.overlay.empty())
            states.insert(info.overlay);
        if (info.frame >= 0)
            m_lastOverlay = info.overlay;
        if (info.frame >= 0)
            m_lastFrame = info.frame;
        if (m_onLook)
            m_onLook();  // the memory samples are taken between moves, the tour's too
        return info;
    }

    // The warm-up tour, the same for every seed: every screen once, the window sizes, full screen,
    // and a level that plays its whole history. A step that does not reach its screen is written
    // to the error output and the tour goes on; a game that ends ends the tour.
    void Tour()
    {
        TourNote("starts");
        // The intro gives way to the main menu.
        for (int i = 0; i < 300 && m_driver.Running(); ++i)
        {
            const soak::TitleInfo info = Look();
            if (info.state == "IntroGameState" || info.state == "MenuGameState")
                break;
            m_driver.WaitFrames(2, 10.0);
        }
        for (int i = 0; i < 30 && m_driver.Running() && !AtMainMenu(); ++i)
        {
            if (Look().state == "IntroGameState")
                Tap("Return", 2);
            m_driver.WaitFrames(5, 10.0);
        }
        Check("the main menu", AtMainMenu() || BackToMenu());

        // The main menu's screens, each from a fresh menu and left with Escape.
        Check("level select", MainMenuButton(1, "LevelSelectGameState") && BackToMenu());
        Check("high scores", MainMenuButton(2, "GlobalScores") && WaitAWhile(30) && BackToMenu());
        Check("credits", MainMenuButton(4, "CreditsGameState") && WaitAWhile(60) && BackToMenu());
        // The options' buttons, from the top: full screen, audio, controls.
        Check("options: audio", OptionsButton(2, "AudioOptionsState"));
        Check("options: controls", OptionsButton(3, "ControlOptionsState"));
        Check("options: full screen", OptionsButton(1, "") && OptionsButton(1, ""));
        fullScreenSwitches += 2;

        // W1_L1: a time stop, the pause menu's screens, F11 there and back, the window sizes.
        if (!Check("W1_L1 from level select", StartLevel("1", "W1_L1GameState")))
            return TourNote("ends early: no level");
        Play(60);
        Check("a time stop with rewind, unwind and resume", TimeStopTour());
        Check("pause: controls", PauseButton(2, "ControlOptionsState"));
        Check("pause: audio", PauseButton(4, "AudioOptionsState"));
        Check("pause: cheats", PauseButton(5, "CheatsGameState"));
        Check("pause: full screen", PauseButton(3, "") && PauseButton(3, ""));
        fullScreenSwitches += 2;
        for (int i = 0; i < 2; ++i)
        {
            Tap("F11", 2);
            m_driver.WaitFrames(10, 20.0);
            ++fullScreenSwitches;
        }
        Check("F11 there and back", InLevel("W1_L1GameState"));
        // The random play's five sizes, the first (the X screen's own) last.
        for (std::size_t i = 1; i <= kWindowSizes.size(); ++i)
        {
            const auto& size = kWindowSizes[i % kWindowSizes.size()];
            m_driver.ResizeWindow(size.first, size.second);
            ++resizes;
            m_driver.WaitFrames(10, 20.0);
            Look();
        }
        Check("the window sizes", InLevel("W1_L1GameState"));

        // Won with F8: the victory screen, then on to W1_L2.
        Check("W1_L1 won", Finish("F8", "VictoryGameState") && NextFromOverlay("VictoryGameState", "W1_L2GameState"));
        // W1_L2 lost with F9: the game over screen, retried; then won, on to W1_L3.
        Play(40);
        if (states.count("TimeEditorState") == 0)
            Check("a time stop in W1_L2", TimeStopTour());
        Check("W1_L2 lost and retried",
              Finish("F9", "GameOverGameState") && NextFromOverlay("GameOverGameState", "W1_L2GameState"));
        Play(40);
        Check("W1_L2 won", Finish("F8", "VictoryGameState") && NextFromOverlay("VictoryGameState", "W1_L3GameState"));
        // W1_L3 won: Escape on its victory screen leads to the credits (Enter, to the main menu),
        // and they lead back to the main menu.
        Play(40);
        Check("W1_L3 won, the credits",
              Finish("F8", "VictoryGameState") && NextFromOverlay("VictoryGameState", "CreditsGameState", "Escape") &&
                  WaitAWhile(60) && BackToMenu());

        // Last, each level again until it has played its whole history (and a little more, as the
        // rewinds of the random play shorten it again), one after the other through their victory
        // screens. The levels' snapshots differ in size (W1_L3 with its swarms holds the largest),
        // and a full history of the largest is the most the game holds at once: warm once each has
        // been filled.
        if (!Check("W1_L1 again", AtMainMenu() || BackToMenu() || LeaveLevel()) ||
            !Check("W1_L1 from level select", StartLevel("1", "W1_L1GameState")))
            return TourNote("ends early: no level for the history");
        Check("W1_L1 played its whole history", PlayHistory("W1_L1GameState"));
        Check("W1_L1 rewound far", LongRewind());
        if (!Check("W1_L1 won again", Finish("F8", "VictoryGameState") &&
                                          NextFromOverlay("VictoryGameState", "W1_L2GameState")))
            return TourNote("ends early: no W1_L2 for its history");
        Check("W1_L2 played its whole history", PlayHistory("W1_L2GameState"));
        Check("W1_L2 rewound far", LongRewind());
        if (!Check("W1_L2 won again", Finish("F8", "VictoryGameState") &&
                                          NextFromOverlay("VictoryGameState", "W1_L3GameState")))
            return TourNote("ends early: no W1_L3 for its history");
        // W1_L3 is played busily, as the random play does at its most (running, dashing both
        // ways, jumping and pounding among its enemies), so that its history holds what a hard
        // visit's does: every pound leaves shards that stay filed for the rest of the visit. God
        // mode (the developer chord) keeps the enemies from ending the visit; the moves keep the
        // player clear of the pits. It is switched off again for the random play.
        GodModeChord();
        Check("W1_L3 played its whole history busily", PlayHistory("W1_L3GameState", true));
        Check("W1_L3 rewound far", LongRewind());
        // The most the game holds at once comes after that: the ghost of the far rewind keeps
        // its whole span while the history fills again, and lets go of it only when it has gone
        // (1.2 frames a part, then 300 steps of standing). Played on until then: warm once it has.
        Check("W1_L3 played on busily until the ghost has gone",
              PlayUntil("W1_L3GameState", m_levelRun.Current() + soak::kGhostLifeFrames, true));
        GodModeChord();
        const std::vector<std::string> missing = soak::MissingTourScreens(states);
        std::string list;
        for (const std::string& screen : missing)
            list += " " + screen;
        TourNote("finished" + (missing.empty() ? std::string(", every screen seen") : ", screens missed:" + list));
        tourFinished = true;
        tourMinute = Minutes();
    }

    // One move of the player, chosen from what the screen shows.
    void Step()
    {
        const soak::TitleInfo info = Look();
        // Now and then, whatever the screen: the window is dragged to another size.
        if (Chance(1, 60))
        {
            const auto& size = kWindowSizes[Uniform(0, static_cast<int>(kWindowSizes.size()) - 1)];
            m_driver.ResizeWindow(size.first, size.second);
            ++resizes;
            m_driver.WaitFrames(3, 10.0);
            return;
        }
        if (info.state.empty())
        {
            m_driver.WaitFrames(5, 10.0);
            return;
        }
        if (soak::IsLevelState(info.state))
            LevelStep(info);
        else if (info.state == "MenuGameState")
            MainMenuStep();
        else if (info.state == "IntroGameState")
            Tap("Return", 2);
        else if (info.state == "LevelSelectGameState")
            LevelSelectStep();
        else if (info.state == "LoadingScreenGameState")
            m_driver.WaitFrames(5, 10.0);
        else
            OtherScreenStep();
    }

    // A fresh game: the level runs of the one before do not count for its warm-up.
    std::string LastState() const { return m_lastState; }
    std::string LastOverlay() const { return m_lastOverlay; }

    void NewProcess()
    {
        tourRan = false;
        tourFinished = false;
        m_levelRun = soak::LevelRunCounter();
        m_lastState.clear();
        m_lastFrame = -1;
    }

    long LongestLevelRun() const { return m_levelRun.Longest(); }
    bool tourRan = false;
    bool tourFinished = false;
    double tourMinute = -1.0;
    int tourStepsFailed = 0;
    long LastFrame() const { return m_lastFrame; }

    std::set<std::string> states;
    std::map<std::string, double> firstVisits;  // state -> minute of its first visit
    int levelsStarted = 0;
    int timeStops = 0;
    int rewinds = 0;
    int unwinds = 0;
    int resumes = 0;
    int cancels = 0;
    int pauses = 0;
    int resizes = 0;
    int fullScreenSwitches = 0;
    int quitQuestionsDeclined = 0;

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int times, int outOf) { return Uniform(0, outOf - 1) < times; }
    void Tap(const char* key, long frames) { m_driver.Tap(key, frames); }
    // Taps of one key, a few frames apart: a release and the next press that reach the game
    // between the same two frames of a fast menu are seen as one long press, and a focus step is lost.
    void Taps(const char* key, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_driver.WaitFrames(2, 10.0);
            Tap(key, 2);
        }
    }

    void TourNote(const std::string& text)
    {
        std::fprintf(stderr, "SoakBench: tour at minute %.1f: %s\n", Minutes(), text.c_str());
    }
    bool Check(const std::string& step, bool done)
    {
        if (!done)
        {
            TourNote(step + ": FAILED (title: " + m_driver.Title() + ")");
            ++tourStepsFailed;
        }
        return done;
    }
    static bool Shows(const soak::TitleInfo& info, const std::string& name)
    {
        return info.state == name || info.overlay == name;
    }
    bool AtMainMenu()
    {
        const soak::TitleInfo info = Look();
        return info.state == "MenuGameState" && info.overlay.empty();
    }
    bool InLevel(const std::string& level)
    {
        const soak::TitleInfo info = Look();
        return info.state == level && info.overlay.empty();
    }
    bool WaitAWhile(long frames) { return m_driver.WaitFrames(frames, 60.0) || m_driver.Running(); }
    // Looks every few frames until the screen shows `name` (as its state or its overlay).
    bool WaitForScreen(const std::string& name, double seconds)
    {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;)
        {
            if (Shows(Look(), name))
                return true;
            if (Clock::now() > until || !m_driver.Running())
                return false;
            m_driver.WaitFrames(2, 10.0);
        }
    }
    bool WaitForLevel(const std::string& level, double seconds)
    {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;)
        {
            if (InLevel(level))
                return true;
            if (Clock::now() > until || !m_driver.Running())
                return false;
            m_driver.WaitFrames(2, 10.0);
        }
    }
    // Escape until the main menu shows (never pressed on the main menu itself, where it would
    // open the quit question).
    bool BackToMenu()
    {
        for (int i = 0; i < 12 && m_driver.Running(); ++i)
        {
            const soak::TitleInfo info = Look();
            if (info.state == "MenuGameState" && info.overlay.empty())
                return true;
            if (soak::IsLevelState(info.state))
                return false;
            if (info.state == "LoadingScreenGameState")
            {
                m_driver.WaitFrames(5, 10.0);
                continue;
            }
            Tap("Escape", 2);
            m_driver.WaitFrames(5, 10.0);
        }
        return AtMainMenu();
    }
    // From a fresh main menu (see MainMenuStep), the k-th button pressed; true once `expect` shows.
    bool MainMenuButton(int k, const std::string& expect)
    {
        if (!AtMainMenu() && !BackToMenu())
            return false;
        Tap("Escape", 2);
        Tap("n", 2);
        if (!AtMainMenu())
            return false;
        Taps("Down", k);
        Tap("Return", 2);
        return WaitForScreen(expect, 30.0);
    }
    // From a freshly built menu, the k-th button pressed; the screen it opens (`expect`, empty for
    // a toggle that opens none) is looked at for a while.
    bool PressNthAndLook(int k, const std::string& expect)
    {
        Taps("Down", k);
        Tap("Return", 2);
        if (expect.empty())
        {
            m_driver.WaitFrames(10, 20.0);
            return true;
        }
        return WaitForScreen(expect, 30.0) && WaitAWhile(20);
    }
    // The main menu's options, the k-th button pressed; a screen it opens (`expect`, empty for
    // the full-screen toggle) is looked at and left, then the options, back to the main menu.
    bool OptionsButton(int k, const std::string& expect)
    {
        if (!MainMenuButton(3, "OptionsGameState"))
            return false;
        const bool shown = PressNthAndLook(k, expect);
        return BackToMenu() && shown;
    }
    bool StartLevel(const char* key, const std::string& level)
    {
        if (!MainMenuButton(1, "LevelSelectGameState"))
            return false;
        Tap(key, 2);
        return WaitForLevel(level, 240.0) && WaitAWhile(20);
    }
    // A little gentle play that keeps the player near where it is: right, left, a jump.
    void Play(long frames)
    {
        Tap("d", frames / 2);
        Tap("a", frames / 2);
        Tap("space", 4);
    }
    // Shift stops time (tried a few times: a death's own time stop may be on its way).
    bool StopTime()
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            Tap("Shift_L", 2);
            if (Look().overlay == "TimeEditorState")
                break;
            m_driver.WaitFrames(30, 20.0);
        }
        if (Look().overlay != "TimeEditorState")
            return false;
        ++timeStops;
        return true;
    }
    // Shift resumes; where the resume is refused (a death's time stop), E cancels.
    void ResumeTime()
    {
        Tap("Shift_L", 2);
        ++resumes;
        m_driver.WaitFrames(5, 10.0);
        if (Look().overlay == "TimeEditorState")
        {
            Tap("e", 2);
            ++cancels;
        }
    }
    bool TimeStopTour()
    {
        if (!StopTime())
            return false;
        Tap("a", 60);
        ++rewinds;
        Tap("d", 30);
        ++unwinds;
        ResumeTime();
        return Look().overlay.empty();
    }
    // With a full history: a time stop, a long rewind and a resume, so that the ghost replays a
    // long span while the history fills again (the most the time control holds at once).
    bool LongRewind()
    {
        if (!StopTime())
            return false;
        Tap("a", 300);
        ++rewinds;
        ResumeTime();
        // A refused resume is cancelled, which unwinds the span frame by frame.
        for (int i = 0; i < 60 && !Look().overlay.empty() && m_driver.Running(); ++i)
            m_driver.WaitFrames(15, 20.0);
        return Look().overlay.empty();
    }
    // Escape until the level plays again (a pause menu or one of its screens left).
    bool ResumeLevel()
    {
        for (int i = 0; i < 4; ++i)
        {
            const soak::TitleInfo now = Look();
            if (!soak::IsLevelState(now.state))
                return false;
            if (now.overlay.empty())
                return true;
            Tap("Escape", 2);
            m_driver.WaitFrames(3, 10.0);
        }
        return Look().overlay.empty();
    }
    // Back in the level, then Escape until the pause menu shows.
    bool OpenPauseMenu()
    {
        if (!ResumeLevel())
            return false;
        Tap("Escape", 2);
        if (!WaitForScreen("OptionsGameState", 20.0))
            return false;
        ++pauses;
        return true;
    }
    // The pause menu opened afresh (see PauseMenu), the k-th button pressed, the screen it
    // opens (`expect`, empty for the full-screen toggle) looked at, then back to the level.
    bool PauseButton(int k, const std::string& expect)
    {
        if (!OpenPauseMenu())
            return false;
        const bool shown = PressNthAndLook(k, expect);
        return ResumeLevel() && shown;
    }
    // Out of a level to the main menu: the pause menu's "return to the menu" answered Yes (in focus).
    bool LeaveLevel()
    {
        if (!OpenPauseMenu())
            return false;
        Taps("Down", 6);
        Tap("Return", 2);
        Tap("Return", 2);
        for (int i = 0; i < 100 && m_driver.Running(); ++i)
        {
            if (AtMainMenu())
                return true;
            m_driver.WaitFrames(3, 10.0);
        }
        return AtMainMenu();
    }
    // A developer key that ends the level (F8 wins, F9 loses) until `overlay` shows.
    bool Finish(const char* key, const std::string& overlay)
    {
        if (!ResumeLevel())
            return false;
        for (int i = 0; i < 10; ++i)
        {
            Tap(key, 2);
            if (WaitForScreen(overlay, 5.0))
                return WaitAWhile(30);
        }
        return false;
    }
    // Enter on a finished level's screen until `next` shows (the next level, the retried one,
    // the credits).
    bool NextFromOverlay(const std::string& overlay, const std::string& next, const char* key = "Return")
    {
        // Enter only while the finished level's screen shows: one more would leave the credits
        // as soon as they come.
        for (int i = 0; i < 80 && m_driver.Running(); ++i)
        {
            const soak::TitleInfo info = Look();
            if (!Shows(info, overlay) || info.state == "LoadingScreenGameState" ||
                (!soak::IsLevelState(next) && Shows(info, next)))
                break;
            Tap(key, 2);
            m_driver.WaitFrames(3, 10.0);
        }
        if (soak::IsLevelState(next))
            return WaitForLevel(next, 240.0) && WaitAWhile(20);
        return WaitForScreen(next, 240.0);
    }
    // Gentle play until the level has played its whole history in one visit, and some more. A
    // lost life's game over is retried (a new visit starts its count again); the time stop that
    // a death starts by itself is rewound a little and resumed.
    bool PlayHistory(const std::string& level, bool busy = false)
    {
        return PlayUntil(level, soak::kHistoryFrames + 200, busy) && m_levelRun.Current() >= soak::kHistoryFrames;
    }
    // Control+1, the developer chord that switches god mode on, or off again.
    void GodModeChord()
    {
        m_driver.KeyDown("Control_L");
        m_driver.WaitFrames(2, 10.0);
        Tap("1", 3);
        m_driver.KeyUp("Control_L");
        m_driver.WaitFrames(3, 10.0);
    }
    // Play of `level` until its visit has played `target` frames (or 12 minutes passed), gentle or
    // busy (soak::kGentleMoves, soak::kBusyMoves).
    bool PlayUntil(const std::string& level, long target, bool busy = false)
    {
        const auto until = Clock::now() + std::chrono::minutes(12);
        int move = 0;
        while (m_levelRun.Current() < target && Clock::now() < until && m_driver.Running())
        {
            const soak::TitleInfo info = Look();
            if (info.state == "LoadingScreenGameState")
                m_driver.WaitFrames(5, 10.0);
            else if (info.state != level)
                return false;
            else if (info.overlay.find("GameOver") != std::string::npos)
                Tap("Return", 2);
            else if (info.overlay == "TimeEditorState")
            {
                // A death stops time by itself (Escape does not close it): back a little and on.
                Tap("a", 90);
                Tap("Shift_L", 2);
                m_driver.WaitFrames(5, 10.0);
                if (Look().overlay == "TimeEditorState")
                    Tap("e", 2);
            }
            else if (!info.overlay.empty())
                Tap("Escape", 2);
            else
            {
                const soak::TourMove& next = soak::TourMoveAt(busy, move++);
                if (next.key != nullptr)
                    Tap(next.key, next.frames);
                else
                    m_driver.WaitFrames(next.frames, 20.0);
            }
        }
        Look();
        return m_levelRun.Current() >= target;
    }

    // The main menu. Every visit begins by rebuilding the menu: Escape opens the quit question
    // (or, already open, closes it), N closes it, and the menu is built afresh with no button in
    // focus. From there k Downs focus the k-th button (1 level select, 2 high scores, 3 options,
    // 4 credits, 5 quit) and Enter presses it; the quit button's question is closed at once.
    void MainMenuStep()
    {
        Tap("Escape", 2);
        Tap("n", 2);
        if (Look().state != "MenuGameState" || !Look().overlay.empty())
            return;
        const std::size_t button = soak::Choose(m_random, {40, 30, 8, 8, 6, 8});
        Taps("Down", static_cast<int>(button));
        if (Look().state != "MenuGameState")
            return;
        Tap("Return", 2);
        if (button == 5)
        {
            Tap("Escape", 2);
            Tap("n", 2);
            ++quitQuestionsDeclined;
        }
    }

    void LevelSelectStep()
    {
        const std::size_t pick = soak::Choose(m_random, {30, 30, 30, 6, 4});
        static const char* const keys[] = {"1", "2", "3", "Escape", "Down"};
        Tap(keys[pick], 2);
    }

    // High scores, credits, the option screens opened from the main menu: a look round their
    // buttons, then mostly back out. None of them can end the game.
    void OtherScreenStep()
    {
        const std::size_t pick = soak::Choose(m_random, {20, 10, 10, 10, 30});
        static const char* const keys[] = {"Down", "Up", "Right", "Return", "Escape"};
        Tap(keys[pick], 2);
    }

    void LevelStep(const soak::TitleInfo& info)
    {
        if (info.overlay.empty())
            PlayStep();
        else if (info.overlay == "TimeEditorState")
            TimeStopStep();
        else if (info.overlay == "OptionsGameState")
            Tap("Escape", 2);  // a pause left open: resume
        else if (info.overlay == "VictoryGameState")
            Tap(Chance(4, 5) ? "Return" : "Escape", 2);
        else if (info.overlay.find("GameOver") != std::string::npos)
            Tap(Chance(4, 5) ? "Return" : "Escape", 2);
        else
            OtherScreenStep();  // controls, audio, cheats over the pause menu
    }

    // Playing: mostly running and jumping; often a time stop; now and then the pause menu or a
    // full-screen switch; rarely the developer keys that win or lose the level at once, so that
    // the levels change and each one usually runs long enough to fill its history.
    void PlayStep()
    {
        enum { Right, Left, Jump, Dash, Pound, TimeStop, Pause, FullScreen, Win, Lose, Wait };
        const std::size_t pick = soak::Choose(m_random, {24, 18, 16, 6, 5, 5, 3, 1, 1, 1, 10});
        switch (pick)
        {
        case Right: Tap("d", Uniform(10, 90)); break;
        case Left: Tap("a", Uniform(10, 60)); break;
        case Jump: Tap("space", Uniform(2, 12)); break;
        case Dash: Tap("e", Uniform(2, 8)); break;
        case Pound: Tap("s", Uniform(2, 8)); break;
        case TimeStop:
            Tap("Shift_L", 2);
            if (Look().overlay == "TimeEditorState")
                ++timeStops;
            break;
        case Pause: PauseMenu(); break;
        case FullScreen:
            Tap("F11", 2);
            ++fullScreenSwitches;
            break;
        case Win:
            if (Chance(1, 8))
                Tap("F8", 2);
            break;
        case Lose:
            if (Chance(1, 8))
                Tap("F9", 2);
            break;
        default: m_driver.WaitFrames(Uniform(5, 30), 20.0); break;
        }
    }

    // Time is stopped: rewind, unwind, then resume from the chosen moment or cancel.
    void TimeStopStep()
    {
        const std::size_t pick = soak::Choose(m_random, {25, 10, 45, 15, 5});
        switch (pick)
        {
        case 0:
            Tap("a", Uniform(10, 120));
            ++rewinds;
            break;
        case 1:
            Tap("d", Uniform(5, 60));
            ++unwinds;
            break;
        case 2:
            Tap("Shift_L", 2);
            ++resumes;
            break;
        case 3:
            Tap("e", 2);
            ++cancels;
            break;
        default: m_driver.WaitFrames(Uniform(5, 20), 20.0); break;
        }
    }

    // The pause menu, opened afresh so that no button is in focus: k Downs focus the k-th button
    // (1 resume, 2 controls, 3 full screen, 4 audio, 5 cheats, 6 return to menu, 7 quit), Enter
    // presses it. "Return to the menu?" is answered either way; the quit question is only closed
    // (Escape resumes the level whatever is open).
    void PauseMenu()
    {
        Tap("Escape", 2);
        if (Look().overlay != "OptionsGameState")
            return;
        ++pauses;
        const std::size_t button = soak::Choose(m_random, {10, 15, 12, 8, 12, 12, 16, 15});
        Taps("Down", static_cast<int>(button));
        if (Look().overlay != "OptionsGameState")
            return;
        if (button == 7)
        {
            // The quit question opens with "Yes" in focus: it is closed, never answered.
            Tap("Return", 2);
            Tap("Escape", 2);
            ++quitQuestionsDeclined;
            return;
        }
        Tap("Return", 2);
        if (button == 3)
            ++fullScreenSwitches;
        if (button == 6)
        {
            // "Return to the menu?": "Yes" is in focus; Right moves to "No".
            if (Chance(1, 2))
                Tap("Right", 2);
            Tap("Return", 2);
        }
        // Back to the level from whatever screen the button opened.
        for (int i = 0; i < 3; ++i)
        {
            const soak::TitleInfo now = Look();
            if (!soak::IsLevelState(now.state) || now.overlay.empty() || now.overlay == "TimeEditorState")
                break;
            Tap("Escape", 2);
        }
    }

    GameDriver& m_driver;
    std::mt19937 m_random;
    std::function<double()> Minutes;
    std::function<void()> m_onLook;
    soak::LevelRunCounter m_levelRun;
    std::string m_lastState;
    std::string m_lastOverlay;
    long m_lastFrame = -1;
};
}  // namespace

int main(int argc, char** argv)
{
    double minutes = 30.0;
    unsigned seed = 1;
    std::string program = "../orbrisk";
    std::string tracePath;  // default: memory-trace.txt in the soak's user folder
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--minutes")
            minutes = std::atof(argv[i + 1]);
        else if (option == "--seed")
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (option == "--program")
            program = argv[i + 1];
        else if (option == "--trace")
            tracePath = argv[i + 1];
        else
        {
            std::cerr << "SoakBench: unknown option '" << option << "'\n";
            return 2;
        }
    }
    GameDriver driver;
    if (!driver.Ready())
    {
        std::cerr << "SoakBench: no X display (set DISPLAY, e.g. under Xvfb)\n";
        return 2;
    }
    const std::string user =
        (std::filesystem::temp_directory_path() / ("orbrisk-soak-" + std::to_string(seed))).string();
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    // The game writes its allocator's figures there every 30 frames; the soak reads them with each
    // memory sample. Reading them changes nothing in the game's memory.
    const std::string allocatorFile = user + "/malloc-stats.txt";
    setenv("ORBRISK_MALLOC_STATS", allocatorFile.c_str(), 1);
    if (tracePath.empty())
        tracePath = user + "/memory-trace.txt";
    std::ofstream trace(tracePath);
    trace << "# one line per memory sample (MB = 10^6 bytes): minute, process, state[+overlay], resident, then the "
             "resident memory by holder, the allocator's figures, and what the soak did since the sample before\n";

    const auto start = Clock::now();
    auto elapsedMinutes = [&] { return std::chrono::duration<double>(Clock::now() - start).count() / 60.0; };
    std::vector<soak::ProcessMemory> processes;
    int crashes = 0, unaskedQuits = 0, sanitizerReports = 0;
    long framesBefore = 0;  // frames drawn by the processes that have ended
    auto nextSample = Clock::now();
    auto lastProgress = Clock::now();
    long progressFrame = -1;
    std::vector<double> minuteMarks;  // resident memory at each whole minute (MB)
    std::vector<std::pair<double, double>> rises;  // minute, bytes: samples 1 MB or more above the one before
    const double minimumMinutes = 2.0;  // for the time-only figure of a process whose tour did not finish
    const Soak* watched = nullptr;

    // What the soak had done by a sample, to tell what came between two samples.
    struct Counts
    {
        int levels = 0, stops = 0, rewinds = 0, unwinds = 0, resumes = 0, cancels = 0, pauses = 0, resizes = 0,
            fullScreens = 0;
    };
    auto countsOf = [](const Soak& soak) {
        return Counts{soak.levelsStarted, soak.timeStops, soak.rewinds, soak.unwinds, soak.resumes,
                      soak.cancels,       soak.pauses,    soak.resizes, soak.fullScreenSwitches};
    };
    struct Record
    {
        double minute = 0.0;
        std::size_t process = 0;
        bool warm = false;
        std::string screen;
        double rss = 0.0;
        soak::MemoryBreakdown parts;
        soak::AllocatorFigures allocator;
        Counts counts;
    };
    std::vector<Record> records;
    // "since the sample before": the soak's moves between two records.
    auto doneBetween = [](const Counts& a, const Counts& b) {
        std::string text;
        auto add = [&text](const char* name, int n) {
            if (n > 0)
                text += " " + std::string(name) + " " + std::to_string(n);
        };
        add("levels", b.levels - a.levels);
        add("stops", b.stops - a.stops);
        add("rewinds", b.rewinds - a.rewinds);
        add("unwinds", b.unwinds - a.unwinds);
        add("resumes", b.resumes - a.resumes);
        add("cancels", b.cancels - a.cancels);
        add("pauses", b.pauses - a.pauses);
        add("resizes", b.resizes - a.resizes);
        add("full-screen", b.fullScreens - a.fullScreens);
        return text.empty() ? std::string(" -") : text;
    };

    // Every 10 s, between two moves: the resident memory of the running game.
    auto sample = [&] {
        if (processes.empty() || !driver.Running() || Clock::now() < nextSample || watched == nullptr)
            return;
        const double now = elapsedMinutes();
        const bool warm = watched->tourFinished;
        const double rss = ResidentBytes(driver.Pid());
        const double previous = processes.back().atEnd;
        processes.back().Sample(rss, now, warm, now - processes.back().minutesStarted >= minimumMinutes);
        if (previous > 0.0 && rss - previous >= 1e6)
            rises.push_back({now, rss - previous});
        {
            Record record;
            record.minute = now;
            record.process = processes.size();
            record.warm = warm;
            record.screen = watched->LastState() + (watched->LastOverlay().empty() ? "" : "+" + watched->LastOverlay());
            record.rss = rss;
            record.parts = ReadBreakdown(driver.Pid());
            record.allocator = ReadAllocator(allocatorFile);
            record.counts = countsOf(*watched);
            const Counts before = records.empty() || records.back().process != record.process ? Counts{}
                                                                                              : records.back().counts;
            char head[160];
            std::snprintf(head, sizeof head, "%.2f p%zu %s %s rss %.1f |", now, record.process, warm ? "warm" : "tour",
                          record.screen.empty() ? "-" : record.screen.c_str(), Mb(rss));
            trace << head;
            for (const auto& part : record.parts.Parts())
                trace << " " << part.first << " " << std::fixed << std::setprecision(1) << Mb(part.second);
            trace << " | malloc in-use " << Mb(record.allocator.inUse) << " heap " << Mb(record.allocator.heap)
                  << " heap-free " << Mb(record.allocator.heapFree) << " mapped " << Mb(record.allocator.mapped)
                  << " top-free " << Mb(record.allocator.topFree) << " | since:" << doneBetween(before, record.counts)
                  << std::endl;
            records.push_back(record);
        }
        while (minuteMarks.size() <= static_cast<std::size_t>(now))
            minuteMarks.push_back(Mb(rss));
        while (nextSample <= Clock::now())
            nextSample += std::chrono::seconds(10);
    };
    Soak soak(driver, seed, elapsedMinutes, sample);
    watched = &soak;

    // A process that has ended: its code, its log's sanitizer reports; the log is kept.
    auto finish = [&](bool asked) {
        const int code = driver.ExitCode();
        const std::string log = driver.Log();
        const int reports = SanitizerReports(log);
        sanitizerReports += reports;
        const std::string kept = user + "/game-" + std::to_string(processes.size()) + ".log";
        std::filesystem::copy_file(driver.LogPath(), kept, std::filesystem::copy_options::overwrite_existing);
        // A signal (code -1) or an exit with an error that the soak did not ask for. An asked-for
        // exit whose code is the leak checker's counts as sanitizer reports, not as a crash.
        if (code == -1 || (!asked && code != 0))
        {
            ++crashes;
            std::cerr << "SoakBench: the game ended with code " << code << " at minute " << elapsedMinutes()
                      << " (log: " << kept << "); its end:\n"
                      << log.substr(log.size() > 3000 ? log.size() - 3000 : 0) << "\n";
        }
        else if (!asked && code == 0)
        {
            ++unaskedQuits;
            std::cerr << "SoakBench: the game quit by itself at minute " << elapsedMinutes() << " (log: " << kept << ")\n";
        }
        if (soak.LastFrame() > 0)
            framesBefore += soak.LastFrame();
    };

    while (elapsedMinutes() < minutes)
    {
        if (!driver.Running())
        {
            if (!processes.empty())
                finish(false);
            if (!driver.Start(program, ".", user) || !driver.WaitForWindow(180.0))
            {
                std::cerr << "SoakBench: the game does not start; log:\n" << driver.Log() << "\n";
                return 1;
            }
            processes.emplace_back();
            processes.back().minutesStarted = elapsedMinutes();
            soak.NewProcess();
            progressFrame = -1;
            lastProgress = Clock::now();
        }
        // Every game process starts with the tour; the random play follows.
        if (!soak.tourRan)
        {
            soak.tourRan = true;  // a tour that lost its way is not tried again: the random play goes on
            soak.Tour();
            continue;
        }
        soak.Step();

        // A game that draws no frame for two minutes has hung.
        if (soak.LastFrame() != progressFrame)
        {
            progressFrame = soak.LastFrame();
            lastProgress = Clock::now();
        }
        else if (Clock::now() - lastProgress > std::chrono::minutes(2))
        {
            std::cerr << "SoakBench: the game drew no frame for two minutes; it is ended\n";
            driver.Kill();  // counted as a crash when the soak takes note of its end
            continue;
        }
        sample();
    }
    // The end the soak asks for: the window's close button. A sanitized game checks for leaks on
    // its way out, which takes a while.
    driver.CloseWindow();
    const int code = driver.WaitForExit(300.0);
    finish(true);
    if (code != 0 && driver.ExitCode() == -1)
        std::cerr << "SoakBench: the game did not end within 300 s of its window's close\n";

    // The figures of the longest-lived process.
    std::size_t longest = 0;
    for (std::size_t i = 0; i < processes.size(); ++i)
        if (processes[i].minutesEnded - processes[i].minutesStarted >
            processes[longest].minutesEnded - processes[longest].minutesStarted)
            longest = i;
    const soak::ProcessMemory& memory = processes[longest];
    const double run = elapsedMinutes();

    std::printf("minutes run: %.1f\n", run);
    std::printf("seed: %u\n", seed);
    std::printf("game processes: %zu (quits the soak did not ask for: %d)\n", processes.size(), unaskedQuits);
    std::printf("frames drawn: %ld (%.1f frames/s)\n", framesBefore, framesBefore / (run * 60.0));
    std::printf("states visited: %zu (", soak.states.size());
    for (const std::string& state : soak.states)
        std::printf(" %s", state.c_str());
    std::printf(" )\n");
    std::printf("levels started: %d\n", soak.levelsStarted);
    std::printf("time stops: %d (rewinds %d, unwinds %d, resumes %d, cancels %d)\n", soak.timeStops, soak.rewinds,
                soak.unwinds, soak.resumes, soak.cancels);
    std::printf("pauses: %d; window resizes: %d; full-screen switches: %d; quit questions declined: %d\n",
                soak.pauses, soak.resizes, soak.fullScreenSwitches, soak.quitQuestionsDeclined);
    std::printf("longest level visit: %ld frames played\n", soak.LongestLevelRun());
    std::printf("crashes: %d\n", crashes);
    std::printf("sanitizer reports: %d\n", sanitizerReports);
    std::printf("exit code at the end: %d\n", code);
    std::printf("memory figures of process %zu of %zu (minutes %.1f to %.1f)\n", longest + 1, processes.size(),
                memory.minutesStarted, memory.minutesEnded);
    std::printf("resident memory at start: %.1f MB\n", Mb(memory.atStart));
    if (memory.Warm())
        std::printf("warm-up: the tour finished at minute %.1f, sampled at minute %.1f (every screen once, the five window sizes, full "
                    "screen and back, each level played its %ld-frame history and rewound far, W1_L3 busily in god mode until the far rewind's ghost had gone); steps that failed: %d\n",
                    soak.tourMinute, memory.warmUpMinute, soak::kHistoryFrames, soak.tourStepsFailed);
    else
        std::printf("warm-up: not reached (the tour did not finish; steps that failed: %d)\n", soak.tourStepsFailed);
    {
        const std::vector<std::string> missing = soak::MissingTourScreens(soak.states);
        std::printf("tour screens never seen:");
        for (const std::string& screen : missing)
            std::printf(" %s", screen.c_str());
        std::printf(missing.empty() ? " none\n" : "\n");
    }
    std::printf("resident memory after warm-up: %.1f MB\n", Mb(memory.afterWarmUp));
    std::printf("resident memory at end: %.1f MB\n", Mb(memory.atEnd));
    std::printf("resident memory peak: %.1f MB\n", Mb(memory.peak));
    if (memory.Warm())
        std::printf("peak after warm-up: %.1f MB at minute %.1f (%+.1f %% over the warm-up figure)\n",
                    Mb(memory.peakAfterWarmUp), memory.peakAfterWarmUpMinute, memory.PeakGrowthPercent());
    if (memory.Warm())
        std::printf("growth after warm-up: %.1f %% over %.1f minutes\n", memory.GrowthPercent(),
                    memory.minutesEnded - memory.warmUpMinute);
    if (!memory.Warm() && memory.afterMinimum > 0.0)
        std::printf("growth after the first %.0f minutes (time only): %.1f %% (%.1f MB at minute %.1f to %.1f MB)\n",
                    minimumMinutes, memory.GrowthAfterMinimumPercent(), Mb(memory.afterMinimum),
                    memory.minimumMinute, Mb(memory.atEnd));
    std::printf("rises of 1 MB or more between two samples (minute +MB):");
    for (const auto& rise : rises)
        std::printf(" %.1f+%.1f", rise.first, Mb(rise.second));
    std::printf("\n");
    // What held the memory at warm-up and at the end, and what rose at each rise after warm-up.
    {
        const Record* warmRecord = nullptr;
        const Record* lastRecord = nullptr;
        for (const Record& record : records)
            if (record.process == longest + 1)
            {
                if (record.warm && warmRecord == nullptr)
                    warmRecord = &record;
                lastRecord = &record;
            }
        auto allocatorText = [](const soak::AllocatorFigures& figures) {
            char text[160];
            std::snprintf(text, sizeof text, "malloc in-use %.1f, heap %.1f (free %.1f), mapped %.1f", Mb(figures.inUse),
                          Mb(figures.heap), Mb(figures.heapFree), Mb(figures.mapped));
            return std::string(text);
        };
        if (warmRecord != nullptr && lastRecord != nullptr)
        {
            std::printf("resident memory by holder, after warm-up -> end (MB):");
            const auto from = warmRecord->parts.Parts();
            const auto to = lastRecord->parts.Parts();
            for (std::size_t i = 0; i < from.size(); ++i)
                std::printf(" %s %.1f->%.1f", from[i].first, Mb(from[i].second), Mb(to[i].second));
            std::printf("\n");
            std::printf("allocator after warm-up: %s\n", allocatorText(warmRecord->allocator).c_str());
            std::printf("allocator at end: %s\n", allocatorText(lastRecord->allocator).c_str());
            std::printf("rises of 1 MB or more after warm-up (minute, +MB, screen, holders that rose or fell by 0.5 MB or "
                        "more, malloc in-use change, the soak's moves since the sample before):\n");
            for (std::size_t i = 1; i < records.size(); ++i)
            {
                const Record& a = records[i - 1];
                const Record& b = records[i];
                if (b.process != longest + 1 || a.process != b.process || !a.warm || b.rss - a.rss < 1e6)
                    continue;
                std::printf("  %.1f +%.1f %s:", b.minute, Mb(b.rss - a.rss), b.screen.c_str());
                const auto pa = a.parts.Parts();
                const auto pb = b.parts.Parts();
                for (std::size_t k = 0; k < pa.size(); ++k)
                    if (std::abs(pb[k].second - pa[k].second) >= 0.5e6)
                        std::printf(" %s %+.1f", pa[k].first, Mb(pb[k].second - pa[k].second));
                std::printf("; in-use %+.1f;%s\n", Mb(b.allocator.inUse - a.allocator.inUse),
                            doneBetween(a.counts, b.counts).c_str());
            }
        }
        std::printf("memory trace: %s\n", tracePath.c_str());
    }
    std::printf("first visits (minute):");
    std::vector<std::pair<double, std::string>> visits;
    for (const auto& visit : soak.firstVisits)
        visits.push_back({visit.second, visit.first});
    std::sort(visits.begin(), visits.end());
    for (const auto& visit : visits)
        std::printf(" %s %.1f", visit.second.c_str(), visit.first);
    std::printf("\n");
    std::printf("resident memory each minute (MB):");
    for (const double mark : minuteMarks)
        std::printf(" %.0f", mark);
    std::printf("\n");
    return crashes == 0 && sanitizerReports == 0 ? 0 : 1;
}
