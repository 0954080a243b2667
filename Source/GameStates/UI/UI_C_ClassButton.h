// A GUI button over a small functor: a press (a click, or Press from a screen's own key
// handling) plays the menu's forward sound and then runs the functor.
//
// The label is also the button's GUI identifier, so labels within one window must differ (the
// main menu's invisible buttons use runs of spaces of different lengths). The functor is held
// by value; functors that own a game state free it when the button goes.
#pragma once

#include <string>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "GameStates/UI/UI_C_Base.h"

struct ImFont;

namespace ui_button
{
// The three colours a button shows, derived once from its base colour.
struct Colours
{
    glm::vec4 normal;
    glm::vec4 hovered;
    glm::vec4 active;
};
Colours DeriveColours(const glm::vec4& base);
ImFont* LookUpFont(float fontSize);
// Posts the press sound, "SFX/Menus/sfx_menu_forward".
void PlayPressSound();
// Draws the button; true when the GUI reports it pressed this frame.
bool DrawButton(const std::string& label, const glm::vec2& size, ImFont* font, const Colours& colours);
}  // namespace ui_button

template <class F>
class UI_C_ClassButton : public UI_C_Base
{
public:
    UI_C_ClassButton(const glm::vec2& position, F functor, std::string label, const glm::vec2& size, float fontSize,
                     const glm::vec4& baseColour)
        : UI_C_Base(position), m_label(std::move(label)), m_size(size), m_functor(std::move(functor)),
          m_font(ui_button::LookUpFont(fontSize)), m_colours(ui_button::DeriveColours(baseColour))
    {
    }

    void Draw() override
    {
        if (ui_button::DrawButton(m_label, m_size, m_font, m_colours))
            Press();
    }

    // What a click does: the sound, then the functor.
    void Press() override
    {
        ui_button::PlayPressSound();
        m_functor();
    }

    bool IsFocusable() const override { return true; }

    const std::string& GetLabel() const { return m_label; }
    const glm::vec2& GetSize() const { return m_size; }
    const ui_button::Colours& GetColours() const { return m_colours; }
    F& GetFunctor() { return m_functor; }

private:
    std::string m_label;
    glm::vec2 m_size;
    F m_functor;
    ImFont* m_font;
    ui_button::Colours m_colours;
};
