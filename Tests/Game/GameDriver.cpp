#include "Game/GameDriver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The game's window can go away between two requests (the game quit or restarted); Xlib's default
// handler would end the driver for that. The requests' results say what happened instead.
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

void Nap() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

// The title the game shows while ORBRISK_FRAME_TITLE is set: "Orbrisk frame <n>".
long FrameFromTitle(const std::string& title)
{
    const std::string marker = "frame ";
    const std::size_t at = title.rfind(marker);
    if (at == std::string::npos)
        return -1;
    return std::strtol(title.c_str() + at + marker.size(), nullptr, 10);
}
}  // namespace

std::uint32_t ScreenCapture::At(int x, int y) const
{
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return (std::uint32_t(rgb[i]) << 16) | (std::uint32_t(rgb[i + 1]) << 8) | rgb[i + 2];
}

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

GameDriver::~GameDriver()
{
    Kill();
    if (m_display)
        XCloseDisplay(m_display);
}

bool GameDriver::Start(const std::string& program, const std::string& runFolder, const std::string& userFolder)
{
    if (!m_display)
        return false;
    m_logPath = userFolder + "/game.log";
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        if (chdir(runFolder.c_str()) != 0)
            _exit(126);
        FILE* log = std::fopen(m_logPath.c_str(), "w");
        if (log)
        {
            dup2(fileno(log), 1);
            dup2(fileno(log), 2);
        }
        setenv("XDG_DATA_HOME", userFolder.c_str(), 1);
        setenv("ORBRISK_FRAME_TITLE", "1", 1);
        // Every frame gets exactly 1/60 s, so that a recorded run plays the same each time.
        setenv("ORBRISK_FIXED_FRAME_TIME", "1", 1);
        // Under the leak checker (a sanitized game, whatever build the driver is) the GL driver's
        // libraries must stay loaded to the end: unloaded, the allocations they keep until exit
        // have no module name and no suppression matches them. Preloaded, they change nothing else.
        std::string preload;
        for (const char* library : {"/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            if (access(library, R_OK) == 0)
                preload += (preload.empty() ? "" : ":") + std::string(library);
        if (!preload.empty())
        {
            setenv("LD_PRELOAD", preload.c_str(), 1);
            const char* options = std::getenv("ASAN_OPTIONS");
            const std::string asan = std::string(options != nullptr ? options : "") + ":verify_asan_link_order=0";
            setenv("ASAN_OPTIONS", asan.c_str(), 1);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    m_pid = pid;
    m_exited = false;
    m_window = 0;
    return true;
}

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

void GameDriver::KeyDown(const std::string& key)
{
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(key.c_str()));
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XFlush(m_display);
}

void GameDriver::KeyUp(const std::string& key)
{
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(key.c_str()));
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XFlush(m_display);
}

void GameDriver::Tap(const std::string& key, long frames)
{
    KeyDown(key);
    WaitFrames(frames, 10.0);
    KeyUp(key);
    WaitFrames(1, 10.0);
}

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
            capture.rgb[i] = (pixel >> 16) & 255;
            capture.rgb[i + 1] = (pixel >> 8) & 255;
            capture.rgb[i + 2] = pixel & 255;
        }
    XDestroyImage(image);
    return capture;
}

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
    if (m_pid > 0 && Running())
    {
        kill(m_pid, SIGKILL);
        int status = 0;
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

bool PlayKeyScript(GameDriver& driver, const std::string& scriptPath, std::string* error)
{
    std::ifstream file(scriptPath);
    if (!file)
    {
        if (error)
            *error = "cannot read '" + scriptPath + "'";
        return false;
    }
    const long start = driver.Frame();
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line))
    {
        ++lineNumber;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        long frame = 0;
        std::string action, key;
        if (!(words >> frame))
            continue;
        if (!(words >> action >> key) || (action != "down" && action != "up" && action != "tap"))
        {
            if (error)
                *error = scriptPath + ":" + std::to_string(lineNumber) + ": expected '<frame> <down|up|tap> <key>'";
            return false;
        }
        while (driver.Frame() < start + frame)
        {
            if (!driver.Running())
            {
                if (error)
                    *error = "the game ended at line " + std::to_string(lineNumber) + " of '" + scriptPath + "'";
                return false;
            }
            Nap();
        }
        if (action == "down")
            driver.KeyDown(key);
        else if (action == "up")
            driver.KeyUp(key);
        else
            driver.Tap(key);
    }
    return true;
}
