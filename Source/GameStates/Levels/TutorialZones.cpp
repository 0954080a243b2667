/*
 * Decides which tutorial zone holds the player and shows its help in a GUI window. Update picks
 * the zone, places its window on first entry and chooses the text for the input device; Draw then
 * takes that zone number and brings the GUI window in line. The state sits in one shared instance,
 * so it carries over between levels until Reset.
 */
#include "GameStates/Levels/TutorialZones.h"

#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/UI_C_Text.h"
#include "Graphics/Hud/GuiFrame.h"

namespace
{
struct Zone
{
    float left, right, bottom, top;
};

// World coordinates with y growing upwards. The zones do not overlap, so their order decides only
// their numbers: index 0 is zone 1. The text tables below follow the same order.
const Zone kZones[TutorialZones::kZoneCount] = {
    {-928.0f, -672.0f, -224.0f, 96.0f},
    {1376.0f, 1568.0f, -480.0f, -224.0f},
    {224.0f, 544.0f, -416.0f, 160.0f},
};

const char* const kPadTexts[TutorialZones::kZoneCount] = {
    "Press 'Left DPad' and 'Right DPad' to move or use the 'Left Thumb Stick'.\nPress 'A' to jump.\n ",
    "Press any 'Trigger' to stop time.\nOnce pressed, use 'Left Trigger' to rewind time\nand 'Right Trigger' to "
    "unwind time.\nMake sure to hold down the rewind button as\nthe time you spend standing still is also saved!\n ",
    "Press 'A' to unpause time\nand spawn a ghost that repeates your actions.\nYou can interact with your ghost\nand "
    "use it as a platform to reach the other side!\nYou can also press 'B' to leave the time state and\ngo back to "
    "your original position without making a ghost.\n ",
};
const char* const kKeyboardTexts[TutorialZones::kZoneCount] = {
    "Press 'A' and 'D' to move.\nPress 'Space Bar' to jump.\n ",
    "Press 'Shift' to stop time.\nOnce pressed, use 'A' to rewind time\nand 'D' to unwind time.\nMake sure to hold "
    "down the rewind button as\nthe time you spend standing still is also saved!\n ",
    "Press 'Shift' again to unpause time\nand spawn a ghost that repeates your actions.\nYou can interact with your "
    "ghost\nand use it as a platform to reach the other side!\nYou can also press 'E' to leave the time state "
    "and\ngo back to your original position without making a ghost.\n ",
};
const char* const kFirstKeyboardText = "Press 'A' and 'D to move.\nPress 'Space Bar' to jump.\n ";

bool Contains(const Zone& zone, float x, float y)
{
    return x >= zone.left && x <= zone.right && y >= zone.bottom && y <= zone.top;
}
}  // namespace

TutorialZones& TutorialZones::Instance()
{
    // Built on the first call and kept until the program ends.
    static TutorialZones zones;
    return zones;
}

void TutorialZones::Reset()
{
    for (int i = 0; i < kZoneCount; ++i)
    {
        // Back to kNothingShown, so the next entry places the window anew and counts as the first.
        m_windows[i] = Window();
        m_gui[i].reset();
        m_guiText[i].clear();
    }
    m_timeStopSeen = false;
}

// Zones are numbered from 1, so 0 must not be passed. The first text exists for the keyboard only:
// a player who enters zone 1 with a pad and then unplugs it gets the regular keyboard text.
const char* TutorialZones::HelpText(int zone, bool pad, bool firstText)
{
    if (pad)
        return kPadTexts[zone - 1];
    return zone == 1 && firstText ? kFirstKeyboardText : kKeyboardTexts[zone - 1];
}

int TutorialZones::Update(float x, float y, bool padConnected, float w, float h)
{
    int zone = 0;
    // The loop ends at the first hit. Index 2, the third zone, is passed over until the second has
    // been entered.
    for (int i = 0; i < kZoneCount && zone == 0; ++i)
        if (Contains(kZones[i], x, y) && (i != 2 || m_timeStopSeen))
            zone = i + 1;
    if (zone == 0)
        return 0;
    if (zone == 2)
        m_timeStopSeen = true;

    // From here zone is 1 to 3, so the index is in range.
    Window& window = m_windows[zone - 1];
    // The place is worked out once, from the window size and device of the first entry; later
    // changes of either do not move it. At 1280 by 720 the first window stands at (440, 285), and
    // being 400 wide it is centred across the screen.
    if (!window.created)
    {
        // Each window stands where its zone's help belongs on screen.
        window.created = true;
        switch (zone)
        {
        case 1:
            window.x = w * 0.5f - 200.0f;
            window.y = h * 0.5f - 75.0f;
            window.width = 400.0f;
            window.height = 100.0f;
            break;
        case 2:
            window.x = w * 0.5f - 212.5f;
            // At a height of 720 this gives 210 with a pad and 160 with the keyboard.
            window.y = padConnected ? h * 0.5f - 150.0f : h * 0.5f - 200.0f;
            window.width = 425.0f;
            window.height = 800.0f;
            break;
        default:
            window.x = w * 0.5f + 200.0f;
            window.y = h * 0.5f - 250.0f;
            window.width = 400.0f;
            window.height = 250.0f;
            break;
        }
    }
    const int device = padConnected ? 1 : 0;
    // The text is chosen anew only when the device changes. The old device must be read before it
    // is overwritten, as kNothingShown there marks the zone's first text.
    if (device != window.device)
    {
        window.text = HelpText(zone, padConnected, window.device == kNothingShown);
        window.device = device;
    }
    return zone;
}

void TutorialZones::Draw(int zone)
{
    // Zone 0 must leave here, since the arrays are indexed with zone - 1.
    if (zone == 0 || !IsGuiFrameOpen())
        return;
    const Window& window = m_windows[zone - 1];
    std::unique_ptr<UI_Window>& gui = m_gui[zone - 1];
    if (!gui)
    {
        // One GUI window per zone (the part after "##" only tells them apart), so each keeps
        // its own place; a message box that fits its text, with no saved settings.
        gui = std::make_unique<UI_Window>(glm::vec2(window.x, window.y), glm::vec2(window.width, window.height),
                                          1.0f, "Message##" + std::to_string(zone), UI_Window::kMessageFlags);
        m_guiText[zone - 1].clear();
    }
    if (gui->FindComponent("HelpText") == nullptr || m_guiText[zone - 1] != window.text)
    {
        // The removed component is handed back to the caller, so it is deleted here before its
        // replacement is added under the same name.
        delete gui->RemoveComponent("HelpText");
        gui->AddComponent("HelpText", new UI_C_Text({0.0f, 0.0f}, window.text, screen::kBodyFont, screen::kWhite));
        m_guiText[zone - 1] = window.text;
    }
    gui->Draw();
}
