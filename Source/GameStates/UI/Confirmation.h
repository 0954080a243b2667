// A "Yes / No" confirmation that a screen (the main menu, the options screen) draws instead of
// its own window while it is open.
//
// The screen owns one Confirmation. Opening builds the window with the message and the two
// buttons; "Yes" runs the confirmed action, "No" asks for the window to close. The close takes
// effect after the window has been drawn (a button must not delete the window it is drawn in),
// and a closed window is freed only at the next opening or with the confirmation, so that no
// path (a state change that a button's request runs at once) frees a window while it is drawn.
// Opening over an open confirmation replaces (and frees) it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "GameStates/UI/UI_Window.h"

class Confirmation
{
public:
    Confirmation() = default;
    Confirmation(const Confirmation&) = delete;
    Confirmation& operator=(const Confirmation&) = delete;
    ~Confirmation() = default;

    void Open(const std::string& message, std::function<void()> onYes);
    // Marks the window to close after this frame's drawing ("No").
    void RequestClose() { m_closeRequested = true; }
    // Removes the window now (the screen's own paths, outside the drawing).
    void Close();
    bool IsOpen() const { return m_window != nullptr; }
    UI_Window* GetWindow() const { return m_window.get(); }

    // The screen's GUI hook: the confirmation while one is open, else the main window; then a
    // requested close.
    void DrawInsteadOf(UI_Window* mainWindow);

private:
    std::unique_ptr<UI_Window> m_window;
    // The last closed window, kept until it can no longer be in the middle of its drawing.
    std::unique_ptr<UI_Window> m_closed;
    bool m_closeRequested = false;
};
