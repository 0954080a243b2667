/*
 * Runs the game as a child process and plays it from outside: fake keys go in through XTest, while
 * screen captures, the window title, the log and the exit status come back. Start forks the game
 * and connects it to the driver by a socket pair. WaitForWindow must then succeed before frames
 * can be counted, as the count is read from the title. For exact timing a thread answers the
 * game's report at each frame, and can keep it waiting there until a release. PlayKeyScript builds
 * on this by sending the keys that are due while the game stands still, then letting one frame go.
 */
#include "Game/GameDriver.h"

#include "Game/KeyScript.h"
#include "Platform/FrameGate.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace
{
using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time can't shorten or stretch a timeout.
double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The game's window can go away between two requests (the game quit or restarted); Xlib's default
// handler would end the driver for that. The requests' results say what happened instead.
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

void Nap() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

// The descriptor number the game finds its end of the frame gate's socket at.
constexpr int kGateFdInGame = 100;

// The title the game shows while ORBRISK_FRAME_TITLE is set: "Orbrisk frame <n>".
long FrameFromTitle(const std::string& title)
{
    // The last marker counts: "Orbrisk frame 42" gives 42. A title without it gives -1, which
    // callers take as no frame shown yet.
    const std::string marker = "frame ";
    const std::size_t at = title.rfind(marker);
    if (at == std::string::npos)
        return -1;
    return std::strtol(title.c_str() + at + marker.size(), nullptr, 10);
}
}  // namespace

// The driver's end of the frame gate: a thread answers the game's reports, at once while frames
// run free, one at a time while they are held.
class FrameGateLink
{
public:
    // Takes over the descriptor, which the destructor closes, and starts serving at once with
    // frames running free.
    explicit FrameGateLink(int fd) : m_fd(fd), m_thread([this] { Serve(); }) {}
    // The thread may be waiting on the condition or blocked in a read, so it takes both the stop
    // flag and the shutdown to wake it. The descriptor is closed after the join, so its number
    // can't be reused while the thread still works with it.
    ~FrameGateLink()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        close(m_fd);
    }
    FrameGateLink(const FrameGateLink&) = delete;
    FrameGateLink& operator=(const FrameGateLink&) = delete;

    void Hold(bool hold)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held = hold;
            // Releases left over from an earlier hold would let frames slip through the next one.
            m_releases = 0;
        }
        m_changed.notify_all();
    }

    // Waits until the game stands at the gate with no release outstanding. Returns false on a
    // timeout or when the link has ended, and then leaves framesDrawn untouched.
    bool WaitAtGate(long* framesDrawn, double seconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // After a release, m_waiting stays true until the serving thread wakes. Asking for zero
        // releases as well keeps a quick second call from reporting the same frame again.
        const bool there = m_changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                              [this] { return m_gone || (m_waiting && m_releases == 0); });
        if (!there || m_gone)
            return false;
        *framesDrawn = m_framesDrawn;
        return true;
    }

    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Releases are counted, so one given before the game reaches the gate is not lost but
            // lets its next report through.
            ++m_releases;
        }
        m_changed.notify_all();
    }

private:
    // One round per frame: read the count of drawn frames, wait until the frame may go, answer
    // with one byte. A failed read or write, as when the game has ended, leaves the loop.
    void Serve()
    {
        for (;;)
        {
            std::uint64_t drawn = 0;
            if (!ReceiveAllBytes(m_fd, &drawn, sizeof drawn))
                break;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_framesDrawn = static_cast<long>(drawn);
                m_waiting = true;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_stop || !m_held || m_releases > 0; });
                // Leaving the block unlocks the mutex, which is locked again after the loop.
                if (m_stop)
                    break;
                if (m_releases > 0)
                    --m_releases;
                // Cleared before the answer is sent, so a waiting caller can't mistake the frame
                // just let go for a new arrival.
                m_waiting = false;
            }
            const char go = 1;
            if (!SendAllBytes(m_fd, &go, 1))
                break;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set however the loop ended, so that a caller in WaitAtGate returns at once instead of
        // sitting out its timeout.
        m_gone = true;
        m_changed.notify_all();
    }

    const int m_fd;
    // Guards the fields from m_framesDrawn to m_gone, which both the driver's thread and the
    // serving thread use.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    long m_framesDrawn = 0;
    bool m_waiting = false;
    bool m_held = false;
    int m_releases = 0;
    bool m_stop = false;
    bool m_gone = false;
    // Must stay the last member: members are initialised in order of declaration, and Serve uses
    // the others as soon as the thread starts.
    std::thread m_thread;
};

// Returns the pixel as 0xRRGGBB. At width 640, point (2, 1) starts at byte (640 + 2) * 3 = 1926.
// The point is not checked, so it must lie inside the picture.
std::uint32_t ScreenCapture::At(int x, int y) const
{
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return (std::uint32_t(rgb[i]) << 16) | (std::uint32_t(rgb[i + 1]) << 8) | rgb[i + 2];
}

// Share of pixels, from 0 to 1, whose red, green and blue are each within the tolerance. For
// 0x804020 and tolerance 8, red may be 120 to 136 inclusive.
double ScreenCapture::ShareNear(std::uint32_t colour, int tolerance) const
{
    if (width == 0 || height == 0)
        return 0.0;
    const int r = (colour >> 16) & 255, g = (colour >> 8) & 255, b = colour & 255;
    std::size_t near = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (std::abs(rgb[i] - r) <= tolerance && std::abs(rgb[i + 1] - g) <= tolerance && std::abs(rgb[i + 2] - b) <= tolerance)
            ++near;
    return double(near) / (double(width) * height);
}

// The rectangle is cut to the picture first: x = -10 with w = 30 covers columns 0 to 19. If
// nothing is left, the result is 0.
double ScreenCapture::MeanBrightness(int x, int y, int w, int h) const
{
    double sum = 0.0;
    std::size_t count = 0;
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row)
        for (int col = std::max(0, x); col < std::min(width, x + w); ++col)
        {
            const std::size_t i = (static_cast<std::size_t>(row) * width + col) * 3;
            sum += (rgb[i] + rgb[i + 1] + rgb[i + 2]) / 3.0;
            ++count;
        }
    return count ? sum / count : 0.0;
}

bool ScreenCapture::SavePng(const std::string& path) const
{
    return width > 0 && stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

GameDriver::GameDriver()
{
    m_display = XOpenDisplay(nullptr);
    XSetErrorHandler(IgnoreXError);
}

// An empty name means the display from the environment. The name is kept so that Start can hand
// the same display to the game. The error handler applies to the whole process.
GameDriver::GameDriver(const std::string& display) : m_displayName(display)
{
    m_display = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    XSetErrorHandler(IgnoreXError);
}

GameDriver::~GameDriver()
{
    // The game must not outlive its driver, so it is killed here if it still runs.
    Kill();
    if (m_display)
        XCloseDisplay(m_display);
}

// True means that the process was forked, not that the game came up: a failed exec shows later as
// exit code 127.
bool GameDriver::Start(const std::string& program, const std::string& runFolder, const std::string& userFolder)
{
    if (!m_display)
        return false;
    m_logPath = userFolder + "/game.log";
    // Ends the previous run's gate, joining its thread, before a new one is made.
    m_gate.reset();
    int gate[2] = {-1, -1};
    // Close-on-exec keeps the driver's end from leaking into the game, which gets its own end
    // through dup2 below.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gate) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
    {
        close(gate[0]);
        close(gate[1]);
        return false;
    }
    if (pid == 0)
    {
        // The game's end of the gate at a known number, kept across exec (dup2 clears CLOEXEC).
        if (dup2(gate[1], kGateFdInGame) < 0)
            _exit(126);
        setenv("ORBRISK_FRAME_GATE_FD", std::to_string(kGateFdInGame).c_str(), 1);
        // From here on relative paths in the child start at the run folder, the log and the
        // program included, so absolute paths are the ones that mean the same in both processes.
        if (chdir(runFolder.c_str()) != 0)
            _exit(126);
        FILE* log = std::fopen(m_logPath.c_str(), "w");
        if (log)
        {
            dup2(fileno(log), 1);
            dup2(fileno(log), 2);
        }
        setenv("XDG_DATA_HOME", userFolder.c_str(), 1);
        if (!m_displayName.empty())
            setenv("DISPLAY", m_displayName.c_str(), 1);
        setenv("ORBRISK_FRAME_TITLE", "1", 1);
        // Every frame gets exactly 1/60 s, so that a recorded run plays the same each time.
        setenv("ORBRISK_FIXED_FRAME_TIME", "1", 1);
        // Under the leak checker (a sanitized game, whatever build the driver is) the GL driver's
        // libraries must stay loaded to the end: unloaded, the allocations they keep until exit
        // have no module name and no suppression matches them. Preloaded, they change nothing else.
        std::string preload;
        // Joins the libraries that exist on this machine with colons; if none does, the
        // environment is left alone.
        for (const char* library : {"/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            if (access(library, R_OK) == 0)
                preload += (preload.empty() ? "" : ":") + std::string(library);
        if (!preload.empty())
        {
            setenv("LD_PRELOAD", preload.c_str(), 1);
            const char* options = std::getenv("ASAN_OPTIONS");
            // Added after the caller's own options, which stay in force. A library preloaded ahead
            // of the sanitizer's runtime would otherwise fail its link order check at startup.
            const std::string asan = std::string(options != nullptr ? options : "") + ":verify_asan_link_order=0";
            setenv("ASAN_OPTIONS", asan.c_str(), 1);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached only if the exec failed. _exit skips the exit handlers and buffered output that
        // the child copied from the driver.
        _exit(127);
    }
    // If the driver kept its copy of the game's end open, the serving thread's read would not see
    // the stream end when the game exits.
    close(gate[1]);
    m_gate = std::make_unique<FrameGateLink>(gate[0]);
    m_pid = pid;
    m_exited = false;
    m_window = 0;
    return true;
}

// Looks through the direct children of the root window alone, so a window that a window manager
// has wrapped in a frame of its own is not found. Returns 0 if no viewable window has a matching
// title.
unsigned long GameDriver::FindGameWindow()
{
    Window root = DefaultRootWindow(m_display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    if (!XQueryTree(m_display, root, &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i)
    {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(m_display, children[i], &name) && name)
        {
            if (std::strncmp(name, "Orbrisk", 7) == 0 && XGetWindowAttributes(m_display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

bool GameDriver::WaitForWindow(double seconds)
{
    const auto start = Clock::now();
    while (SecondsSince(start) < seconds && Running())
    {
        m_window = FindGameWindow();
        // A window without a frame number in its title doesn't count yet, since WaitFrames relies
        // on that number.
        if (m_window && Frame() >= 0)
        {
            // Give the pointer to the window so that the key events reach it.
            XWarpPointer(m_display, None, m_window, 0, 0, 0, 0, 10, 10);
            XSetInputFocus(m_display, m_window, RevertToPointerRoot, CurrentTime);
            XSync(m_display, False);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string GameDriver::Title()
{
    if (!m_window)
        return "";
    char* name = nullptr;
    std::string title;
    if (XFetchName(m_display, m_window, &name) && name)
    {
        title = name;
        XFree(name);
    }
    return title;
}

long GameDriver::Frame() { return FrameFromTitle(Title()); }

// The target is fixed at the call: at frame 120, waiting for 3 returns once the title shows 123 or
// more. False means that the time ran out or the game ended.
bool GameDriver::WaitFrames(long frames, double seconds)
{
    const long target = Frame() + frames;
    const auto start = Clock::now();
    while (SecondsSince(start) < seconds)
    {
        if (!Running())
            return false;
        if (Frame() >= target)
            return true;
        Nap();
    }
    return false;
}

// Tests one capture straight away, then another about every three frames, so a picture shown for
// less than that can be missed.
bool GameDriver::WaitForScreen(const std::function<bool(const ScreenCapture&)>& test, double seconds)
{
    const auto start = Clock::now();
    while (SecondsSince(start) < seconds && Running())
    {
        if (test(Capture()))
            return true;
        WaitFrames(3, 5.0);
    }
    return false;
}

// Takes an X keysym name such as "Left". The key stays down until KeyUp, and is remembered so that
// ReleaseHeldKeys can let it go.
void GameDriver::KeyDown(const std::string& key)
{
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(key.c_str()));
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XFlush(m_display);
    m_heldKeys.insert(key);
}

void GameDriver::KeyUp(const std::string& key)
{
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(key.c_str()));
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XFlush(m_display);
    m_heldKeys.erase(key);
}

void GameDriver::ReleaseHeldKeys()
{
    // A copy, because KeyUp erases from m_heldKeys while the loop runs.
    const std::set<std::string> held = m_heldKeys;
    for (const std::string& key : held)
        KeyUp(key);
    SyncKeys();
}

void GameDriver::SyncKeys()
{
    // The server takes fake input in at its next turn: two round trips and a moment's grace
    // make sure the key events are queued to the game's connection before its next frame.
    XSync(m_display, False);
    XSync(m_display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void GameDriver::HoldFrames()
{
    if (m_gate)
        m_gate->Hold(true);
}

void GameDriver::FreeFrames()
{
    if (m_gate)
        m_gate->Hold(false);
}

bool GameDriver::WaitAtGate(long* framesDrawn, double seconds)
{
    return m_gate != nullptr && m_gate->WaitAtGate(framesDrawn, seconds);
}

void GameDriver::ReleaseFrame()
{
    if (m_gate)
        m_gate->Release();
}

void GameDriver::Tap(const std::string& key, long frames)
{
    KeyDown(key);
    WaitFrames(frames, 10.0);
    KeyUp(key);
    // One frame with the key up, so that two taps of the same key in a row don't merge into one
    // long press.
    WaitFrames(1, 10.0);
}

// Takes the whole screen, not just the game's window. If the image can't be read, the capture has
// no size, which ShareNear and SavePng check for.
ScreenCapture GameDriver::Capture()
{
    ScreenCapture capture;
    const Window root = DefaultRootWindow(m_display);
    XWindowAttributes attributes;
    XGetWindowAttributes(m_display, root, &attributes);
    XImage* image = XGetImage(m_display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return capture;
    capture.width = attributes.width;
    capture.height = attributes.height;
    capture.rgb.resize(static_cast<std::size_t>(capture.width) * capture.height * 3);
    for (int y = 0; y < capture.height; ++y)
        for (int x = 0; x < capture.width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            const std::size_t i = (static_cast<std::size_t>(y) * capture.width + x) * 3;
            // Expects pixels with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
            capture.rgb[i] = (pixel >> 16) & 255;
            capture.rgb[i + 1] = (pixel >> 8) & 255;
            capture.rgb[i + 2] = pixel & 255;
        }
    XDestroyImage(image);
    return capture;
}

// Also collects the exit status. A process can be reaped only once, so the result is stored and
// later calls answer from m_exited. An end by signal gives exit code -1.
bool GameDriver::Running()
{
    if (m_pid <= 0 || m_exited)
        return false;
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid)
    {
        m_exited = true;
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

// Returns the exit code, or -1 if the game never started, ended by a signal, or had to be killed
// when the time ran out.
int GameDriver::WaitForExit(double seconds)
{
    const auto start = Clock::now();
    while (SecondsSince(start) < seconds)
    {
        if (!Running())
            return m_exited ? m_exitCode : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    return -1;
}

// Sends the message a window manager sends for its close button. The game decides how to end, so
// WaitForExit should follow.
void GameDriver::CloseWindow()
{
    if (!m_window)
        return;
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = m_window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, m_window, False, NoEventMask, &event);
    XFlush(m_display);
}

void GameDriver::ResizeWindow(int width, int height)
{
    if (!m_window || width <= 0 || height <= 0)
        return;
    XResizeWindow(m_display, m_window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(m_display);
}

void GameDriver::Kill()
{
    // Running comes first so that a game which has already ended keeps its real exit code.
    if (m_pid > 0 && Running())
    {
        kill(m_pid, SIGKILL);
        int status = 0;
        // Waits without a limit, which is fine because SIGKILL can't be caught; it also leaves no
        // zombie behind.
        waitpid(m_pid, &status, 0);
        m_exited = true;
        m_exitCode = -1;
    }
}

std::string GameDriver::Log() const
{
    std::ifstream file(m_logPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool PlayKeyScript(GameDriver& driver, const std::string& scriptPath, std::string* error, long* latestKey)
{
    if (latestKey)
        *latestKey = 0;
    std::vector<KeyScriptLine> lines;
    if (!ReadKeyScript(scriptPath, lines, error))
        return false;
    const std::vector<KeyScriptEvent> events = KeyScriptEvents(lines);
    // The game waits at the gate before each frame's input: the keys of frame `start + e` are sent
    // while it stands there having drawn that many frames, so it reads them in the frame after, as
    // the in-process replays press them, however slowly this machine draws.
    driver.HoldFrames();
    long start = 0;
    bool playing = driver.WaitAtGate(&start, 120.0);
    std::size_t next = 0;
    long drawn = start;
    while (playing && next < events.size())
    {
        bool sent = false;
        // Sends every event that is due and stops at the first that is not, so events must be
        // sorted by frame. With start 40 and frames 0, 0 and 3, two go out at 40 and the third at
        // 43.
        for (; next < events.size() && start + events[next].frame <= drawn; ++next)
        {
            // Records by how many frames the latest key missed its frame; it stays 0 while the
            // gate stops at each one.
            if (latestKey)
                *latestKey = std::max(*latestKey, drawn - (start + events[next].frame));
            if (events[next].down)
                driver.KeyDown(events[next].key);
            else
                driver.KeyUp(events[next].key);
            sent = true;
        }
        if (sent)
            driver.SyncKeys();
        // Leaves with the last keys sent and the game still at the gate; FreeFrames below lets it
        // read them.
        if (next == events.size())
            break;
        driver.ReleaseFrame();
        playing = driver.WaitAtGate(&drawn, 120.0);
    }
    // Done after a failure too, so that a game which is merely slow isn't left held.
    driver.FreeFrames();
    if (!playing && error)
    {
        const long line = next < events.size() ? events[next].lineNumber : 0;
        *error = "the game stopped answering (ended or stalled) before line " + std::to_string(line) + " of '" +
                 scriptPath + "'";
    }
    return playing;
}
