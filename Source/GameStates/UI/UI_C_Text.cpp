/*
 * Draws a stored string with a font found at construction, restoring the GUI's font and colour
 * afterwards.
 */
#include "GameStates/UI/UI_C_Text.h"

#include <imgui.h>

#include <utility>

#include "Engine/Engine.h"
#include "Graphics/Hud/FontTable.h"

// The explicit copy is a temporary, which selects the rvalue constructor; passing text itself
// would make this constructor delegate to itself.
UI_C_Text::UI_C_Text(const glm::vec2& position, const std::string& text, float fontSize, const glm::vec3& colour)
    : UI_C_Text(position, std::string(text), fontSize, colour)
{
}

UI_C_Text::UI_C_Text(const glm::vec2& position, std::string&& text, float fontSize, const glm::vec3& colour)
    : UI_C_Base(position), m_text(std::move(text)), m_font(GetEngine()->GetFontTable().GetFont(fontSize)),
      m_colour(colour)
{
}

void UI_C_Text::Draw()
{
    ImGui::PushFont(m_font);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(m_colour.r, m_colour.g, m_colour.b, m_alpha));
    ImGui::TextUnformatted(m_text.c_str());
    ImGui::PopStyleColor();
    ImGui::PopFont();
}
