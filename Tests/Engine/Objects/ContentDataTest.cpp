// Guards the shipped data: every archetype and level file of the run folder must read, name only
// registered component classes and existing archetypes, and build its objects. Failures name
// the file and the element, so that a broken content change is found at once.
#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/InheritanceDataBaseComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "Platform/FileSystem.h"
#include "Engine/StateTestSupport.h"

namespace
{
const char* const kLevelFolder = "Data/Game/Levels/";

struct DataFile
{
    std::string path;
    DataNodeLists lists;
};

// Reads every file of the folder with the suffix; a file that does not read is a failure.
std::vector<DataFile> ReadAll(const std::string& folder, const std::string& suffix)
{
    std::vector<DataFile> files;
    for (const std::string& name : FileSystem::ListFiles(folder, suffix))
    {
        const std::string path = folder + name;
        try
        {
            files.push_back({path, LoadDataFile(path)});
        }
        catch (const std::exception& error)
        {
            ADD_FAILURE() << path << ": " << error.what();
        }
    }
    return files;
}

bool IsRegisteredClass(const std::string& elementName)
{
    static const std::vector<std::string> names = InheritanceDataBaseComponent::GetClassNames();
    return std::binary_search(names.begin(), names.end(), "class " + elementName);
}

void ExpectRegisteredComponents(const std::string& path, const DataNode& owner, const std::string& ownerKind)
{
    for (const DataNode& component : owner.GetChildren())
    {
        EXPECT_TRUE(IsRegisteredClass(component.GetName()))
            << path << ": " << ownerKind << " '" << owner.GetName() << "': the component element '"
            << component.GetName() << "' is not a registered component class";
    }
}
}  // namespace

TEST(ContentData, ArchetypeFilesDefineOneArchetypeOfRegisteredComponents)
{
    const std::vector<DataFile> files = ReadAll(kArchetypeFolder, ".archetype");
    ASSERT_FALSE(files.empty()) << "no archetype files in " << kArchetypeFolder;
    std::set<std::string> names;
    for (const DataFile& file : files)
    {
        ASSERT_EQ(file.lists.groups.size(), 1u) << file.path << ": an archetype file holds exactly one root group";
        EXPECT_TRUE(file.lists.leaves.empty()) << file.path << ": root leaves are ignored by the game";
        const DataNode& root = file.lists.groups[0];
        EXPECT_TRUE(names.insert(root.GetName()).second)
            << file.path << ": the archetype '" << root.GetName() << "' is defined by another file too";
        ExpectRegisteredComponents(file.path, root, "archetype");
    }
    EXPECT_EQ(names.count("Camera"), 1u) << "every game state's camera is made from the archetype 'Camera'";

    // Reading them for real loads every prototype, so bad values fail here, with the file named.
    std::vector<ArchetypeFileEntry> entries;
    try
    {
        ReadArchetypeFolder(entries);
    }
    catch (const std::exception& error)
    {
        ADD_FAILURE() << error.what();
    }
    std::unordered_map<std::string, ArchetypeEntry> table;
    FileArchetypes(entries, table);
    DeleteArchetypeTable(table);
}

TEST(ContentData, LevelFilesNameExistingArchetypesAndBuildTheirObjects)
{
    const std::vector<DataFile> files = ReadAll(kLevelFolder, ".level");
    ASSERT_FALSE(files.empty()) << "no level files in " << kLevelFolder;

    ScopedEngine engine;
    // Only the shipped archetypes, not the test engine's own camera.
    DeleteArchetypeTable(engine->GetArchetypeTable());
    LoadArchetypeTable(engine->GetArchetypeTable());
    for (const DataFile& file : files)
    {
        EXPECT_FALSE(file.lists.groups.empty()) << file.path << ": a level holds at least one object";
        for (const DataNode& object : file.lists.groups)
        {
            const std::string where = file.path + ": object '" + object.GetName() + "'";
            const std::string* archetype = object.FindAttribute("Archetype");
            if (archetype && !archetype->empty())
            {
                EXPECT_EQ(engine->GetArchetypeTable().count(*archetype), 1u)
                    << where << ": the archetype '" << *archetype << "' does not exist";
            }
            if (const std::string* count = object.FindAttribute("ObjectCount"))
            {
                EXPECT_EQ(count->find_first_not_of("0123456789"), std::string::npos)
                    << where << ": \"ObjectCount\" '" << *count << "' is not a count";
            }
            ExpectRegisteredComponents(file.path, object, "object");
            // Building the object loads every component from the file's values (it is not
            // initialised: that would need the window and the other systems).
            try
            {
                GameObject built(object);
            }
            catch (const std::exception& error)
            {
                ADD_FAILURE() << where << ": " << error.what();
            }
        }
    }
}

TEST(ContentData, EveryShippedArchetypeBuildsAnObject)
{
    ScopedEngine engine;
    DeleteArchetypeTable(engine->GetArchetypeTable());
    LoadArchetypeTable(engine->GetArchetypeTable());
    std::vector<std::string> names;
    for (const auto& entry : engine->GetArchetypeTable())
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());
    GameObjectManager manager;
    for (const std::string& name : names)
    {
        // Bound but not initialised: initialising would need the window and the other systems.
        try
        {
            manager.CreateArchetypeObject({name, name, {0.0f, 0.0f}, false});
        }
        catch (const std::exception& error)
        {
            ADD_FAILURE() << "the archetype '" << name << "': " << error.what();
        }
    }
    EXPECT_EQ(manager.GetObjectCount(), names.size());
}
