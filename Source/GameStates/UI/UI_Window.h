// A GUI window with a position, a size, a background alpha, a title and GUI flags, that owns
// named components and draws each at its own position every frame it is drawn.
//
// The title is the GUI window's name: windows that share a title share one GUI window. The
// position and size apply the first time the GUI window shows (the GUI keeps them afterwards).
#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "Engine/Core/Tracer.h"
#include "GameStates/UI/UI_C_Base.h"

class UI_Window
{
public:
    // The GUI flags the screens use: no title bar, resize, move, scroll bar or collapse; and
    // the same without saved settings.
    static constexpr int kScreenFlags = 47;
    static constexpr int kUnsavedScreenFlags = 303;
    // The same plus auto-resize: a message box that fits its text.
    static constexpr int kMessageFlags = 367;

    class ComponentAlreadyAdded : public Tracer::Exception
    {
    public:
        explicit ComponentAlreadyAdded(const std::string& name)
            : Tracer::Exception("The component '" + name + "' has already been added!")
        {
        }
    };
    class ComponentNotAdded : public Tracer::Exception
    {
    public:
        explicit ComponentNotAdded(const std::string& name)
            : Tracer::Exception("The component '" + name + "' has not been added!")
        {
        }
    };
    class ComponentOverlap : public Tracer::Exception
    {
    public:
        ComponentOverlap(float x, float y)
            : Tracer::Exception("There is already a component at position { " + std::to_string(x) + ", " +
                                std::to_string(y) + " } has not been added!")
        {
        }
    };

    UI_Window() = default;
    UI_Window(const glm::vec2& position, const glm::vec2& size, float backgroundAlpha, std::string title, int flags);
    UI_Window(const UI_Window&) = delete;
    UI_Window& operator=(const UI_Window&) = delete;
    // Deletes the target's components, then takes everything of the source, which is left empty.
    UI_Window& operator=(UI_Window&& other) noexcept;
    ~UI_Window() = default;

    // Files the component under the name; the window owns it from here. A name that is present
    // keeps its component, and the one offered is deleted (the window owns what it is given).
    void AddComponent(const std::string& name, UI_C_Base* component);
    // Takes the component out without deleting it: the caller owns it again; null when absent.
    UI_C_Base* RemoveComponent(const std::string& name);
    // The component of that name, or null.
    UI_C_Base* FindComponent(const std::string& name) const;
    template <class T>
    T* Find(const std::string& name) const
    {
        return dynamic_cast<T*>(FindComponent(name));
    }
    // Deletes every component.
    void Clear();

    // Once per frame per window, inside the GUI frame.
    void Draw();

    // Keyboard focus over the buttons, in reading order (top to bottom, then left to right):
    // none at first; a step from none goes to the first (forward) or the last (backward) button.
    // The focused button shows a frame, also when the button itself is invisible.
    void MoveFocus(int step);
    void SetFocus(const std::string& name);
    void ClearFocus() { m_focus.clear(); }
    const std::string& GetFocus() const { return m_focus; }
    // Presses the focused button; false when nothing has the focus.
    bool PressFocused();

    const glm::vec2& GetPosition() const { return m_position; }
    const glm::vec2& GetSize() const { return m_size; }
    float GetBackgroundAlpha() const { return m_backgroundAlpha; }
    const std::string& GetTitle() const { return m_title; }
    int GetFlags() const { return m_flags; }
    std::size_t GetComponentCount() const { return m_components.size(); }

private:
    glm::vec2 m_position{0.0f, 0.0f};
    glm::vec2 m_size{0.0f, 0.0f};
    float m_backgroundAlpha = 0.0f;
    std::string m_title;
    int m_flags = 0;
    // By name: each component places itself, so the order only keeps drawing the same every run.
    std::map<std::string, std::unique_ptr<UI_C_Base>> m_components;
    std::string m_focus;
};
