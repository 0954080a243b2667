// The help windows of the tutorial level (LevelOne): three zones of the level, each with a
// window that appears while the player stands in it and says what to press, with the keyboard's
// or the pad's words. Zone 3 (the ghost) shows only once zone 2 (time stop) has been entered.
//
// The zones, their windows and what each last showed belong to the run, not to one instance of
// the level: entering a zone in a later instance shows the text it last had.
#pragma once

#include <memory>
#include <string>

#include "GameStates/UI/UI_Window.h"

class TutorialZones
{
public:
    static constexpr int kZoneCount = 3;
    static constexpr int kNothingShown = 2;  // device state before a zone's first text

    struct Window
    {
        bool created = false;
        float x = 0.0f;  // top-left, pixels
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        int device = kNothingShown;  // 0 keyboard text, 1 pad text
        std::string text;
    };

    // The process-wide tutorial.
    static TutorialZones& Instance();

    // One tutorial frame: the zone the point lies in (1 to 3, bounds included; 0 for none), its
    // window created on first entry at the window size given, and its text for the device.
    int Update(float x, float y, bool padConnected, float windowWidth, float windowHeight);
    // Draws the window of the zone Update returned (through the GUI, when a GUI frame is open):
    // the zone's UI_Window, built on its first drawing, with its "HelpText" text replaced
    // whenever the zone's text changed.
    void Draw(int zone);
    // The zone's GUI window, null before its first drawing.
    const UI_Window* GetGuiWindow(int zone) const { return m_gui[zone - 1].get(); }

    const Window& GetWindow(int zone) const { return m_windows[zone - 1]; }
    bool IsTimeStopSeen() const { return m_timeStopSeen; }
    void ForgetTimeStop() { m_timeStopSeen = false; }
    // Back to the start of a run, for tests.
    void Reset();

    // The help text of a zone: with the pad, or with the keyboard (the keyboard's first text of
    // zone 1 is its own).
    static const char* HelpText(int zone, bool pad, bool firstText);

private:
    Window m_windows[kZoneCount];
    std::unique_ptr<UI_Window> m_gui[kZoneCount];
    std::string m_guiText[kZoneCount];  // the text the GUI window's "HelpText" holds
    bool m_timeStopSeen = false;
};
