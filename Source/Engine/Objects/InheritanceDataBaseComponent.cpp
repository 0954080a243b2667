#include "Engine/Objects/InheritanceDataBaseComponent.h"

#include <map>

#include "Engine/Objects/BaseComponent.h"

namespace
{
// The prototypes by type name; not owned. Ordered, so that listings are reproducible.
using ClassRegistry = std::map<std::string, InheritanceDataBaseComponent*>;

// A function-local static: the first registration may run in any file's static initialisation.
ClassRegistry& GetClassRegistry()
{
    static ClassRegistry registry;
    return registry;
}

BaseComponent* CloneRegistered(const std::string& typeName, const std::string& quotedName)
{
    const ClassRegistry& registry = GetClassRegistry();
    const auto found = registry.find(typeName);
    BaseComponent* component = found != registry.end() ? found->second->Clone() : nullptr;
    if (component)
        return component;

    // A class whose prototype keeps the base Clone yields nothing; it is as unusable by name as a
    // class without a prototype, and is reported the same way rather than handed on as null.
    const InheritanceDataBaseComponent::ComponentMissingClassData error(quotedName);
    GetActiveTracer()
        .SetModeForLine(Tracer::kModeVerbose)
        .SetKindForLine(Tracer::kKindError)
        .WriteExceptionMessage(error)
        .EndLine(std::endl);
    throw error;
}
}  // namespace

InheritanceDataBaseComponent::~InheritanceDataBaseComponent()
{
    if (!m_prototypeOf)
        return;
    ClassRegistry& registry = GetClassRegistry();
    const auto found = registry.find(*m_prototypeOf);
    if (found != registry.end() && found->second == this)
        registry.erase(found);
}

unsigned InheritanceDataBaseComponent::GetClassCount()
{
    return static_cast<unsigned>(GetClassRegistry().size());
}

std::vector<std::string> InheritanceDataBaseComponent::GetClassNames()
{
    std::vector<std::string> names;
    for (const auto& entry : GetClassRegistry())
        names.push_back(entry.first);
    return names;
}

void InheritanceDataBaseComponent::RegisterPrototype(const std::string& typeName)
{
    const auto inserted = GetClassRegistry().emplace(typeName, this);
    if (inserted.second)
        m_prototypeOf = &inserted.first->first;
}

BaseComponent* CreateComponent(const std::string& className)
{
    return CloneRegistered("class " + className, className);
}

BaseComponent* CreateComponentByType(const ComponentTypeInfo& type)
{
    return CloneRegistered(type.GetName(), type.GetName());
}
