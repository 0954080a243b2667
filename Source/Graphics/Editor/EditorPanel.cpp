/*
 * Draws editable values as ImGui widgets and writes the edits back through pointers to memory
 * owned elsewhere. Property groups are walked recursively, each field going through DrawField to
 * StorePropertyValue; an EditorPanel walks a flat list of controls, whose number, check box and
 * colour edits go through Store. Widgets edit a local copy, so the target changes only after the
 * store step has checked and clamped the new value. The Set functions reach the same Store without
 * any GUI, whereas Draw and Press set a button's flag directly. Drawing needs an open ImGui
 * window, and controls must be added in the order they are to appear.
 */
#include "Graphics/Editor/EditorPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace editor
{
namespace
{
// Drag speed of a number field: a small step per pixel, so that fine values can be reached.
constexpr float kDragSpeed = 0.05f;
constexpr float kIntDragSpeed = 0.2f;

// The strict comparison makes equal or reversed bounds count as no range, which also keeps
// std::clamp from being called with its bounds the wrong way round.
bool HasFloatRange(const PropertyRange& range)
{
    return range.lower.asFloat < range.upper.asFloat;
}

bool HasIntRange(const PropertyRange& range)
{
    return range.lower.asInt < range.upper.asInt;
}

bool HasUnsignedRange(const PropertyRange& range)
{
    return range.lower.asUnsigned < range.upper.asUnsigned;
}

// value within [lower, upper], rounded to the nearest whole number.
template <class T>
T ClampWhole(double value, double lower, double upper)
{
    // Clamping comes first so that llround never sees a value outside T, not even an infinity. The
    // bounds are whole numbers, so rounding cannot step past them: with 0 to 10, 2.5 becomes 3 and
    // 10.4 becomes 10.
    return static_cast<T>(std::llround(std::clamp(value, lower, upper)));
}

// Compares in the target's own type, so a value that differs only before conversion is no change.
// The changed flag is only ever raised here; lowering it is left to its owner.
template <class T>
bool Write(T* target, T value, bool* changed)
{
    if (*target == value)
        return false;
    *target = value;
    if (changed != nullptr)
        *changed = true;
    return true;
}

// Returns true only when the stored value really changed, not whenever ImGui reports an edit:
// dragging further against a bound clamps to the same number and gives false.
bool DrawField(PropertyField& field)
{
    const char* label = field.label.c_str();
    // A field without storage still shows its label, greyed out, so that it keeps its place in the
    // list.
    if (field.value == nullptr)
    {
        ImGui::TextDisabled("%s", label);
        return false;
    }
    switch (field.kind)
    {
        case kPropertyBool:
        {
            bool value = *static_cast<bool*>(field.value);
            return ImGui::Checkbox(label, &value) && StorePropertyValue(field, value ? 1.0 : 0.0);
        }
        case kPropertyFloat:
        {
            float value = *static_cast<float*>(field.value);
            const bool ranged = HasFloatRange(field.range);
            // ImGui's drag fields treat equal bounds as unbounded, so 0 and 0 stand for no range.
            const float lower = ranged ? field.range.lower.asFloat : 0.0f;
            const float upper = ranged ? field.range.upper.asFloat : 0.0f;
            return ImGui::DragFloat(label, &value, kDragSpeed, lower, upper, kNumberFormat) &&
                   StorePropertyValue(field, value);
        }
        case kPropertyInt:
        {
            int value = *static_cast<std::int32_t*>(field.value);
            // A slider needs two ends to map its width onto, so an integer without a range gets a
            // drag field instead.
            const bool ranged = HasIntRange(field.range);
            const bool edited =
                ranged ? ImGui::SliderInt(label, &value, field.range.lower.asInt, field.range.upper.asInt)
                       : ImGui::DragInt(label, &value, kIntDragSpeed);
            return edited && StorePropertyValue(field, value);
        }
        case kPropertyUnsigned:
        {
            // Shown through an int: the ranges the game builds are small.
            const std::uint32_t stored = *static_cast<std::uint32_t*>(field.value);
            // Limited before the cast so that a large value does not turn negative: 3000000000 is
            // shown as 2147483647. Only the copy is limited; the stored number stays as it is
            // until the user edits it.
            int value = static_cast<int>(std::min<std::uint32_t>(stored, std::numeric_limits<int>::max()));
            const bool ranged = HasUnsignedRange(field.range);
            const int lower = ranged ? static_cast<int>(field.range.lower.asUnsigned) : 0;
            const int upper = ranged ? static_cast<int>(std::min<std::uint32_t>(
                                           field.range.upper.asUnsigned, std::numeric_limits<int>::max()))
                                     : std::numeric_limits<int>::max();
            return ImGui::SliderInt(label, &value, lower, upper) && StorePropertyValue(field, value);
        }
        default:
            ImGui::TextDisabled("%s", label);
            return false;
    }
}
}  // namespace

// A double holds every float, 32-bit signed and 32-bit unsigned value exactly, so one parameter
// serves all the kinds without loss.
bool StorePropertyValue(PropertyField& field, double value)
{
    // NaN has to be stopped here, because std::clamp would let it through and llround has no
    // defined result for it.
    if (field.value == nullptr || std::isnan(value))
        return false;
    const PropertyRange& range = field.range;
    switch (field.kind)
    {
        case kPropertyBool:
            return Write(static_cast<bool*>(field.value), value != 0.0, field.changed);
        case kPropertyFloat:
        {
            // With a range, an infinity simply lands on the nearer bound. Without one, anything
            // too large for a float is refused, since the cast below could not represent it.
            if (HasFloatRange(range))
                value = std::clamp(value, static_cast<double>(range.lower.asFloat),
                                   static_cast<double>(range.upper.asFloat));
            else if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
                return false;
            return Write(static_cast<float*>(field.value), static_cast<float>(value), field.changed);
        }
        case kPropertyInt:
        {
            // Without a range the limits of the type take over, so an oversized or infinite value
            // is stored as the nearest end instead of overflowing.
            const double lower =
                HasIntRange(range) ? range.lower.asInt : std::numeric_limits<std::int32_t>::min();
            const double upper =
                HasIntRange(range) ? range.upper.asInt : std::numeric_limits<std::int32_t>::max();
            return Write(static_cast<std::int32_t*>(field.value),
                         ClampWhole<std::int32_t>(value, lower, upper), field.changed);
        }
        case kPropertyUnsigned:
        {
            // The lower limit of 0 also covers fields without a range: -3 is stored as 0 and does
            // not wrap to a huge number.
            const double lower = HasUnsignedRange(range) ? range.lower.asUnsigned : 0.0;
            const double upper =
                HasUnsignedRange(range) ? range.upper.asUnsigned : std::numeric_limits<std::uint32_t>::max();
            return Write(static_cast<std::uint32_t*>(field.value),
                         ClampWhole<std::uint32_t>(value, lower, upper), field.changed);
        }
        default:
            return false;
    }
}

// Only fields are matched, never a group's own name. When labels repeat, the first one in drawing
// order wins, including one inside an earlier nested group. The result points into the group's own
// entries, so it is valid only as long as they are.
PropertyField* FindPropertyField(PropertyGroup& group, const std::string& label)
{
    for (PropertyEntry& entry : group.entries)
    {
        if (entry.isGroup)
        {
            if (PropertyField* found = FindPropertyField(entry.group, label))
                return found;
        }
        else if (entry.field.label == label)
        {
            return &entry.field;
        }
    }
    return nullptr;
}

bool DrawPropertyGroup(PropertyGroup& group, bool asTreeNode)
{
    // TreePop may be called only after TreeNodeEx has returned true, so a closed node leaves
    // before reaching it. Its fields are then not drawn and report no change.
    if (asTreeNode && !ImGui::TreeNodeEx(group.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
        return false;
    bool changed = false;
    int index = 0;
    for (PropertyEntry& entry : group.entries)
    {
        // The index keeps entries with equal labels apart, as ImGui otherwise derives a widget's
        // identity from its label. Reordering entries therefore also moves ImGui's remembered
        // state, such as which nodes are open.
        ImGui::PushID(index++);
        // The |= always evaluates its right side, so the remaining entries are still drawn after
        // one has changed. A || here would make them vanish for that frame.
        changed |= entry.isGroup ? DrawPropertyGroup(entry.group, true) : DrawField(entry.field);
        ImGui::PopID();
    }
    if (asTreeNode)
        ImGui::TreePop();
    return changed;
}

void EditorPanel::Add(EditorControl control)
{
    m_controls.push_back(std::move(control));
}

// A section is an ordinary entry in the list and owns nothing: controls belong to it purely by
// following it, up to the next section entry. Returning the panel lets the builder chain its
// calls.
EditorPanel& EditorPanel::Section(const std::string& label)
{
    EditorControl control;
    control.kind = EditorControl::Kind::Section;
    control.label = label;
    Add(std::move(control));
    return *this;
}

EditorPanel& EditorPanel::Text(const std::string& label)
{
    EditorControl control;
    control.kind = EditorControl::Kind::Text;
    control.label = label;
    Add(std::move(control));
    return *this;
}

EditorPanel& EditorPanel::Float(const std::string& label, float* value, float lower, float upper)
{
    EditorControl control;
    control.kind = EditorControl::Kind::Float;
    control.label = label;
    control.values = value;
    control.lower = lower;
    control.upper = upper;
    Add(std::move(control));
    return *this;
}

// The two ends are separate pointers, so they need not lie next to each other in memory.
EditorPanel& EditorPanel::FloatRange(const std::string& label, float* minimum, float* maximum, float lower,
                                     float upper)
{
    EditorControl control;
    control.kind = EditorControl::Kind::FloatRange;
    control.label = label;
    control.values = minimum;
    control.top = maximum;
    control.lower = lower;
    control.upper = upper;
    Add(std::move(control));
    return *this;
}

EditorPanel& EditorPanel::Bool(const std::string& label, bool* value)
{
    EditorControl control;
    control.kind = EditorControl::Kind::Bool;
    control.label = label;
    control.flag = value;
    Add(std::move(control));
    return *this;
}

// rgba must point to four consecutive floats. Store applies its own 0 to 1 limits to colours, so
// altering the bounds set here does not widen what can be stored.
EditorPanel& EditorPanel::Color(const std::string& label, float* rgba)
{
    EditorControl control;
    control.kind = EditorControl::Kind::Color;
    control.label = label;
    control.values = rgba;
    control.lower = 0.0f;
    control.upper = 1.0f;
    Add(std::move(control));
    return *this;
}

// A press only sets the flag to true; whoever owns it has to clear it after acting on it, or the
// press will seem to repeat.
EditorPanel& EditorPanel::Button(const std::string& label, bool* pressed)
{
    EditorControl control;
    control.kind = EditorControl::Kind::Button;
    control.label = label;
    control.flag = pressed;
    Add(std::move(control));
    return *this;
}

bool EditorPanel::Draw()
{
    bool changed = false;
    // Starts open so that controls ahead of the first section are drawn. Each section entry then
    // replaces it for the controls that follow.
    bool sectionOpen = true;
    int index = 0;
    for (EditorControl& control : m_controls)
    {
        // Pushed for hidden controls too, so a control keeps the same ID whether or not the
        // sections above it are open.
        ImGui::PushID(index++);
        const char* label = control.label.c_str();
        const bool bounded = control.lower < control.upper;
        const float lower = bounded ? control.lower : 0.0f;
        const float upper = bounded ? control.upper : 0.0f;
        switch (control.kind)
        {
            case EditorControl::Kind::Section:
                // An empty label is tested first, so no header is drawn and the following controls
                // are shown. A collapsing header needs no matching pop, unlike a tree node.
                sectionOpen =
                    control.label.empty() || ImGui::CollapsingHeader(label, ImGuiTreeNodeFlags_DefaultOpen);
                break;
            case EditorControl::Kind::Text:
                if (sectionOpen)
                    ImGui::TextUnformatted(label);
                break;
            case EditorControl::Kind::Float:
                if (sectionOpen)
                {
                    float values[kStoredValues] = {*control.values};
                    if (ImGui::DragFloat(label, &values[0], kDragSpeed, lower, upper, kNumberFormat))
                        changed |= Store(control, values);
                }
                break;
            case EditorControl::Kind::FloatRange:
                if (sectionOpen)
                {
                    float values[kStoredValues] = {*control.values, *control.top};
                    if (ImGui::DragFloatRange2(label, &values[0], &values[1], kDragSpeed, lower, upper,
                                               kNumberFormat, kNumberFormat))
                        changed |= Store(control, values);
                }
                break;
            case EditorControl::Kind::Bool:
                if (sectionOpen)
                {
                    bool value = *control.flag;
                    if (ImGui::Checkbox(label, &value))
                    {
                        // The check box state travels as 1 or 0 in the shared float array, which
                        // lets Store take every kind through one signature.
                        const float stored[kStoredValues] = {value ? 1.0f : 0.0f};
                        changed |= Store(control, stored);
                    }
                }
                break;
            case EditorControl::Kind::Color:
                if (sectionOpen)
                {
                    float values[kStoredValues] = {control.values[0], control.values[1], control.values[2],
                                                   control.values[3]};
                    // The Float flag shows the components as 0 to 1, matching how they are stored,
                    // instead of 0 to 255.
                    if (ImGui::ColorEdit4(label, values, ImGuiColorEditFlags_Float))
                        changed |= Store(control, values);
                }
                break;
            case EditorControl::Kind::Button:
                if (sectionOpen && ImGui::Button(label))
                {
                    *control.flag = true;
                    // A press counts as a change even if the flag was already true. It bypasses
                    // Store, so m_changed has to be set here.
                    m_changed = changed = true;
                }
                break;
        }
        ImGui::PopID();
    }
    return changed;
}

// Reads only as many leading values as the control's kind uses; the rest are ignored. A refused
// value leaves both the target and m_changed untouched.
bool EditorPanel::Store(EditorControl& control, const float (&values)[kStoredValues])
{
    bool changed = false;
    auto write = [&changed](float* target, float value)
    {
        if (*target != value)
        {
            *target = value;
            changed = true;
        }
    };
    const bool bounded = control.lower < control.upper;
    auto fit = [&](float value) { return bounded ? std::clamp(value, control.lower, control.upper) : value; };
    switch (control.kind)
    {
        case EditorControl::Kind::Float:
            // Infinities are refused even when the control has bounds, unlike in
            // StorePropertyValue, where a range turns them into a bound.
            if (!std::isfinite(values[0]))
                return false;
            write(control.values, fit(values[0]));
            break;
        case EditorControl::Kind::FloatRange:
        {
            // Both ends are checked before either is written, so a bad one cannot leave the pair
            // half updated.
            if (!std::isfinite(values[0]) || !std::isfinite(values[1]))
                return false;
            // Sorting before clamping keeps low at or below high: 8 and 2 with bounds 0 to 5 are
            // stored as 2 and 5.
            const float low = fit(std::min(values[0], values[1]));
            const float high = fit(std::max(values[0], values[1]));
            write(control.values, low);
            write(control.top, high);
            break;
        }
        case EditorControl::Kind::Bool:
        {
            const bool value = values[0] != 0.0f;
            if (*control.flag != value)
            {
                *control.flag = value;
                changed = true;
            }
            break;
        }
        case EditorControl::Kind::Color:
            // All four components are checked first, so a NaN in the last one does not leave a
            // mixed colour. Infinities pass and are clamped to 0 or 1.
            for (int i = 0; i < 4; ++i)
                if (std::isnan(values[i]))
                    return false;
            for (int i = 0; i < 4; ++i) write(&control.values[i], std::clamp(values[i], 0.0f, 1.0f));
            break;
        default:
            return false;
    }
    // Accumulates, so a later store that changes nothing does not erase an earlier change.
    m_changed |= changed;
    return changed;
}

// Tracks the current section while scanning, since controls do not record it themselves. An empty
// section name matches everywhere and the first hit wins, so a label used in two sections needs
// the section name to reach the second.
EditorControl* EditorPanel::FindControl(const std::string& section, const std::string& label,
                                        EditorControl::Kind kind)
{
    std::string current;
    for (EditorControl& control : m_controls)
    {
        if (control.kind == EditorControl::Kind::Section)
        {
            current = control.label;
            continue;
        }
        if (control.kind == kind && control.label == label && (section.empty() || section == current))
            return &control;
    }
    return nullptr;
}

const EditorControl* EditorPanel::Find(const std::string& section, const std::string& label) const
{
    std::string current;
    for (const EditorControl& control : m_controls)
    {
        if (control.kind == EditorControl::Kind::Section)
        {
            // Section entries can be found too, but only when no section name is given, because a
            // section does not lie inside another.
            if (section.empty() && control.label == label)
                return &control;
            current = control.label;
            continue;
        }
        if (control.label == label && (section.empty() || section == current))
            return &control;
    }
    return nullptr;
}

// True means the control was found, not that its value changed: a refused or identical number
// still gives true. IsChanged tells whether anything was altered.
bool EditorPanel::SetFloat(const std::string& section, const std::string& label, float value)
{
    EditorControl* control = FindControl(section, label, EditorControl::Kind::Float);
    if (control == nullptr)
        return false;
    const float values[kStoredValues] = {value};
    Store(*control, values);
    return true;
}

bool EditorPanel::SetRange(const std::string& section, const std::string& label, float minimum, float maximum)
{
    EditorControl* control = FindControl(section, label, EditorControl::Kind::FloatRange);
    if (control == nullptr)
        return false;
    const float values[kStoredValues] = {minimum, maximum};
    Store(*control, values);
    return true;
}

bool EditorPanel::SetBool(const std::string& section, const std::string& label, bool value)
{
    EditorControl* control = FindControl(section, label, EditorControl::Kind::Bool);
    if (control == nullptr)
        return false;
    const float stored[kStoredValues] = {value ? 1.0f : 0.0f};
    Store(*control, stored);
    return true;
}

bool EditorPanel::SetColor(const std::string& section, const std::string& label, const float rgba[4])
{
    EditorControl* control = FindControl(section, label, EditorControl::Kind::Color);
    if (control == nullptr)
        return false;
    const float values[kStoredValues] = {rgba[0], rgba[1], rgba[2], rgba[3]};
    Store(*control, values);
    return true;
}

bool EditorPanel::Press(const std::string& label)
{
    // No section can be given, so of several buttons with the same label the first is pressed,
    // even if its section is collapsed on screen.
    EditorControl* control = FindControl("", label, EditorControl::Kind::Button);
    if (control == nullptr)
        return false;
    *control->flag = true;
    m_changed = true;
    return true;
}
}  // namespace editor
