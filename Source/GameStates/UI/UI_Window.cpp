#include "GameStates/UI/UI_Window.h"

#include <imgui.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
// The first line of a window starts this far below its top: one line of the base font.
constexpr float kTopMargin = 26.0f;  // pixels
// The frame round the focused button.
constexpr float kFocusThickness = 3.0f;  // pixels
constexpr float kFocusRounding = 6.0f;   // pixels
const ImU32 kFocusColour = IM_COL32(56, 214, 255, 230);
}  // namespace

UI_Window::UI_Window(const glm::vec2& position, const glm::vec2& size, float backgroundAlpha, std::string title,
                     int flags)
    : m_position(position), m_size(size), m_backgroundAlpha(backgroundAlpha), m_title(std::move(title)),
      m_flags(flags)
{
}

UI_Window& UI_Window::operator=(UI_Window&& other) noexcept
{
    if (this == &other)
        return *this;
    m_components.clear();
    m_position = other.m_position;
    m_size = other.m_size;
    m_backgroundAlpha = other.m_backgroundAlpha;
    m_title = std::move(other.m_title);
    m_flags = other.m_flags;
    m_components = std::move(other.m_components);
    m_focus = std::move(other.m_focus);
    other.m_components.clear();
    other.m_title.clear();
    other.m_focus.clear();
    return *this;
}

void UI_Window::AddComponent(const std::string& name, UI_C_Base* component)
{
    std::unique_ptr<UI_C_Base> owned(component);
    m_components.emplace(name, std::move(owned));
}

UI_C_Base* UI_Window::RemoveComponent(const std::string& name)
{
    const auto found = m_components.find(name);
    if (found == m_components.end())
        return nullptr;
    if (m_focus == name)
        m_focus.clear();
    UI_C_Base* const component = found->second.release();
    m_components.erase(found);
    return component;
}

UI_C_Base* UI_Window::FindComponent(const std::string& name) const
{
    const auto found = m_components.find(name);
    return found != m_components.end() ? found->second.get() : nullptr;
}

void UI_Window::Clear()
{
    m_components.clear();
    m_focus.clear();
}

void UI_Window::MoveFocus(int step)
{
    std::vector<std::pair<glm::vec2, const std::string*>> buttons;
    for (const auto& entry : m_components)
        if (entry.second->IsFocusable())
            buttons.emplace_back(entry.second->GetPosition(), &entry.first);
    if (buttons.empty() || step == 0)
        return;
    std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    const int count = static_cast<int>(buttons.size());
    int index = -1;
    for (int i = 0; i < count; ++i)
        if (*buttons[i].second == m_focus)
            index = i;
    if (index < 0)
        index = step > 0 ? 0 : count - 1;
    else
        index = ((index + step) % count + count) % count;
    m_focus = *buttons[index].second;
}

void UI_Window::SetFocus(const std::string& name)
{
    const UI_C_Base* component = FindComponent(name);
    if (component != nullptr && component->IsFocusable())
        m_focus = name;
}

bool UI_Window::PressFocused()
{
    UI_C_Base* component = m_focus.empty() ? nullptr : FindComponent(m_focus);
    if (component == nullptr)
        return false;
    component->Press();
    return true;
}

void UI_Window::Draw()
{
    // A window built without a title is an empty slot; the GUI refuses nameless windows.
    if (m_title.empty())
        return;
    // Every frame, not once: the GUI keeps a window's place by its title for the whole run, and
    // screens share titles (the main menu's and the victory and game-over overlays' windows are
    // all " "), so a place set once would be the first screen's for all of them. The windows
    // cannot be moved or resized by the player, so nothing is lost.
    ImGui::SetNextWindowSize(ImVec2(m_size.x, m_size.y), ImGuiCond_Always);
    ImGui::SetNextWindowPos(ImVec2(m_position.x, m_position.y), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(m_backgroundAlpha);
    // A window without a background is only a place for its components: no frame line either.
    const bool bare = m_backgroundAlpha <= 0.0f;
    if (bare)
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin(m_title.c_str(), nullptr, m_flags);
    if (bare)
        ImGui::PopStyleVar();
    for (const auto& entry : m_components)
    {
        const glm::vec2& at = entry.second->GetPosition();
        ImGui::SetCursorPos(ImVec2(0.0f, at.y + kTopMargin));
        ImGui::Indent(at.x);
        entry.second->Draw();
        if (entry.first == m_focus)
            ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), kFocusColour,
                                                kFocusRounding, 0, kFocusThickness);
        ImGui::Unindent(at.x);
    }
    ImGui::End();
}
