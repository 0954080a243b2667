// Pad vibration on Linux through the kernel's force-feedback interface: the window library reads
// pads but cannot drive their motors, so the pad's own event device ("/dev/input/eventN") is
// found by the pad's name in sysfs and given one rumble effect, whose two magnitudes are the
// strong (left) and the weak (right) motor. Pads or kernels without rumble support simply do not
// vibrate; nothing here throws.
#pragma once

#include <cstdint>
#include <string>

class PadRumble
{
public:
    // The event devices are listed under sysfsRoot + "/class/input" and opened under devRoot +
    // "/input"; tests point both at a prepared folder.
    explicit PadRumble(std::string sysfsRoot = "/sys", std::string devRoot = "/dev");
    ~PadRumble();
    PadRumble(const PadRumble&) = delete;
    PadRumble& operator=(const PadRumble&) = delete;

    // The event device whose input device carries this name ("" when none does), lowest number first.
    std::string FindEventDevice(const std::string& padName) const;

    // Binds to the pad of that name (releasing any earlier one); true when its device offers rumble.
    bool Open(const std::string& padName);
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetPadName() const { return m_padName; }

    // Both motor speeds (0 .. 65535); zero for both stops the effect. False when nothing vibrates.
    bool SetSpeeds(std::uint16_t left, std::uint16_t right);
    void Close();

private:
    std::string m_sysfsRoot;
    std::string m_devRoot;
    std::string m_padName;
    int m_fd = -1;
    int m_effectId = -1;
};
