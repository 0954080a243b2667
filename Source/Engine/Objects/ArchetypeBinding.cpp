/*
 * Builds an object's components by cloning an archetype's prototypes, and records each clone's
 * saved state as the baseline for later comparison. The prototypes stay with the table; the
 * binding only points at them.
 */
#include "Engine/Objects/ArchetypeBinding.h"

#include "Engine/Objects/ArchetypeTable.h"
#include "Engine/Objects/BaseComponent.h"
#include "Engine/Objects/GameObject.h"

void ArchetypeBinding::Apply(const std::string& archetypeName, GameObject* owner)
{
    const ArchetypeTable* table = GetActiveArchetypeTable();
    if (!table)
        throw ArchetypeNotFound(archetypeName);
    // Looked up before any member changes, so an unknown name leaves the binding as it was.
    const std::vector<BaseComponent*>& prototypes = table->GetPrototypes(archetypeName);
    m_owner = owner;
    m_archetypeName = archetypeName;
    m_prototypes = &prototypes;
    m_bound = true;

    m_defaults.clear();
    m_defaults.reserve(prototypes.size());
    for (const BaseComponent* prototype : prototypes)
    {
        BaseComponent* clone = owner->AddComponent(prototype->Clone(), prototype->GetName());
        DataNode defaults;
        // Saved straight after adding, before other code can change the clone's values.
        clone->Save(defaults);
        m_defaults.push_back({prototype->GetTypeName(), std::move(defaults)});
    }
}

void ArchetypeBinding::Clear()
{
    m_bound = false;
    m_owner = nullptr;
    m_archetypeName.clear();
    m_prototypes = nullptr;
    m_defaults.clear();
    m_overrides.clear();
}
