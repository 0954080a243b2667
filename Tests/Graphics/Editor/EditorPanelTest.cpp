// How an editor field stores what its widget hands over: clamped into the field's range by its
// kind, non-numbers refused, the changed flag set only by a real change.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "Engine/Objects/PropertyGroup.h"
#include "Graphics/Editor/EditorPanel.h"

namespace
{
// Builds a field bound to the caller's variables. Both value and changed are raw pointers, so
// those variables must outlive the field, and either pointer may be null.
PropertyField Field(void* value, int kind, PropertyValue lower, PropertyValue upper, bool* changed)
{
    PropertyField field;
    field.value = value;
    field.kind = kind;
    field.label = "field";
    field.range.lower = lower;
    field.range.upper = upper;
    field.changed = changed;
    return field;
}
}  // namespace

TEST(EditorPanel, AFieldStoresWhatItsKindAndRangeAllow)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A default-made value passed as both bounds means the field has no range, leaving only the
    // limits of its type.
    const PropertyValue none;
    struct Case
    {
        const char* what;
        int kind;
        PropertyValue lower;
        PropertyValue upper;
        double set;
        // Expected both as the return value and as the changed flag: false for a refused number
        // and also for one equal to the current value.
        bool stored;
        double expected;  // the value afterwards (it starts at 5)
    };
    // The rows fix the order of the rules. NaN is refused before any clamping, so it leaves 5 even
    // in the range 1 to 10. Infinity is clamped to 10 where a range exists and refused where none
    // does. Integers are rounded, 6.6 to 7, and held within their type: 1.0e12 becomes the largest
    // int32, and -4 becomes 0 for an unsigned field instead of wrapping.
    const Case cases[] = {
        {"float within its range", kPropertyFloat, PropertyValue::FromFloat(0), PropertyValue::FromFloat(10),
         7.5, true, 7.5},
        {"float above its range", kPropertyFloat, PropertyValue::FromFloat(0), PropertyValue::FromFloat(10),
         12, true, 10},
        {"float below its range", kPropertyFloat, PropertyValue::FromFloat(0), PropertyValue::FromFloat(10),
         -3, true, 0},
        {"float without a range", kPropertyFloat, none, none, -1.0e6, true, -1.0e6},
        {"float NaN", kPropertyFloat, none, none, nan, false, 5},
        {"float infinity", kPropertyFloat, none, none, inf, false, 5},
        {"float infinity in a range", kPropertyFloat, PropertyValue::FromFloat(0),
         PropertyValue::FromFloat(10), inf, true, 10},
        {"same float", kPropertyFloat, none, none, 5, false, 5},
        {"int rounded", kPropertyInt, none, none, 6.6, true, 7},
        {"int within its range", kPropertyInt, PropertyValue::FromInt(-2), PropertyValue::FromInt(3), -9,
         true, -2},
        {"int beyond its type", kPropertyInt, none, none, 1.0e12, true,
         std::numeric_limits<std::int32_t>::max()},
        {"unsigned above its range", kPropertyUnsigned, PropertyValue::FromUnsigned(1),
         PropertyValue::FromUnsigned(10), 12, true, 10},
        {"unsigned below its range", kPropertyUnsigned, PropertyValue::FromUnsigned(1),
         PropertyValue::FromUnsigned(10), 0, true, 1},
        {"unsigned negative", kPropertyUnsigned, none, none, -4, true, 0},
        {"unsigned NaN", kPropertyUnsigned, PropertyValue::FromUnsigned(1), PropertyValue::FromUnsigned(10),
         nan, false, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Fresh variables for each row keep one case's write from reaching the next.
        float f = 5.0f;
        std::int32_t i = 5;
        std::uint32_t u = 5;
        // The kind is all that tells the store what the untyped pointer refers to, so the two must
        // agree. The casts give the branches of the conditional one common type.
        void* value = c.kind == kPropertyFloat ? static_cast<void*>(&f)
                      : c.kind == kPropertyInt ? static_cast<void*>(&i)
                                               : static_cast<void*>(&u);
        bool changed = false;
        PropertyField field = Field(value, c.kind, c.lower, c.upper, &changed);
        EXPECT_EQ(editor::StorePropertyValue(field, c.set), c.stored);
        // The flag started false, so it shows whether this one store raised it.
        EXPECT_EQ(changed, c.stored);
        const double after = c.kind == kPropertyFloat ? static_cast<double>(f)
                             : c.kind == kPropertyInt ? static_cast<double>(i)
                                                      : static_cast<double>(u);
        // A float or a 32-bit integer widens to double without loss, so one comparison serves all
        // three kinds.
        EXPECT_DOUBLE_EQ(after, c.expected);
    }

    bool flag = false;
    bool changed = false;
    PropertyField toggle = Field(&flag, kPropertyBool, none, none, &changed);
    // A bool field takes the same double as the numeric kinds; 1.0 turns false into true and
    // counts as a change.
    EXPECT_TRUE(editor::StorePropertyValue(toggle, 1.0));
    EXPECT_TRUE(flag && changed);
    PropertyField unbound = Field(nullptr, kPropertyFloat, none, none, nullptr);
    EXPECT_FALSE(editor::StorePropertyValue(unbound, 1.0)) << "a field without a value stores nothing";

    // Fields are found by label through nested groups.
    float inner = 0.0f;
    PropertyGroup group("Outer");
    PropertyGroup nested("Scale");
    PropertyField width = Field(&inner, kPropertyFloat, none, none, nullptr);
    width.label = "Width";
    nested.AddField(width);
    group.AddGroup(nested);
    PropertyField* found = editor::FindPropertyField(group, "Width");
    ASSERT_NE(found, nullptr);
    // The match is recognised by the variable it is bound to, which holds whether the group keeps
    // the field itself or a copy.
    EXPECT_EQ(found->value, &inner);
    // A label found in neither the group nor its nested group gives null, so callers must check
    // before use.
    EXPECT_EQ(editor::FindPropertyField(group, "Height"), nullptr);
}
