// The editor description of a component's values: named groups of typed fields.
//
// Components build one in BuildPropertyGroup; the fields point into the component itself. The game
// never asks for it; it is kept for an editor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One 8-byte cell holding whichever value the field's kind says.
union PropertyValue
{
    std::int32_t asInt;
    std::uint32_t asUnsigned;
    float asFloat;
    std::int64_t asInt64;

    PropertyValue() : asInt64(0) {}
    static PropertyValue FromInt(std::int32_t value);
    static PropertyValue FromUnsigned(std::uint32_t value);
    static PropertyValue FromFloat(float value);
};

struct PropertyRange
{
    PropertyValue lower;
    PropertyValue upper;
    bool flag = false;  // clear in every range the game builds
};

enum PropertyKind : int
{
    kPropertyBool = 0,
    kPropertyFloat = 1,
    kPropertyInt = 2,
    kPropertyUnsigned = 4,
};

struct PropertyField
{
    void* value = nullptr;  // the component's own member; not owned
    int kind = kPropertyFloat;
    std::string label;
    PropertyRange range;
    std::string number;      // a number as text ("1", "32", "64"); its use is the editor's
    bool* changed = nullptr;  // set by an editor when it changes the value; may be null
};

struct PropertyEntry;

struct PropertyGroup
{
    std::string name;
    std::vector<PropertyEntry> entries;

    PropertyGroup() = default;
    explicit PropertyGroup(std::string groupName);
    PropertyGroup& AddField(PropertyField field);
    PropertyGroup& AddGroup(PropertyGroup group);
};

struct PropertyEntry
{
    bool isGroup = false;
    PropertyGroup group;  // used when isGroup is set
    PropertyField field;  // used otherwise
};
