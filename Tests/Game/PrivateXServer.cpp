#include "Game/PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace
{
// Where Debian's xvfb package installs the server.
const char* const kServer = "/usr/bin/Xvfb";
// How long the server may take to open its display.
constexpr int kStartMilliseconds = 20000;
}  // namespace

PrivateXServer::PrivateXServer(int width, int height)
{
    if (access(kServer, X_OK) != 0)
    {
        m_error = std::string(kServer) + " is not installed (Debian package xvfb)";
        return;
    }
    // The server writes the number of the display it opened to this pipe once it takes connections.
    int ready[2] = {-1, -1};
    if (pipe2(ready, O_CLOEXEC) != 0)
    {
        m_error = "no pipe for the X server's display number";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid = fork();
    if (pid < 0)
    {
        close(ready[0]);
        close(ready[1]);
        m_error = "cannot start " + std::string(kServer);
        return;
    }
    if (pid == 0)
    {
        // The write end at a known number without close-on-exec; the server's noise goes nowhere.
        if (dup2(ready[1], 3) < 0)
            _exit(126);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
        {
            dup2(null, 1);
            dup2(null, 2);
        }
        execl(kServer, kServer, "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    m_pid = pid;

    std::string number;
    const auto start = std::chrono::steady_clock::now();
    for (;;)
    {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        const int left = kStartMilliseconds - static_cast<int>(spent.count());
        if (left <= 0)
        {
            m_error = "the X server did not open a display within " + std::to_string(kStartMilliseconds / 1000) + " s";
            break;
        }
        pollfd wait = {ready[0], POLLIN, 0};
        const int polled = poll(&wait, 1, left);
        if (polled < 0 && errno == EINTR)
            continue;
        char c = 0;
        if (polled <= 0 || read(ready[0], &c, 1) != 1)
        {
            m_error = "the X server ended before it opened a display";
            break;
        }
        if (c == '\n')
        {
            if (!number.empty())
                m_display = ":" + number;
            else
                m_error = "the X server gave no display number";
            break;
        }
        number += c;
    }
    close(ready[0]);
}

PrivateXServer::~PrivateXServer()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // Xvfb ends at once on SIGTERM; should it not, it is killed after a few seconds.
    for (int i = 0; i < 300; ++i)
    {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            return;
        usleep(10000);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
}
