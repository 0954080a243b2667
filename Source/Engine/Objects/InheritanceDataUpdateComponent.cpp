/*
 * Keeps one process-wide hash map from type name to the first object registered under that name.
 * Registering also points the object's m_prototypeOf at the map's own key, which marks it as a
 * prototype, and the destructor uses that mark to find and remove the entry. Lookups and listings
 * read the same map and create it if they come first.
 */
#include "Engine/Objects/InheritanceDataUpdateComponent.h"

#include <algorithm>
#include <unordered_map>

namespace
{
// The registry starts with this many buckets at a maximum load factor of 1.
constexpr std::size_t kRegistryBuckets = 8;

using UpdateClassRegistry = std::unordered_map<std::string, InheritanceDataUpdateComponent*>;

// A function-local static: the first registration may run in any file's static initialisation.
UpdateClassRegistry& GetUpdateClassRegistry()
{
    static UpdateClassRegistry registry = [] {
        UpdateClassRegistry made(kRegistryBuckets);
        made.max_load_factor(1.0f);
        return made;
    }();
    return registry;
}
}  // namespace

InheritanceDataUpdateComponent::~InheritanceDataUpdateComponent()
{
    if (!m_prototypeOf)
        return;
    UpdateClassRegistry& registry = GetUpdateClassRegistry();
    const auto found = registry.find(*m_prototypeOf);
    if (found != registry.end() && found->second == this)
        registry.erase(found);
}

unsigned InheritanceDataUpdateComponent::GetUpdateClassCount()
{
    return static_cast<unsigned>(GetUpdateClassRegistry().size());
}

std::vector<std::string> InheritanceDataUpdateComponent::GetUpdateClassNames()
{
    std::vector<std::string> names;
    for (const auto& entry : GetUpdateClassRegistry())
        names.push_back(entry.first);
    // A hash map has no useful order of its own, so the sort is what makes the listing
    // reproducible.
    std::sort(names.begin(), names.end());
    return names;
}

const InheritanceDataUpdateComponent* InheritanceDataUpdateComponent::FindUpdatePrototype(const std::string& typeName)
{
    const UpdateClassRegistry& registry = GetUpdateClassRegistry();
    const auto found = registry.find(typeName);
    return found != registry.end() ? found->second : nullptr;
}

void InheritanceDataUpdateComponent::RegisterUpdatePrototype(const std::string& typeName)
{
    const auto inserted = GetUpdateClassRegistry().emplace(typeName, this);
    // Keeping the key's address is sound because a rehash moves no elements. A later object with a
    // registered name changes neither the map nor its own m_prototypeOf.
    if (inserted.second)
        m_prototypeOf = &inserted.first->first;
}
