// Reading the archetype files: every "*.archetype" of a folder, in sorted order, each holding one
// archetype (its first root group) of prototype components.
//
// The engine calls LoadArchetypeTable once at start-up. When two files define the same name the
// first one read stays, and the tracer reports the duplicate; sorting the listing makes which
// one stays the same on every run.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Objects/ArchetypeTable.h"

// The folder the game reads its archetypes from, relative to the working directory.
extern const char* const kArchetypeFolder;

// One archetype as read from a file, with the file it came from.
struct ArchetypeFileEntry
{
    std::string name;
    std::string path;
    ArchetypeEntry entry;
};

// Reads every "*.archetype" of the folder (ending in '/') in name order into entries. A folder
// without such files leaves entries unchanged; otherwise entries is emptied (its prototypes
// deleted) first.
void ReadArchetypeFolder(std::vector<ArchetypeFileEntry>& entries, const std::string& folder = kArchetypeFolder);
// Reads one archetype file and appends its entry; a file without a root group adds nothing.
// Errors name the file.
void ReadArchetypeFile(const std::string& path, std::vector<ArchetypeFileEntry>& entries);
// Moves the entries into the table: the first entry of a name stays, later ones are reported
// through the tracer and their prototypes deleted. Returns the number of entries filed.
std::size_t FileArchetypes(std::vector<ArchetypeFileEntry>& entries,
                           std::unordered_map<std::string, ArchetypeEntry>& table);
// The engine's start-up step: reads the folder and files every archetype in the table.
void LoadArchetypeTable(std::unordered_map<std::string, ArchetypeEntry>& table,
                        const std::string& folder = kArchetypeFolder);
// Deletes every prototype of the table and empties it.
void DeleteArchetypeTable(std::unordered_map<std::string, ArchetypeEntry>& table);
