/*
 * Builds property cells and nested groups; both Add methods take their argument by value, move it
 * into a new last entry and return the same group, so calls can be chained.
 */
#include "Engine/Objects/PropertyGroup.h"

#include <utility>

PropertyValue PropertyValue::FromInt(std::int32_t value)
{
    // The constructor clears all 8 bytes before the 4-byte member is written.
    PropertyValue cell;
    cell.asInt = value;
    return cell;
}

PropertyValue PropertyValue::FromUnsigned(std::uint32_t value)
{
    PropertyValue cell;
    cell.asUnsigned = value;
    return cell;
}

PropertyValue PropertyValue::FromFloat(float value)
{
    PropertyValue cell;
    cell.asFloat = value;
    return cell;
}

PropertyGroup::PropertyGroup(std::string groupName) : name(std::move(groupName)) {}

PropertyGroup& PropertyGroup::AddField(PropertyField field)
{
    PropertyEntry entry;
    entry.field = std::move(field);
    entries.push_back(std::move(entry));
    return *this;
}

PropertyGroup& PropertyGroup::AddGroup(PropertyGroup group)
{
    PropertyEntry entry;
    entry.isGroup = true;
    entry.group = std::move(group);
    entries.push_back(std::move(entry));
    return *this;
}
