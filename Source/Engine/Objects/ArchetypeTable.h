// The archetype table: every archetype's prototype components by name, read from the archetype
// files at start-up (see ArchetypeFiles.h) and cloned into objects by ArchetypeBinding.
//
// The object layer owns the table type and looks archetypes up through the active table, a seam
// the engine sets when it becomes the process's engine; nothing here knows the engine.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Tracer.h"

class BaseComponent;

// An archetype's prototype components (owned by the table) and whether level placement may merge
// repeated copies into one wide object.
struct ArchetypeEntry
{
    std::vector<BaseComponent*> prototypes;
    bool collatable = false;
};

class ArchetypeNotFound : public Tracer::Exception
{
public:
    explicit ArchetypeNotFound(const std::string& name)
        : Tracer::Exception("Could not find the archetype named '" + name + "'!")
    {
    }
};

class ArchetypeTable
{
public:
    using Entries = std::unordered_map<std::string, ArchetypeEntry>;

    ArchetypeTable();
    // Deletes every prototype still held.
    ~ArchetypeTable();
    ArchetypeTable(const ArchetypeTable&) = delete;
    ArchetypeTable& operator=(const ArchetypeTable&) = delete;

    // The archetype's prototypes in file order; ArchetypeNotFound for an unknown name.
    const std::vector<BaseComponent*>& GetPrototypes(const std::string& name) const;
    // False for an unknown name.
    bool IsCollatable(const std::string& name) const;
    Entries& GetEntries() { return m_entries; }
    const Entries& GetEntries() const { return m_entries; }
    // Deletes every prototype and empties the table.
    void Clear();

private:
    Entries m_entries;
};

// The table archetype bindings and level placement read; null when no engine is running.
ArchetypeTable* GetActiveArchetypeTable();
void SetActiveArchetypeTable(ArchetypeTable* table);
