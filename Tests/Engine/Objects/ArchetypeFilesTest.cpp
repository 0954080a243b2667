/*
 * Writes small archetype files into a temporary folder and checks what the reader makes of them.
 * Single files go through ReadArchetypeFile into a list of entries, whole folders through
 * LoadArchetypeTable or ReadArchetypeFolder. The entries hold raw prototype pointers, so each test
 * that creates some must hand them to a table that deletes them: the fixture's m_table, or the
 * engine's. Failing reads are expected to leave the list as it was before the call.
 */
#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/InheritanceDataBaseComponent.h"
#include "Engine/Objects/TransformComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "Engine/ObjectTestSupport.h"
#include "Engine/ScopedTempFolder.h"
#include "Engine/StateTestSupport.h"

namespace
{
// Builds one root element around the given components. Roots and components carry the attribute p,
// values carry c; a file that holds just a c element at its root yields no entry.
std::string Archetype(const std::string& name, const std::string& attributes, const std::string& components)
{
    return "<" + name + " " + attributes + " p=\"\">\n" + components + "</" + name + ">\n";
}

std::string Probe(const std::string& componentName, float value)
{
    // An empty name leaves the attribute out altogether, which the reader turns into the component
    // name "Default".
    const std::string nameAttribute = componentName.empty() ? "" : "ComponentName=\"" + componentName + "\" ";
    // std::to_string writes six decimals, so 1.0f becomes "1.000000" in the file.
    return "\t<ObjectTestProbe " + nameAttribute + "p=\"\"><Value c=\"\">" + std::to_string(value) +
           "</Value></ObjectTestProbe>\n";
}

// Gives each test its own temporary folder with an Archetypes folder inside. m_table owns the
// prototypes put into it; TearDown also runs when an ASSERT leaves the test body early, so they
// are deleted then too.
class ArchetypeFolder : public ::testing::Test
{
protected:
    void SetUp() override { std::filesystem::create_directory(m_temp.Path() + "/Archetypes"); }
    void TearDown() override { DeleteArchetypeTable(m_table); }

    // Ends in a slash because file names are appended to it directly.
    std::string Folder() const { return m_temp.Path() + "/Archetypes/"; }
    std::string Write(const std::string& file, const std::string& text) const
    {
        return m_temp.WriteFile("Archetypes/" + file, text);
    }

    ScopedTempFolder m_temp;
    std::unordered_map<std::string, ArchetypeEntry> m_table;
};
}  // namespace

TEST_F(ArchetypeFolder, FilesAreReadInNameOrderAndTheFirstOfANameStays)
{
    // Written in the other order, so that only a sorted listing gives "a" first.
    Write("b.archetype", Archetype("Jumper", "", Probe("", 2.0f)));
    // Both files define "Jumper" and differ only in the probe's value, so the value found later
    // tells which file won.
    Write("a.archetype", Archetype("Jumper", "", Probe("", 1.0f)));
    Write("c.archetype", Archetype("Crawler", "", Probe("", 3.0f)));
    Write("notes.txt", "not an archetype");

    // The duplicate is reported on standard error and does not stop the loading: Crawler from the
    // third file still arrives.
    testing::internal::CaptureStderr();
    LoadArchetypeTable(m_table, Folder());
    const std::string errors = testing::internal::GetCapturedStderr();

    // Jumper and Crawler: the second Jumper adds no entry, and notes.txt is passed over because of
    // its extension.
    ASSERT_EQ(m_table.size(), 2u);
    EXPECT_EQ(static_cast<ObjectTestProbe*>(m_table.at("Jumper").prototypes.at(0))->value, 1.0f);
    // The report has to name the archetype, the file that was turned down and the file that was
    // kept.
    EXPECT_NE(errors.find("'Jumper'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("b.archetype"), std::string::npos) << errors;
    EXPECT_NE(errors.find("a.archetype"), std::string::npos) << errors;
}

TEST_F(ArchetypeFolder, TheRootElementNamesTheArchetypeAndItsComponents)
{
    // Neither the file name nor a second root counts: the first root element alone gives the entry
    // and its name.
    Write("file-name-does-not-matter.archetype",
          Archetype("Turret", "Collatable=\"7\" Archetype=\"Turret\"",
                    "\t<TransformComponent p=\"\"><Scale p=\"\"><X c=\"\">32</X><Y c=\"\">16</Y></Scale>"
                    "</TransformComponent>\n" +
                        Probe("", 1.0f) + Probe("Barrel", 2.0f)) +
              Archetype("IgnoredSecondRoot", "", ""));
    LoadArchetypeTable(m_table, Folder());
    ASSERT_EQ(m_table.count("Turret"), 1u);
    EXPECT_EQ(m_table.count("IgnoredSecondRoot"), 0u);
    const ArchetypeEntry& turret = m_table.at("Turret");
    EXPECT_TRUE(turret.collatable);
    ASSERT_EQ(turret.prototypes.size(), 3u);
    EXPECT_EQ(turret.prototypes[0]->GetTypeName(), "class TransformComponent");
    // The file sets X and Y only, so Z keeps its default of 1.
    EXPECT_EQ(static_cast<TransformComponent*>(turret.prototypes[0])->GetScale(), glm::vec3(32.0f, 16.0f, 1.0f));
    EXPECT_EQ(turret.prototypes[1]->GetName(), "Default");
    EXPECT_EQ(turret.prototypes[2]->GetName(), "Barrel");
    for (const BaseComponent* prototype : turret.prototypes)
    {
        // Prototypes belong to the table and to no object, and they are never initialised; only
        // their clones are.
        EXPECT_EQ(prototype->GetOwner(), nullptr);
        EXPECT_EQ(prototype->GetLifeState(), kLifeCreated);
    }

    // An object bound to it holds one clone per prototype, named as in the file.
    ScopedEngine engine;
    // The swap hands the Turret prototypes to the engine and the engine's former entries to
    // m_table, so each side still deletes what it holds. The reference turret stays valid, because
    // swapping an unordered_map does not move its elements.
    engine->GetArchetypeTable().swap(m_table);
    GameObject object("Gun", 1);
    object.GetArchetypeBinding().Apply("Turret", &object);
    EXPECT_EQ(object.GetComponent<ObjectTestProbe>("Default")->value, 1.0f);
    EXPECT_EQ(object.GetComponent<ObjectTestProbe>("Barrel")->value, 2.0f);
    EXPECT_EQ(object.GetArchetypeBinding().GetDefaults().size(), 3u);
}

TEST_F(ArchetypeFolder, CollatableFlag)
{
    struct Case
    {
        const char* attributes;
        bool collatable;
    };
    // The flag is read as a number and any value but 0 turns it on, hence 12 as well as 1. Without
    // the attribute it is off.
    const Case cases[] = {{"", false}, {"Collatable=\"0\"", false}, {"Collatable=\"1\"", true},
                          {"Collatable=\"12\"", true}};
    for (const Case& c : cases)
    {
        // Each round overwrites the same file. The archetype has no components, so the local
        // entries leave no prototypes to delete.
        const std::string path = Write("flag.archetype", Archetype("Flag", c.attributes, ""));
        std::vector<ArchetypeFileEntry> entries;
        ReadArchetypeFile(path, entries);
        ASSERT_EQ(entries.size(), 1u) << c.attributes;
        EXPECT_EQ(entries[0].entry.collatable, c.collatable) << c.attributes;
    }
}

TEST_F(ArchetypeFolder, BadFilesNameTheFileAndLeakNothing)
{
    // The list is shared by all the failing reads below, so a partial entry left by any of them
    // would show up in the later checks for an empty list.
    std::vector<ArchetypeFileEntry> entries;
    const std::string leavesOnly = Write("leaves.archetype", "<Loose c=\"\">1</Loose>\n");
    ReadArchetypeFile(leavesOnly, entries);
    EXPECT_TRUE(entries.empty());  // no root group, no entry

    const std::string badFlag = Write("flag.archetype", Archetype("Flag", "Collatable=\"yes\"", ""));
    // Caught by hand because EXPECT_THROW checks only the type, while here the message must name
    // the file.
    try
    {
        ReadArchetypeFile(badFlag, entries);
        FAIL() << "read a word as the flag";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_NE(std::string(error.what()).find(badFlag), std::string::npos) << error.what();
    }

    // The first probe is well formed and the second is not, so a prototype already exists when the
    // reading fails.
    const std::string badValue = Write("value.archetype", Archetype("Bad", "", Probe("", 1.0f) +
                                                                                 "\t<ObjectTestProbe ComponentName=\"Two\" p=\"\">"
                                                                                 "<Value c=\"\">abc</Value></ObjectTestProbe>\n"));
    try
    {
        ReadArchetypeFile(badValue, entries);
        FAIL() << "read a word as a value";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_NE(std::string(error.what()).find(badValue), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("ObjectTestProbe"), std::string::npos) << error.what();
    }

    // Two components of one class and name: every spawn would fail, so the file is refused.
    const std::string twice = Write("twice.archetype", Archetype("Twice", "", Probe("Eye", 1.0f) + Probe("", 2.0f) +
                                                                                  Probe("Eye", 3.0f)));
    try
    {
        ReadArchetypeFile(twice, entries);
        FAIL() << "read two components of one class and name";
    }
    catch (const std::invalid_argument& error)
    {
        const std::string message = error.what();
        EXPECT_NE(message.find(twice), std::string::npos) << message;
        EXPECT_NE(message.find("named 'Eye'"), std::string::npos) << message;
    }
    // None of the three refused files has added an entry.
    EXPECT_TRUE(entries.empty());
    // The same name on different classes, or different names on one class, are fine.
    const std::string distinct = Write("distinct.archetype",
                                       Archetype("Distinct", "", Probe("Eye", 1.0f) + Probe("", 2.0f) +
                                                                     "\t<TransformComponent ComponentName=\"Eye\" p=\"\"/>\n"));
    ReadArchetypeFile(distinct, entries);
    ASSERT_EQ(entries.size(), 1u);
    DeleteArchetypeTable(m_table);
    // The one good entry goes into m_table, so that TearDown deletes its prototypes.
    FileArchetypes(entries, m_table);
    // The folder read below takes in every archetype file in the folder, so these two are removed
    // first.
    std::filesystem::remove(distinct);
    std::filesystem::remove(twice);

    // A class without class data fails after other prototypes were made; they are freed.
    Write("a.archetype", Archetype("Good", "", Probe("", 1.0f)));
    // Files are read in name order, so b.archetype throws before flag.archetype and
    // value.archetype, which are still in the folder, are reached. By then a.archetype has been
    // read in full, so a whole entry is at stake as well as a half-read one.
    Write("b.archetype", Archetype("Unknown", "", Probe("", 1.0f) + "\t<NoSuchClass p=\"\"/>\n"));
    testing::internal::CaptureStderr();
    EXPECT_THROW(ReadArchetypeFolder(entries, Folder()), InheritanceDataBaseComponent::ComponentMissingClassData);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("b.archetype"), std::string::npos) << errors;
    // The entry from a.archetype must not stay behind either: a folder is taken completely or not
    // at all.
    EXPECT_TRUE(entries.empty());
}

TEST_F(ArchetypeFolder, AFolderWithoutArchetypesLeavesTheListAlone)
{
    std::vector<ArchetypeFileEntry> entries;
    ReadArchetypeFile(Write("kept.archetype", Archetype("Kept", "", "")), entries);
    // With its only archetype file gone the folder is empty, while the entry read from that file
    // is still in the list.
    std::filesystem::remove(Folder() + "kept.archetype");
    ReadArchetypeFolder(entries, Folder());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Kept");
    // A folder that does not exist counts as an empty one: no exception, and the list is
    // unchanged.
    ReadArchetypeFolder(entries, m_temp.Path() + "/NoSuchFolder/");
    EXPECT_EQ(entries.size(), 1u);
}
