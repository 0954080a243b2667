// One line (or several, split at '\n') of text in one of the GUI typeface's sizes and a colour.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "GameStates/UI/UI_C_Base.h"

struct ImFont;

class UI_C_Text : public UI_C_Base
{
public:
    // The font is looked up once, here: a size the engine's font table lacks raises
    // std::out_of_range (the table holds 26 and 52).
    UI_C_Text(const glm::vec2& position, const std::string& text, float fontSize, const glm::vec3& colour);
    UI_C_Text(const glm::vec2& position, std::string&& text, float fontSize, const glm::vec3& colour);

    void Draw() override;

    const std::string& GetText() const { return m_text; }
    const glm::vec3& GetColour() const { return m_colour; }

private:
    std::string m_text;
    ImFont* m_font;
    glm::vec3 m_colour;
    float m_alpha = 1.0f;
};
