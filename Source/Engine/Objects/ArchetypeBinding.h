// The first member of every game object: which archetype, if any, the object was built from,
// with the save node of each component the archetype gave it (the archetype's values for that
// component, which a save of the object's overrides compares against).
#pragma once

#include <string>
#include <vector>

#include "Engine/Data/DataNode.h"

class BaseComponent;
class GameObject;

class ArchetypeBinding
{
public:
    // The save node of one applied prototype's clone, just after it was added.
    struct DefaultNode
    {
        std::string typeName;
        DataNode node;
    };

    // Looks the archetype up in the active table (ArchetypeNotFound for an unknown name) and
    // gives the owner a clone of every prototype, in file order, each under its component name.
    void Apply(const std::string& archetypeName, GameObject* owner);
    // Forgets the archetype; the owner's components stay.
    void Clear();

    bool HasArchetype() const { return m_bound; }
    // Empty when unbound.
    const std::string& GetArchetypeName() const { return m_archetypeName; }
    // Null when unbound.
    const std::vector<BaseComponent*>* GetPrototypes() const { return m_prototypes; }
    const std::vector<DefaultNode>& GetDefaults() const { return m_defaults; }
    const std::vector<DataNode>& GetOverrides() const { return m_overrides; }

private:
    bool m_bound = false;
    GameObject* m_owner = nullptr;
    std::string m_archetypeName;
    const std::vector<BaseComponent*>* m_prototypes = nullptr;
    std::vector<DefaultNode> m_defaults;
    std::vector<DataNode> m_overrides;
};
