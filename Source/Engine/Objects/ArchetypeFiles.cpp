/*
 * Reads archetype files into a list of entries and then moves those entries into a table keyed by
 * archetype name. Prototypes are raw owning pointers: they belong to the entry list until
 * FileArchetypes hands them to the table, and DeleteArchetypeTable frees them at the end. Each
 * path that drops an entry on purpose therefore deletes its prototypes first.
 */
#include "Engine/Objects/ArchetypeFiles.h"

#include <ostream>
#include <stdexcept>

#include "Engine/Objects/BaseComponent.h"
#include "Engine/Data/DataFileContext.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/InheritanceDataBaseComponent.h"
#include "Platform/FileSystem.h"

const char* const kArchetypeFolder = "Data/Game/Archetypes/";

namespace
{
const char* const kArchetypeSuffix = ".archetype";

void DeletePrototypes(std::vector<BaseComponent*>& prototypes)
{
    for (BaseComponent* prototype : prototypes)
        delete prototype;
    prototypes.clear();
}

void DeleteEntries(std::vector<ArchetypeFileEntry>& entries)
{
    for (ArchetypeFileEntry& entry : entries)
        DeletePrototypes(entry.entry.prototypes);
    entries.clear();
}

// A missing attribute means not collatable; otherwise any non-zero number means it is.
bool ReadCollatable(const DataNode& root)
{
    const std::string* collatable = root.FindAttribute("Collatable");
    return collatable && DataNode::ReadUnsigned("Collatable", *collatable) != 0;
}
}  // namespace

void ReadArchetypeFile(const std::string& path, std::vector<ArchetypeFileEntry>& entries)
{
    const DataNodeLists lists = LoadDataFile(path);
    if (lists.groups.empty())
        return;
    // Only the first group is read, and its name becomes the archetype's name. A file without
    // groups adds no entry.
    const DataNode& root = lists.groups.front();

    ArchetypeFileEntry read{root.GetName(), path, ArchetypeEntry()};
    std::string context = "In the archetype file '" + path + "', the attribute 'Collatable'";
    try
    {
        read.entry.collatable = ReadCollatable(root);
        for (const DataNode& element : root.GetChildren())
        {
            // Updated before each component is created, so an error raised from here on names the
            // element that caused it.
            context = "In the archetype file '" + path + "', component '" + element.GetName() + "'";
            // Stored before Load runs, so the catch block also frees a prototype whose loading
            // throws.
            read.entry.prototypes.push_back(CreateComponent(element.GetName()));
            BaseComponent* prototype = read.entry.prototypes.back();
            prototype->Load(element);
            const std::string* componentName = element.FindAttribute("ComponentName");
            // The name must be set before the check below: two components of one class that both
            // leave it out are both "Default" and clash.
            prototype->SetName(componentName ? *componentName : std::string("Default"));
            // An object holds one component per class and name: a second one would make every
            // spawn from this archetype fail.
            for (std::size_t i = 0; i + 1 < read.entry.prototypes.size(); ++i)
            {
                const BaseComponent* earlier = read.entry.prototypes[i];
                if (earlier->GetTypeName() == prototype->GetTypeName() && earlier->GetName() == prototype->GetName())
                    throw std::invalid_argument("it is the second component of its class named '" +
                                                prototype->GetName() + "'; give it another \"ComponentName\"");
            }
        }
    }
    catch (...)
    {
        // The half-read entry has not reached the caller's list, so nobody else could free its
        // prototypes.
        DeletePrototypes(read.entry.prototypes);
        RethrowWithDataContext(context);
    }
    entries.push_back(std::move(read));
}

void ReadArchetypeFolder(std::vector<ArchetypeFileEntry>& entries, const std::string& folder)
{
    const std::vector<std::string> files = FileSystem::ListFiles(folder, kArchetypeSuffix);
    // With no matching files the caller's entries are left alone; otherwise they are replaced, not
    // extended.
    if (files.empty())
        return;
    DeleteEntries(entries);
    try
    {
        for (const std::string& file : files)
            ReadArchetypeFile(folder + file, entries);
    }
    catch (...)
    {
        // One bad file discards the whole folder's entries, leaving the list empty instead of
        // partly filled.
        DeleteEntries(entries);
        throw;
    }
}

std::size_t FileArchetypes(std::vector<ArchetypeFileEntry>& entries,
                           std::unordered_map<std::string, ArchetypeEntry>& table)
{
    // Holds only names filed during this call. A name that was in the table beforehand has no
    // source here, and its warning leaves the path out.
    std::unordered_map<std::string, std::string> sources;
    std::size_t filed = 0;
    for (ArchetypeFileEntry& entry : entries)
    {
        if (table.count(entry.name))
        {
            const auto source = sources.find(entry.name);
            GetActiveTracer()
                .SetModeForLine(Tracer::kModeVerbose)
                .SetKindForLine(Tracer::kKindWarning)
                .WriteString("The archetype '" + entry.name + "' of '" + entry.path + "' is already defined" +
                             (source != sources.end() ? " by '" + source->second + "'" : std::string()) +
                             "; the first one stays.")
                .EndLine(std::endl);
            // The rejected entry still owns its prototypes, and clearing the list below would free
            // only the pointers.
            DeletePrototypes(entry.entry.prototypes);
            continue;
        }
        sources.emplace(entry.name, entry.path);
        table.emplace(entry.name, std::move(entry.entry));
        ++filed;
    }
    // The filed entries' prototypes now belong to the table, so the list is cleared without
    // deleting them.
    entries.clear();
    return filed;
}

// Adds to what the table already holds: existing names keep their entries.
void LoadArchetypeTable(std::unordered_map<std::string, ArchetypeEntry>& table, const std::string& folder)
{
    std::vector<ArchetypeFileEntry> entries;
    ReadArchetypeFolder(entries, folder);
    FileArchetypes(entries, table);
}

void DeleteArchetypeTable(std::unordered_map<std::string, ArchetypeEntry>& table)
{
    for (auto& entry : table)
        DeletePrototypes(entry.second.prototypes);
    table.clear();
}
