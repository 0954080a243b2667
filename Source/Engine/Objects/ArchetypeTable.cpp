/*
 * Files prototype components by archetype name and deletes them with the table, while a separate
 * global pointer, which owns nothing, names the table in use and must be reset before that table
 * is destroyed.
 */
#include "Engine/Objects/ArchetypeTable.h"

#include "Engine/Objects/BaseComponent.h"

namespace
{
// The table starts with this many buckets at a maximum load factor of 1.
constexpr std::size_t kArchetypeBuckets = 8;

ArchetypeTable* g_activeTable = nullptr;
}  // namespace

ArchetypeTable::ArchetypeTable() : m_entries(kArchetypeBuckets) { m_entries.max_load_factor(1.0f); }

ArchetypeTable::~ArchetypeTable() { Clear(); }

const std::vector<BaseComponent*>& ArchetypeTable::GetPrototypes(const std::string& name) const
{
    const auto found = m_entries.find(name);
    if (found == m_entries.end())
        throw ArchetypeNotFound(name);
    // The reference points into the map's node, so it survives rehashing but not Clear or the
    // erasure of this entry.
    return found->second.prototypes;
}

bool ArchetypeTable::IsCollatable(const std::string& name) const
{
    const auto found = m_entries.find(name);
    return found != m_entries.end() && found->second.collatable;
}

void ArchetypeTable::Clear()
{
    for (auto& entry : m_entries)
    {
        for (BaseComponent* prototype : entry.second.prototypes)
            delete prototype;
        entry.second.prototypes.clear();
    }
    m_entries.clear();
}

ArchetypeTable* GetActiveArchetypeTable() { return g_activeTable; }

void SetActiveArchetypeTable(ArchetypeTable* table) { g_activeTable = table; }
