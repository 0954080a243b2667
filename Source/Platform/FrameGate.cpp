/*
 * Blocks the frame loop on a socket inherited from the process that started the game. The
 * environment supplies the descriptor number, the gate built from it owns and closes that
 * descriptor, and each pass sends one count and waits for one byte. Both transfer helpers loop
 * because a stream socket may move fewer bytes than asked.
 */
#include "Platform/FrameGate.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* const kGateVariable = "ORBRISK_FRAME_GATE_FD";
}  // namespace

bool SendAllBytes(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0)
    {
        const ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool ReceiveAllBytes(int fd, void* data, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*>(data);
    while (size > 0)
    {
        const ssize_t got = recv(fd, bytes, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means that the peer closed its end, so a partly filled buffer is also reported as
        // failure.
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::unique_ptr<FrameGate> FrameGate::FromEnvironment()
{
    const char* value = std::getenv(kGateVariable);
    if (value == nullptr || *value == '\0')
        return nullptr;
    char* end = nullptr;
    const long fd = std::strtol(value, &end, 10);
    // Descriptors 0 to 2 are the standard streams. Text such as "7x" leaves end on the x and is
    // refused.
    if (*end != '\0' || fd < 3 || fd > 1024)
        return nullptr;
    struct stat info
    {
    };
    if (fstat(static_cast<int>(fd), &info) != 0 || !S_ISSOCK(info.st_mode))
        return nullptr;
    return std::make_unique<FrameGate>(static_cast<int>(fd));
}

FrameGate::FrameGate(int fd) : m_fd(fd) {}

FrameGate::~FrameGate() { close(m_fd); }

bool FrameGate::Pass(std::uint64_t framesDrawn)
{
    char go = 0;
    // The count travels as eight bytes in the machine's own byte order; the reply's value is
    // ignored.
    return SendAllBytes(m_fd, &framesDrawn, sizeof framesDrawn) && ReceiveAllBytes(m_fd, &go, 1);
}
