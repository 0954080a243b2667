#include "Graphics/Hud/LevelTimer.h"

#include <imgui.h>

#include <cstdio>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/Hud/GuiFrame.h"

namespace
{
const char* const kWindowTitle = "Time Left";
const char* const kBarObject = "OrbriskIcon_TimerBarGlow";
// The box: centred on the window's middle (half its 90-pixel width to the left), 15 pixels down.
constexpr float kBoxHalfWidth = 45.0f;
constexpr float kBoxTop = 15.0f;
constexpr float kBoxWidth = 90.0f;
constexpr float kBoxHeight = 40.0f;
constexpr float kTextIndent = 17.0f;
// The full bar spans the screen: 2 in normalised device coordinates.
constexpr float kFullBarWidth = 2.0f;
constexpr int kSecondsPerMinute = 60;
}  // namespace

LevelTimer::LevelTimer(unsigned seconds)
    : m_remaining(static_cast<float>(seconds)), m_total(static_cast<float>(seconds))
{
}

std::string LevelTimer::FormatTime(float seconds)
{
    const int minutes = static_cast<int>(seconds / kSecondsPerMinute);
    const int rest = static_cast<int>(seconds) % kSecondsPerMinute;
    char text[32];
    std::snprintf(text, sizeof(text), "%02d:%02d", minutes, rest);
    return text;
}

void LevelTimer::Draw() const
{
    if (!IsGuiFrameOpen())
        return;
    // The box is 90 pixels wide unless the font needs more for "00:00", which would otherwise
    // be cut off; it grows around the window's middle.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float needed = kTextIndent + ImGui::CalcTextSize("00:00").x + 2.0f * style.WindowPadding.x;
    const float width = needed > kBoxWidth ? needed : kBoxWidth;
    const float windowWidth = static_cast<float>(GetEngine()->GetWindowSize().first);
    ImGui::SetNextWindowPos(ImVec2(windowWidth * 0.5f - kBoxHalfWidth * (width / kBoxWidth), kBoxTop), ImGuiCond_Once);
    ImGui::SetNextWindowSize(ImVec2(width, kBoxHeight), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.0f);
    // A bare box: this GUI version draws a window border unless told not to.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin(kWindowTitle, nullptr, kDisplayOnlyWindowFlags);
    ImGui::PopStyleVar();
    ImGui::Indent(kTextIndent);
    ImGui::TextUnformatted(FormatTime(m_remaining).c_str());
    ImGui::End();
}

void LevelTimer::ScaleBar() const
{
    GameObject* bar = FindObject(kBarObject);
    if (bar == nullptr || !bar->HasComponent<TransformComponent>("Default"))
        return;
    const float share = m_total > 0.0f ? m_remaining / m_total : 0.0f;
    bar->GetComponent<TransformComponent>("Default")->SetScaleOnX(share * kFullBarWidth);
}

bool LevelTimer::UpdateAndDraw(float dt)
{
    Draw();
    ScaleBar();
    if (m_remaining == 0.0f)
        return true;
    if (!m_paused)
    {
        m_remaining -= dt;
        if (m_remaining < 0.0f)
        {
            m_remaining = 0.0f;
            return true;
        }
        if (m_remaining > m_total)
            m_remaining = m_total;
    }
    return m_remaining == 0.0f;
}
