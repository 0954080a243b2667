// The tutorial level's help windows: which zone shows where, the order rule of zone 3, the texts
// for the keyboard and the pad, and where each zone's window stands.
#include <gtest/gtest.h>

#include <string>

#include "GameStates/Levels/TutorialZones.h"

namespace
{
constexpr float kW = 1280.0f;
constexpr float kH = 720.0f;

class TutorialZonesTest : public ::testing::Test
{
protected:
    TutorialZonesTest() { zones.Reset(); }
    TutorialZones zones;
};
}  // namespace

TEST_F(TutorialZonesTest, ZoneThreeWaitsForZoneTwo)
{
    const struct
    {
        float x, y;
        int zone;
    } before[] = {{-800.0f, -100.0f, 1}, {-928.0f, 96.0f, 1}, {-929.0f, 0.0f, 0}, {384.0f, -100.0f, 0},
                  {0.0f, 0.0f, 0}};
    for (const auto& c : before)
        EXPECT_EQ(zones.Update(c.x, c.y, false, kW, kH), c.zone) << c.x << ", " << c.y;
    EXPECT_FALSE(zones.IsTimeStopSeen());
    EXPECT_EQ(zones.Update(1376.0f, -480.0f, false, kW, kH), 2) << "bounds included";
    EXPECT_TRUE(zones.IsTimeStopSeen());
    EXPECT_EQ(zones.Update(384.0f, -100.0f, false, kW, kH), 3);
    EXPECT_EQ(zones.Update(544.0f, 160.0f, false, kW, kH), 3);
    zones.ForgetTimeStop();
    EXPECT_EQ(zones.Update(384.0f, -100.0f, false, kW, kH), 0) << "a new instance of the level waits again";
}

// Zone 1's first keyboard text is its own; a pad connected while the player stands there brings
// the pad text in the next frame, and disconnecting it the keyboard text after a device change.
TEST_F(TutorialZonesTest, TheTextFollowsTheDevice)
{
    zones.Update(-800.0f, 0.0f, false, kW, kH);
    EXPECT_EQ(zones.GetWindow(1).text, "Press 'A' and 'D to move.\nPress 'Space Bar' to jump.\n ");
    zones.Update(-800.0f, 0.0f, true, kW, kH);
    EXPECT_EQ(zones.GetWindow(1).text,
              "Press 'Left DPad' and 'Right DPad' to move or use the 'Left Thumb Stick'.\nPress 'A' to jump.\n ");
    zones.Update(-800.0f, 0.0f, false, kW, kH);
    EXPECT_EQ(zones.GetWindow(1).text, "Press 'A' and 'D' to move.\nPress 'Space Bar' to jump.\n ");
    EXPECT_EQ(zones.GetWindow(1).device, 0);

    zones.Update(1400.0f, -300.0f, true, kW, kH);
    EXPECT_EQ(zones.GetWindow(2).text.rfind("Press any 'Trigger' to stop time.\n", 0), 0u);
    zones.Update(1400.0f, -300.0f, false, kW, kH);
    EXPECT_EQ(zones.GetWindow(2).text.rfind("Press 'Shift' to stop time.\n", 0), 0u);
    zones.Update(300.0f, 0.0f, false, kW, kH);
    const std::string& ghost = zones.GetWindow(3).text;
    EXPECT_NE(ghost.find("press 'E' to leave the time state"), std::string::npos);
    EXPECT_EQ(ghost.substr(ghost.size() - 2), "\n ");
}

// Each zone's window stands where its zone says, from the window size at its first frame; zone
// 2's height depends on the device at creation.
TEST_F(TutorialZonesTest, EachWindowStandsWhereItsZoneSays)
{
    zones.Update(-800.0f, 0.0f, false, kW, kH);
    zones.Update(1400.0f, -300.0f, true, kW, kH);
    zones.Update(300.0f, 0.0f, false, kW, kH);
    const struct
    {
        int zone;
        float x, y, w, h;
    } cases[] = {{1, kW * 0.5f - 200.0f, kH * 0.5f - 75.0f, 400.0f, 100.0f},
                 {2, kW * 0.5f - 212.5f, kH * 0.5f - 150.0f, 425.0f, 800.0f},
                 {3, kW * 0.5f + 200.0f, kH * 0.5f - 250.0f, 400.0f, 250.0f}};
    for (const auto& c : cases)
    {
        const TutorialZones::Window& window = zones.GetWindow(c.zone);
        EXPECT_EQ(window.x, c.x) << c.zone;
        EXPECT_EQ(window.y, c.y) << c.zone;
        EXPECT_EQ(window.width, c.w) << c.zone;
        EXPECT_EQ(window.height, c.h) << c.zone;
    }
    // A later window size moves nothing.
    zones.Update(-800.0f, 0.0f, false, 1920.0f, 1080.0f);
    EXPECT_EQ(zones.GetWindow(1).x, kW * 0.5f - 200.0f);
}
