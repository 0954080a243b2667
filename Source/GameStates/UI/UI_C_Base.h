// The base of every component a UI_Window owns: a position in pixels relative to the window,
// and the drawing it does inside the GUI window that is open while the window draws.
#pragma once

#include <glm/vec2.hpp>

class UI_C_Base
{
public:
    explicit UI_C_Base(const glm::vec2& position) : m_position(position) {}
    UI_C_Base(const UI_C_Base&) = delete;
    UI_C_Base& operator=(const UI_C_Base&) = delete;
    virtual ~UI_C_Base() = default;

    // Called only by UI_Window::Draw, with the cursor already placed at the component.
    virtual void Draw() = 0;
    // What a click does; nothing for components that are not buttons. Tests press buttons here.
    virtual void Press() {}
    // Whether the keyboard focus can rest on it (buttons).
    virtual bool IsFocusable() const { return false; }

    const glm::vec2& GetPosition() const { return m_position; }

private:
    glm::vec2 m_position;
};
