// The developer editor's panels, drawn with the GUI library inside an open GUI frame.
//
// Two kinds of panel share the same rule: a widget hands its new value to a store function,
// which clamps it into the control's range, writes it and notes the change. The drawing calls
// that function and nothing else writes, so a test can set a value exactly as a widget would
// and see what the panel did with it.
//
// - A component's editor description (PropertyGroup) is drawn by DrawPropertyGroup: child
//   groups as tree nodes, bools as check boxes, numbers as drag fields within the field's range.
// - An EditorPanel is a list of controls in collapsible sections (numbers, number ranges,
//   check boxes, colours and buttons) over values that its builder owns.
#pragma once

#include <string>
#include <vector>

#include "Engine/Objects/PropertyGroup.h"

namespace editor
{
// How every editor number is shown.
constexpr const char* kNumberFormat = "%.3f";

// Writes value into the field as its kind says, clamped into its range (a range whose bounds
// are equal is no range: floats then go unclamped, a NaN or an infinity is refused); sets the
// field's changed flag when the stored value differs. Returns whether it did.
bool StorePropertyValue(PropertyField& field, double value);
// The field of that label, searched depth first; null when there is none.
PropertyField* FindPropertyField(PropertyGroup& group, const std::string& label);
// Draws the group's fields. The group itself is a tree node unless asTreeNode is false (a
// component's own group, drawn under a heading of its own). Returns whether a value changed.
bool DrawPropertyGroup(PropertyGroup& group, bool asTreeNode = true);

struct EditorControl
{
    enum class Kind
    {
        Section,     // opens a collapsible section; the following controls belong to it (an
                     // empty label ends the sections: what follows is always shown)
        Text,        // a line of text
        Float,       // values[0]
        FloatRange,  // values[0] .. *top (kept in order)
        Bool,        // *flag
        Color,       // values[0..3], RGBA, each within 0 .. 1
        Button,      // *flag set when pressed
    };
    Kind kind = Kind::Float;
    std::string label;
    float* values = nullptr;
    float* top = nullptr;
    bool* flag = nullptr;
    // Bounds of Float and FloatRange values; equal bounds: none.
    float lower = 0.0f;
    float upper = 0.0f;
};

class EditorPanel
{
public:
    // Controls are listed in drawing order; a control before the first section is drawn at the
    // top. The pointers must stay valid while the panel is used.
    EditorPanel& Section(const std::string& label);
    EditorPanel& EndSection() { return Section(""); }
    EditorPanel& Text(const std::string& label);
    EditorPanel& Float(const std::string& label, float* value, float lower = 0.0f, float upper = 0.0f);
    EditorPanel& FloatRange(const std::string& label, float* minimum, float* maximum, float lower = 0.0f,
                            float upper = 0.0f);
    EditorPanel& Bool(const std::string& label, bool* value);
    EditorPanel& Color(const std::string& label, float* rgba);
    EditorPanel& Button(const std::string& label, bool* pressed);

    // Draws every control with the GUI library (sections as collapsing headers). Returns
    // whether anything changed or was pressed.
    bool Draw();

    // The model side of the widgets, for code and tests: the control of that label (within the
    // named section, or anywhere when section is empty). Each returns false when there is no
    // such control of that kind; otherwise the value is stored as the widget would store it.
    bool SetFloat(const std::string& section, const std::string& label, float value);
    bool SetRange(const std::string& section, const std::string& label, float minimum, float maximum);
    bool SetBool(const std::string& section, const std::string& label, bool value);
    bool SetColor(const std::string& section, const std::string& label, const float rgba[4]);
    bool Press(const std::string& label);

    const EditorControl* Find(const std::string& section, const std::string& label) const;
    const std::vector<EditorControl>& GetControls() const { return m_controls; }
    // Whether a value was changed or a button pressed since the panel was built.
    bool IsChanged() const { return m_changed; }

private:
    EditorControl* FindControl(const std::string& section, const std::string& label,
                               EditorControl::Kind kind);
    // Room for the most values a control holds (a colour's four); a control reads its own kind's
    // first ones.
    static constexpr int kStoredValues = 4;
    // The widget's new values, clamped and written; notes a change and returns whether there
    // was one. Non-finite numbers are refused.
    bool Store(EditorControl& control, const float (&values)[kStoredValues]);
    void Add(EditorControl control);

    std::vector<EditorControl> m_controls;
    bool m_changed = false;
};
}  // namespace editor
