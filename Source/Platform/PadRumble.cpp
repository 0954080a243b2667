/*
 * Drives a pad's two motors by writing force-feedback events to its Linux event device. Opening
 * looks the pad up by name, checks for rumble support and only then keeps the descriptor. The
 * first non-zero speeds upload one effect, whose id later calls reuse to update, play or stop it.
 * Closing removes the effect and returns the object to its unbound state, so it can be opened
 * again.
 */
#include "Platform/PadRumble.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
constexpr std::size_t kBitsPerLong = sizeof(unsigned long) * 8;

bool HasBit(const unsigned long* bits, int bit)
{
    // The bits are packed into longs: with 64-bit longs, bit 80 is bit 16 of word 1.
    return (bits[static_cast<std::size_t>(bit) / kBitsPerLong] >> (static_cast<std::size_t>(bit) % kBitsPerLong)) & 1ul;
}

// "event12" -> 12; -1 for any other name.
int EventNumber(const std::string& name)
{
    const std::string prefix = "event";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size());
    // At most six digits are accepted, so the conversion to int below cannot overflow.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) || digits.size() > 6)
        return -1;
    return std::stoi(digits);
}
}  // namespace

PadRumble::PadRumble(std::string sysfsRoot, std::string devRoot)
    : m_sysfsRoot(std::move(sysfsRoot)), m_devRoot(std::move(devRoot))
{
}

PadRumble::~PadRumble() { Close(); }

std::string PadRumble::FindEventDevice(const std::string& padName) const
{
    if (padName.empty())
        return std::string();
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<int> matches;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_sysfsRoot + "/class/input", error))
    {
        const int number = EventNumber(entry.path().filename().string());
        if (number < 0)
            continue;
        std::ifstream nameFile(entry.path() / "device" / "name");
        std::string name;
        if (nameFile && std::getline(nameFile, name) && name == padName)
            matches.push_back(number);
    }
    if (matches.empty())
        return std::string();
    // Numbers are compared as integers, so event9 comes before event12, which a comparison of
    // names would reverse.
    return m_devRoot + "/input/event" + std::to_string(*std::min_element(matches.begin(), matches.end()));
}

bool PadRumble::Open(const std::string& padName)
{
    Close();
    const std::string path = FindEventDevice(padName);
    if (path.empty())
        return false;
    // Write access is needed because effects are played and stopped by writing events to the
    // device.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // The size is rounded up to whole longs so that the last feature bits have room.
    unsigned long features[(FF_CNT + kBitsPerLong - 1) / kBitsPerLong] = {};
    if (::ioctl(fd, EVIOCGBIT(EV_FF, sizeof(features)), features) < 0 || !HasBit(features, FF_RUMBLE))
    {
        ::close(fd);
        return false;
    }
    // The members are set only after the rumble check, so a failed open leaves the object closed.
    m_fd = fd;
    m_padName = padName;
    return true;
}

bool PadRumble::SetSpeeds(std::uint16_t left, std::uint16_t right)
{
    if (m_fd < 0)
        return false;
    if (left == 0 && right == 0)
    {
        if (m_effectId >= 0)
        {
            input_event stop{};
            stop.type = EV_FF;
            stop.code = static_cast<std::uint16_t>(m_effectId);
            stop.value = 0;
            // Stopping leaves the effect uploaded and its id kept, so the next non-zero speeds
            // update it.
            return ::write(m_fd, &stop, sizeof(stop)) == static_cast<ssize_t>(sizeof(stop));
        }
        return true;
    }
    // Uploading with the id of the effect already on the device updates it in place.
    ff_effect effect{};
    effect.type = FF_RUMBLE;
    // An id of -1 asks the kernel for a new effect; the kernel writes the assigned id back into
    // the structure, from where it is stored after the upload.
    effect.id = static_cast<std::int16_t>(m_effectId);
    effect.u.rumble.strong_magnitude = left;
    effect.u.rumble.weak_magnitude = right;
    effect.replay.length = 0;  // until stopped
    if (::ioctl(m_fd, EVIOCSFF, &effect) < 0)
        return false;
    m_effectId = effect.id;
    input_event play{};
    play.type = EV_FF;
    play.code = static_cast<std::uint16_t>(m_effectId);
    play.value = 1;
    return ::write(m_fd, &play, sizeof(play)) == static_cast<ssize_t>(sizeof(play));
}

void PadRumble::Close()
{
    if (m_fd >= 0)
    {
        // The effect is removed while the descriptor is still open, since its id means something
        // only on that device.
        if (m_effectId >= 0)
            ::ioctl(m_fd, EVIOCRMFF, m_effectId);
        ::close(m_fd);
    }
    // Resetting both values makes a second close harmless and keeps an old id from reaching the
    // next device.
    m_fd = -1;
    m_effectId = -1;
    m_padName.clear();
}
