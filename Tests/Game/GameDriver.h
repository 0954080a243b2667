// Drives the real game program the way a player does: starts `orbrisk` in its run folder with a
// private user-data folder, presses keys through the X test extension, and reads the screen back.
//
// The game is started with ORBRISK_FRAME_TITLE=1, which makes it show its frame number in the
// window title; the driver reads the title to time its key presses in game frames rather than in
// wall-clock time, so a recorded run plays the same on a fast and on a slow (sanitized) build.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct _XDisplay;
class FrameGateLink;

// One read-back screen: RGB bytes, rows from the top.
struct ScreenCapture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    // The colour at (x, y) as 0xRRGGBB.
    std::uint32_t At(int x, int y) const;
    // The share of pixels (0..1) whose colour lies within `tolerance` of `colour` in every channel.
    double ShareNear(std::uint32_t colour, int tolerance) const;
    // The mean brightness (0..255) of a rectangle.
    double MeanBrightness(int x, int y, int w, int h) const;
    // Writes a PNG; returns false when it cannot.
    bool SavePng(const std::string& path) const;
};

class GameDriver
{
public:
    // Opens the display named by DISPLAY; Ready() is false when there is none.
    GameDriver();
    // Opens the display `display` (":93") and starts the game on it; an empty name is DISPLAY's.
    explicit GameDriver(const std::string& display);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    bool Ready() const { return m_display != nullptr; }

    // Starts the game in `runFolder` with `userFolder` as XDG_DATA_HOME; its output goes to a log
    // file in the user folder. Returns false when the program cannot be started.
    bool Start(const std::string& program, const std::string& runFolder, const std::string& userFolder);
    // Waits until the game's window is mapped; false on time-out or when the game ended.
    bool WaitForWindow(double seconds);
    // The frame number the game last showed in its title, or -1.
    long Frame();
    // Waits until the game has run `frames` more frames; false on time-out or exit.
    bool WaitFrames(long frames, double seconds = 60.0);
    // Waits until `test` holds for a capture taken every few frames; false on time-out or exit.
    bool WaitForScreen(const std::function<bool(const ScreenCapture&)>& test, double seconds);

    // Key presses by X key-symbol name ("Return", "Escape", "space", "Shift_L", "d").
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    // Lets go of every key still held (a script may end with a key down: the next level must not
    // begin with it).
    void ReleaseHeldKeys();
    // Holds a key for `frames` game frames, then releases it.
    void Tap(const std::string& key, long frames = 3);
    // Waits until the X server has handed the keys sent so far to the game's window.
    void SyncKeys();

    // The frame gate (ORBRISK_FRAME_GATE_FD): the game reports its frames drawn before it takes
    // in each frame's input and waits for the driver's go. Normally every frame is let through at
    // once; while held, the game waits at the gate until ReleaseFrame lets one frame through, so
    // keys sent at the gate are read at exactly the next frame.
    void HoldFrames();
    void FreeFrames();
    // Waits until the game stands at the gate; gives the frames it has drawn. False on time-out or
    // when the game has gone.
    bool WaitAtGate(long* framesDrawn, double seconds);
    // Lets the waiting game run one frame (while held).
    void ReleaseFrame();

    ScreenCapture Capture();

    // True while the game process runs.
    bool Running();
    // Waits for the game to end; returns its exit code, or -1 on time-out (the game is then killed)
    // or when it ended by a signal.
    int WaitForExit(double seconds);
    // Asks the game's window to close, as a window manager's close button does.
    void CloseWindow();
    // Ends the game at once.
    void Kill();
    // Resizes the game's window, as a window manager's drag of its border does.
    void ResizeWindow(int width, int height);

    int Pid() const { return m_pid; }
    // The game's exit code once it has ended (-1 for a signal), else -1.
    int ExitCode() const { return m_exited ? m_exitCode : -1; }
    // The title the game's window shows now ("" without a window).
    std::string Title();
    std::string LogPath() const { return m_logPath; }
    std::string Log() const;

private:
    unsigned long FindGameWindow();

    _XDisplay* m_display = nullptr;
    std::string m_displayName;  // empty: the game inherits DISPLAY
    std::set<std::string> m_heldKeys;
    int m_pid = -1;
    int m_exitCode = -1;
    bool m_exited = false;
    unsigned long m_window = 0;
    std::string m_logPath;
    std::unique_ptr<FrameGateLink> m_gate;
};

// A recorded run (Game/KeyScript.h: lines of "<frame> <down|up|tap> <key>", frames counted from
// the start of the run). Plays it through the driver with the frame loop held at the gate, so each
// key is read at the frame after its own, as the in-process replays press them; false when the
// game stops answering.
// `latestKey`, when given, receives how many frames after its frame the latest key was sent (the
// game takes a key in at the next frame it starts, so add one for what the game saw).
bool PlayKeyScript(GameDriver& driver, const std::string& scriptPath, std::string* error, long* latestKey = nullptr);
