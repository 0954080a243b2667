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
    // A label wider than its button would be cut off at the button's edges ("Back to Main Me"):
    // such a button grows to fit it, as much to the left as to the right, so it stays centred
    // where the screen placed it.
    ImVec2 drawn(size.x, size.y);
    const float needed = ImGui::CalcTextSize(label.c_str(), nullptr, true).x + 2.0f * ImGui::GetStyle().FramePadding.x;
    if (needed > drawn.x)
    {
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() - 0.5f * (needed - drawn.x));
        drawn.x = needed;
    }
    const bool pressed = ImGui::Button(label.c_str(), drawn);
    ImGui::PopFont();
    ImGui::PopStyleColor(3);
    return pressed;
}
}  // namespace ui_button
