#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "Platform/PadRumble.h"

namespace
{
namespace fs = std::filesystem;

// A small sysfs and /dev: input nodes with their device names, and plain files as event devices.
class FakeInputTree
{
public:
    FakeInputTree() : root(fs::temp_directory_path() / ("orbrisk_rumble_" + std::to_string(::getpid())))
    {
        fs::remove_all(root);
        fs::create_directories(root / "dev" / "input");
    }
    ~FakeInputTree() { fs::remove_all(root); }

    void AddNode(const std::string& node, const std::string& name)
    {
        const fs::path device = root / "sys" / "class" / "input" / node / "device";
        fs::create_directories(device);
        std::ofstream(device / "name") << name << "\n";
        std::ofstream(root / "dev" / "input" / node) << "";
    }
    std::string Sys() const { return (root / "sys").string(); }
    std::string Dev() const { return (root / "dev").string(); }

    fs::path root;
};
}  // namespace

TEST(PadRumble, FindsThePadsEventDeviceByNameLowestNumberFirst)
{
    FakeInputTree tree;
    tree.AddNode("event3", "Other Pad");
    tree.AddNode("event12", "Orb Pad");
    tree.AddNode("event7", "Orb Pad");
    tree.AddNode("input5", "Orb Pad");     // the parent node, not an event device
    tree.AddNode("event9x", "Orb Pad");    // not an event number
    tree.AddNode("event20", "Orb Pad 2");  // a different name that starts the same
    PadRumble rumble(tree.Sys(), tree.Dev());
    EXPECT_EQ(rumble.FindEventDevice("Orb Pad"), tree.Dev() + "/input/event7");
    EXPECT_EQ(rumble.FindEventDevice("Other Pad"), tree.Dev() + "/input/event3");
    EXPECT_EQ(rumble.FindEventDevice("Missing Pad"), "");
    EXPECT_EQ(rumble.FindEventDevice(""), "");
    EXPECT_EQ(PadRumble(tree.Sys() + "/nowhere", tree.Dev()).FindEventDevice("Orb Pad"), "");
}

TEST(PadRumble, ADeviceWithoutForceFeedbackDoesNotVibrateAndNothingThrows)
{
    FakeInputTree tree;
    tree.AddNode("event4", "Orb Pad");
    tree.AddNode("event5", "Gone Pad");
    fs::remove(tree.root / "dev" / "input" / "event5");
    PadRumble rumble(tree.Sys(), tree.Dev());
    // A plain file answers no force-feedback query; a missing node cannot be opened.
    EXPECT_FALSE(rumble.Open("Orb Pad"));
    EXPECT_FALSE(rumble.Open("Gone Pad"));
    EXPECT_FALSE(rumble.Open("Missing Pad"));
    EXPECT_FALSE(rumble.IsOpen());
    EXPECT_FALSE(rumble.SetSpeeds(65535, 65535));
    EXPECT_FALSE(rumble.SetSpeeds(0, 0));
    rumble.Close();
}
