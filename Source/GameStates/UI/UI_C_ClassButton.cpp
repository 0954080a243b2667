#include "GameStates/UI/UI_C_ClassButton.h"

#include <imgui.h>

#include "Audio/SoundEvent.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Engine.h"
#include "Graphics/Hud/FontTable.h"

namespace
{
// The share of the base colour a button shows at rest, under the mouse and while held.
constexpr float kNormalShare = 0.5f;
constexpr float kHoveredShare = 0.65f;
constexpr float kActiveShare = 0.8f;

glm::vec4 Scaled(const glm::vec4& base, float share)
{
    return {base.r * share, base.g * share, base.b * share, base.a};
}

ImVec4 ToGui(const glm::vec4& colour) { return ImVec4(colour.r, colour.g, colour.b, colour.a); }
}  // namespace

namespace ui_button
{
Colours DeriveColours(const glm::vec4& base)
{
    return {Scaled(base, kNormalShare), Scaled(base, kHoveredShare), Scaled(base, kActiveShare)};
}

ImFont* LookUpFont(float fontSize) { return GetEngine()->GetFontTable().GetFont(fontSize); }

void PlayPressSound()
{
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, "SFX/Menus/sfx_menu_forward"));
}

bool DrawButton(const std::string& label, const glm::vec2& size, ImFont* font, const Colours& colours)
{
    ImGui::PushStyleColor(ImGuiCol_Button, ToGui(colours.normal));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ToGui(colours.hovered));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ToGui(colours.active));
    ImGui::PushFont(font);
    const bool pressed = ImGui::Button(label.c_str(), ImVec2(size.x, size.y));
    ImGui::PopFont();
    ImGui::PopStyleColor(3);
    return pressed;
}
}  // namespace ui_button
