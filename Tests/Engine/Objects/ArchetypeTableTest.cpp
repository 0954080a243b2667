/*
 * Checks that an archetype table answers lookups, owns its prototypes and serves objects that bind
 * to it. Binding takes no table argument; it reads the active table, a global pointer, so the
 * tests that bind replace that pointer and the engine pointer and put both back afterwards.
 */
#include "Engine/Objects/ArchetypeTable.h"

#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"

namespace
{
// Makes a table the active one for the length of a test, with no engine at all.
struct ActiveTable
{
    ActiveTable() : previousEngine(GetEngine()), previousTable(GetActiveArchetypeTable())
    {
        SetEngine(nullptr);
        SetActiveArchetypeTable(&table);
    }
    ~ActiveTable()
    {
        // This runs before the member table is destroyed, so the global pointer never refers to a
        // dead table.
        SetActiveArchetypeTable(previousTable);
        SetEngine(previousEngine);
    }

    Engine* previousEngine;
    ArchetypeTable* previousTable;
    ArchetypeTable table;
};

// Counts its deletions, so that the table's ownership shows.
class CountedTransform : public TransformComponent
{
public:
    // Keeps a reference to the test's counter, which must therefore be declared before the table
    // and outlive it.
    explicit CountedTransform(int& deleted) : m_deleted(deleted) {}
    ~CountedTransform() override { ++m_deleted; }

private:
    int& m_deleted;
};

TEST(ArchetypeTable, LookupAndCollatableFlag)
{
    ArchetypeTable table;
    table.GetEntries()["Wide"].collatable = true;
    // The index operator creates the entry with its defaults: not collatable and without
    // prototypes. A known name with an empty list is thus told apart from an unknown one, which
    // throws in GetPrototypes but merely gives false in IsCollatable.
    table.GetEntries()["Narrow"];
    EXPECT_TRUE(table.IsCollatable("Wide"));
    EXPECT_FALSE(table.IsCollatable("Narrow"));
    EXPECT_FALSE(table.IsCollatable("Missing"));
    EXPECT_TRUE(table.GetPrototypes("Narrow").empty());
    EXPECT_THROW(table.GetPrototypes("Missing"), ArchetypeNotFound);
    // The engine's name for the error is the same class.
    EXPECT_THROW(table.GetPrototypes("Missing"), Engine::ArchetypeNotFound);
}

TEST(ArchetypeTable, ClearAndDestructionDeleteThePrototypesOnce)
{
    int deleted = 0;
    {
        ArchetypeTable table;
        table.GetEntries()["A"].prototypes = {new CountedTransform(deleted), new CountedTransform(deleted)};
        table.Clear();
        EXPECT_EQ(deleted, 2);
        EXPECT_TRUE(table.GetEntries().empty());
        table.GetEntries()["B"].prototypes = {new CountedTransform(deleted)};
    }
    // Two from Clear and one from the destructor. A higher count would mean that Clear had left
    // pointers behind to be deleted again.
    EXPECT_EQ(deleted, 3);
}

// Binding reads the active table: it works without any engine, and without a table every name
// is unknown.
TEST(ArchetypeTable, BindingReadsTheActiveTableWithoutAnEngine)
{
    {
        ActiveTable active;
        auto* prototype = new TransformComponent(glm::vec2(3.0f, 4.0f), 0.0f, glm::vec2(1.0f));
        // The table owns the prototype from here on and deletes it when active goes out of scope.
        active.table.GetEntries()["Marker"].prototypes = {prototype};
        GameObject object("Thing", 2);
        object.GetArchetypeBinding().Apply("Marker", &object);
        ASSERT_TRUE(object.HasComponent<TransformComponent>());
        // The object must hold a clone with the same translation, as the prototype stays with the
        // table for further objects.
        EXPECT_NE(object.GetComponent<TransformComponent>(), prototype);
        EXPECT_EQ(glm::vec2(object.GetComponent<TransformComponent>()->GetTranslation()), glm::vec2(3.0f, 4.0f));
        EXPECT_THROW(object.GetArchetypeBinding().Apply("Missing", &object), ArchetypeNotFound);
    }
    // Saved and restored by hand, because here the active table has to be null. EXPECT_THROW
    // records a failure and carries on, so the restoring lines are reached in either case.
    Engine* const previousEngine = GetEngine();
    ArchetypeTable* const previousTable = GetActiveArchetypeTable();
    SetEngine(nullptr);
    SetActiveArchetypeTable(nullptr);
    GameObject object("Thing", 2);
    EXPECT_THROW(object.GetArchetypeBinding().Apply("Marker", &object), ArchetypeNotFound);
    SetActiveArchetypeTable(previousTable);
    SetEngine(previousEngine);
}
}  // namespace
