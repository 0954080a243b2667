/*
 * Exercises a game object as a container of components: keyed lookup, adding and removing, life
 * states, update passes, loading from data, copying and iteration. Components are filed under a
 * type key plus a name, while the ones that take part in updates also appear in an ordered list of
 * update entries, and the tests check both. Probe components report their life-cycle events to one
 * log shared by the whole program, which the helpers read back by event. That log outlives each
 * object, so the fixture empties it around its tests, and a test that counts events over several
 * calls must allow for earlier ones.
 */
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/InheritanceDataBaseComponent.h"
#include "Engine/Objects/TransformComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/ObjectTestSupport.h"
#include "Engine/StateTestSupport.h"

namespace
{
// Many distinct type keys, so that the object's type table grows and rehashes.
class RehashFiller : public BaseComponent
{
public:
    // The type information comes from the caller, so one C++ class can be filed under as many
    // different type keys as a test needs.
    explicit RehashFiller(const ComponentTypeInfo& type) : BaseComponent(type) {}
};

// Runs a single update pass and returns what it logged, in order. The log is emptied first, so
// lines from initialisation or an earlier pass cannot slip into the result.
std::vector<std::string> UpdatedComponents(GameObject& object)
{
    ClearProbeLog();
    float dt = 0.016f;
    object.Update(&dt);
    return ProbeLines(".update");
}

// Two tests load this same node with different results. Over an archetype only the Translation and
// Scale groups take effect, so the rotation stays at the archetype's value; without an archetype
// the whole node is loaded and the rotation becomes 2.0.
DataNode TransformOverrides()
{
    DataNode transform("TransformComponent");
    transform.AddVec2("Translation", 300.0f, 400.0f);
    transform.AddVec2("Scale", 128.0f, 32.0f);
    transform.AddFloat("Rotation", 2.0f);  // a leaf of an override node is not applied
    return transform;
}

class GameObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearProbeLog(); }
    void TearDown() override { ClearProbeLog(); }
};
}  // namespace

TEST_F(GameObjectTest, LookupsFailWithOutOfRangeAndLeaveTheObjectAlone)
{
    // Passing a Transformation makes the constructor file a TransformComponent named "Default",
    // which is the single component counted below.
    GameObject object("Box", 2, Transformation());
    EXPECT_TRUE(object.HasComponent<TransformComponent>());
    EXPECT_FALSE(object.HasComponent<TransformComponent>("Other"));
    EXPECT_FALSE(object.HasComponent<ObjectTestMarker>());
    EXPECT_THROW(object.GetComponent<ObjectTestMarker>(), std::out_of_range);
    EXPECT_THROW(object.GetComponent<TransformComponent>("Other"), std::out_of_range);
    // Removal treats its two kinds of miss differently: a type the object does not hold throws,
    // while a missing name under a held type is ignored, as the next call shows.
    EXPECT_THROW(object.RemoveComponent<ObjectTestMarker>(), std::out_of_range);
    object.RemoveComponent<TransformComponent>("Other");  // held type, unknown name: nothing
    EXPECT_EQ(object.GetComponentCount(), 1u);
    // Lookup by string needs the full key including the "class " prefix, and reaches the same
    // pointer as the typed lookup.
    EXPECT_EQ(object.GetComponentByTypeName("class TransformComponent", "Default"),
              object.GetComponent<TransformComponent>());
    // Exact class: a transform is not found under its base's key.
    EXPECT_FALSE(object.HasComponentByTypeName("class BaseComponent", "Default"));
}

// Checks that a lookup made before the tables grow does not mislead a removal made afterwards, and
// that component pointers handed out earlier stay valid throughout.
TEST_F(GameObjectTest, CachedComponentCanBeRemovedAfterTheTablesRehash)
{
    // The 1 given here is no upper limit on components: the object holds 129 of them by the end of
    // the loop.
    GameObject object("Box", 1);
    auto* marker = object.AddComponent(new ObjectTestMarker(), "Kept");
    object.AddComponent(new ObjectTestMarker(), "Cached");
    // This is the last lookup before the growth, so anything remembered from it dates from the old
    // table layout when "Cached" is removed below.
    ASSERT_TRUE(object.HasComponent<ObjectTestMarker>("Cached"));

    // Grow both levels of the tables well past their first bucket counts.
    std::vector<std::unique_ptr<ComponentTypeInfo>> types;
    // Each turn adds one new type key and one new name under the marker type, so the outer table
    // and one inner table both gain 64 entries.
    for (int i = 0; i < 64; ++i)
    {
        // Each type information sits in its own heap allocation, so its address stays the same
        // when the vector reallocates while fillers already refer to it.
        types.push_back(std::make_unique<ComponentTypeInfo>(("class RehashFiller" + std::to_string(i)).c_str()));
        object.AddComponent(new RehashFiller(*types.back()), "Default");
        object.AddComponent(new ObjectTestMarker(), "Extra" + std::to_string(i));
    }
    EXPECT_EQ(object.GetComponent<ObjectTestMarker>("Kept"), marker);
    object.RemoveComponent<ObjectTestMarker>("Cached");
    EXPECT_THROW(object.GetComponent<ObjectTestMarker>("Cached"), std::out_of_range);
    EXPECT_EQ(object.GetComponent<ObjectTestMarker>("Kept"), marker);
    // "Kept" is the 1, as "Cached" is gone; the loop added 64 fillers and 64 markers, which makes
    // 129.
    EXPECT_EQ(object.GetComponentCount(), 1u + 64u + 64u);
    // Locals are destroyed in reverse order, so `types` would go before `object`. Deleting the
    // components by hand here keeps the fillers from outliving their type information.
    object.DeleteComponents();  // the fillers' type information must outlive them
}

TEST_F(GameObjectTest, SameNameUnderOneTypeIsRefused)
{
    GameObject object("Box", 1);
    object.AddComponent(new ObjectTestMarker(), "Default");
    // A duplicate is refused with an exception rather than replacing the component already filed,
    // and the count below shows that the second marker was not added.
    EXPECT_THROW(object.AddComponent(new ObjectTestMarker(), "Default"), std::invalid_argument);
    EXPECT_EQ(object.GetComponentCount(), 1u);
}

TEST_F(GameObjectTest, SiblingsAddedDuringInitializeAreInitialisedBeforeItReturns)
{
    GameObject object("Spawner", 1);
    auto* first = object.AddComponent(new ObjectTestProbe(), "First");
    // The hook runs from inside Initialize, so the set of components grows while the object is
    // working through it.
    first->onInitialize = [](ObjectTestProbe& probe) {
        // A chain: each new sibling adds the next, across several passes.
        auto* second = probe.GetOwner()->AddComponent(new ObjectTestProbe(), "Second");
        // The hook is set after "Second" has been added, which works only because a sibling added
        // during Initialize is not initialised on the spot. Were it initialised inside
        // AddComponent, this hook would be missed and the final count would be 2 instead of 4.
        second->onInitialize = [](ObjectTestProbe& p) {
            p.GetOwner()->AddComponent(new ObjectTestMarker(), "Third");
            p.GetOwner()->AddComponent(new ObjectTestProbe(), "Fourth");
        };
    };
    object.Initialize();
    EXPECT_EQ(object.GetLifeState(), kLifeInitialized);
    for (BaseComponent* component : object.Components())
        EXPECT_EQ(component->GetLifeState(), kLifeInitialized) << component->GetName();
    // The probes are First, Second and Fourth. Third is a marker, which logs no line but still
    // counts towards the four components below.
    EXPECT_EQ(ProbeLines(".init").size(), 3u);  // each probe initialised once
    EXPECT_EQ(object.GetComponentCount(), 4u);
}

TEST_F(GameObjectTest, ShutdownAndReinitialisationFollowTheLifeStates)
{
    GameObject object("Box", 1);
    object.AddComponent(new ObjectTestProbe(), "A");
    object.Initialize();
    object.Initialize();  // nothing left to initialise
    EXPECT_EQ(ProbeLines(".init").size(), 1u);
    object.Shutdown();
    // A repeated Shutdown does nothing more: the single logged line below covers both calls.
    object.Shutdown();
    EXPECT_EQ(ProbeLines(".shutdown").size(), 1u);
    EXPECT_TRUE(object.IsDestroyed());
    // Shutting down does not remove components; they stay filed and can be looked up in their
    // shut-down state.
    EXPECT_EQ(object.GetComponent<ObjectTestProbe>("A")->GetLifeState(), kLifeShutDown);
    // Initialize after Shutdown revives the object and runs the component's initialisation again.
    // The log was not cleared in between, so the total goes from 1 to 2.
    object.Initialize();
    EXPECT_EQ(ProbeLines(".init").size(), 2u);
    EXPECT_FALSE(object.IsDestroyed());
}

TEST_F(GameObjectTest, UpdateRunsInAdditionOrderAndSurvivesChangesDuringThePass)
{
    GameObject object("Box", 4);
    // The names are added out of alphabetical order, so an update pass that sorted by name would
    // fail the first check.
    object.AddComponent(new ObjectTestProbe(), "C");
    object.AddComponent(new ObjectTestMarker(), "NotUpdated");
    object.AddComponent(new ObjectTestProbe(), "A");
    auto* b = object.AddComponent(new ObjectTestProbe(), "B");
    object.AddComponent(new ObjectTestProbe(), "D");
    object.Initialize();
    EXPECT_EQ(UpdatedComponents(object), (std::vector<std::string>{"Box/C.update", "Box/A.update", "Box/B.update",
                                                                   "Box/D.update"}));

    // B removes A (already updated) and adds E: D still runs once, E waits for the next pass.
    b->onUpdate = [](ObjectTestProbe& probe) {
        // This hook runs in every pass, so both changes are guarded. Without the check on E, the
        // second pass would add a duplicate name and AddComponent would throw.
        GameObject* owner = probe.GetOwner();
        if (owner->HasComponent<ObjectTestProbe>("A"))
            owner->RemoveComponent<ObjectTestProbe>("A");
        if (!owner->HasComponent<ObjectTestProbe>("E"))
            owner->AddComponent(new ObjectTestProbe(), "E");
    };
    // The pass starts with C, A, B, D. Removing A while B runs takes out an entry that lies before
    // the current position, which must not make the pass skip D or run B twice.
    EXPECT_EQ(UpdatedComponents(object),
              (std::vector<std::string>{"Box/C.update", "Box/A.update", "Box/B.update", "Box/D.update"}));
    EXPECT_EQ(UpdatedComponents(object),
              (std::vector<std::string>{"Box/C.update", "Box/B.update", "Box/D.update", "Box/E.update"}));

    // C removes D, which has not run yet in this pass: it is not updated.
    b->onUpdate = nullptr;
    // C runs first, so D is still ahead in the pass when it is removed. Only C, B and E are left
    // to log a line.
    object.GetComponent<ObjectTestProbe>("C")->onUpdate = [](ObjectTestProbe& probe) {
        if (probe.GetOwner()->HasComponent<ObjectTestProbe>("D"))
            probe.GetOwner()->RemoveComponent<ObjectTestProbe>("D");
    };
    EXPECT_EQ(UpdatedComponents(object),
              (std::vector<std::string>{"Box/C.update", "Box/B.update", "Box/E.update"}));
}

TEST_F(GameObjectTest, ComponentsAddedToAFiledObjectFollowItsLifeState)
{
    GameObjectManager manager;
    GameObject* object = manager.CreateObject("Box", 1, Transformation());
    // The manager's object is already initialised, so a component added to it catches up inside
    // AddComponent, unlike one added while Initialize is still running.
    auto* late = object->AddComponent(new ObjectTestProbe(), "Late");
    EXPECT_EQ(late->GetLifeState(), kLifeInitialized);  // initialised at once
    float dt = 0.016f;
    manager.Update(&dt);  // it joins the update list at the next pass
    // Drops the lines of the first pass, so that the check sees exactly one pass with "Late" in
    // the update list.
    ClearProbeLog();
    manager.Update(&dt);
    EXPECT_EQ(ProbeLines(".update"), (std::vector<std::string>{"Box/Late.update"}));

    // The object can still be reached after DestroyObject. A component added now goes straight to
    // the shut-down state, matching its owner, instead of being initialised.
    manager.DestroyObject(object);
    auto* afterDeath = object->AddComponent(new ObjectTestProbe(), "AfterDeath");
    EXPECT_EQ(afterDeath->GetLifeState(), kLifeShutDown);
}

TEST_F(GameObjectTest, LoadFromDataBuildsOnTheArchetype)
{
    ScopedEngine engine;
    auto* transform = new TransformComponent(glm::vec2(1.0f, 2.0f), 0.5f, glm::vec2(64.0f, 64.0f));
    auto* probe = new ObjectTestProbe();
    // Differs from both values in the data below, so the final 7.0 can only come from the "Piece"
    // group.
    probe->value = 3.0f;
    auto* named = new ObjectTestProbe();
    named->SetName("Named");
    // The archetype supplies a transform and a probe, both named "Default", and a second probe
    // "Named". Their order here is the order expected of the defaults and update entries.
    AddTestArchetype(*engine, "Crate", {transform, probe, named});

    DataNode node("Box");
    node.AddAttribute("Archetype", "Crate");
    node.AddChild(TransformOverrides());
    // An archetype component "Default": each child group is handed to Load on its own.
    DataNode& probeNode = node.AddChild(DataNode("ObjectTestProbe"));
    // The archetype already supplies this class, so the attribute does not pick or rename a
    // component. The override goes to the "Default" probe, and no component called "Ignored"
    // appears.
    probeNode.AddAttribute("ComponentName", "Ignored");
    probeNode.AddFloat("Value", 99.0f);  // a leaf directly under it is not read
    probeNode.AddChild(DataNode("Piece")).AddFloat("Value", 7.0f);
    // A class the archetype does not supply is created and loaded from the whole node.
    DataNode& marker = node.AddChild(DataNode("ObjectTestMarker"));
    // For a class that is not in the archetype the attribute does name the new component. The
    // second marker node has no such attribute and becomes "Default", so two nodes of one class
    // give two components.
    marker.AddAttribute("ComponentName", "Extra");
    marker.AddFloat("Value", 5.0f);
    node.AddChild(DataNode("ObjectTestMarker")).AddFloat("Value", 6.0f);

    GameObject object(node);
    EXPECT_EQ(object.GetName(), "Box");
    ASSERT_TRUE(object.GetArchetypeBinding().HasArchetype());
    EXPECT_EQ(object.GetArchetypeBinding().GetArchetypeName(), "Crate");
    // The binding records only what the archetype supplied: three entries, although the object
    // also holds the two markers created from its own data.
    ASSERT_EQ(object.GetArchetypeBinding().GetDefaults().size(), 3u);
    EXPECT_EQ(object.GetArchetypeBinding().GetDefaults()[0].typeName, "class TransformComponent");

    auto* loaded = object.GetComponent<TransformComponent>();
    EXPECT_EQ(loaded->GetTranslation(), glm::vec3(300.0f, 400.0f, 0.0f));
    EXPECT_EQ(loaded->GetScale(), glm::vec3(128.0f, 32.0f, 1.0f));
    // Still the archetype's 0.5: the 2.0 in the overrides is a direct leaf, and only the child
    // groups were handed to Load.
    EXPECT_EQ(loaded->GetRotation(), 0.5f);
    EXPECT_EQ(object.GetComponent<ObjectTestProbe>()->value, 7.0f);
    // The probe override reached the "Default" probe alone, so this one keeps its initial value.
    EXPECT_EQ(object.GetComponent<ObjectTestProbe>("Named")->value, 0.0f);
    EXPECT_FALSE(object.HasComponent<ObjectTestProbe>("Ignored"));
    EXPECT_EQ(object.GetComponent<ObjectTestMarker>("Extra")->value, 5.0f);
    EXPECT_EQ(object.GetComponent<ObjectTestMarker>("Default")->value, 6.0f);
    // Update entries follow the archetype file's component order.
    ASSERT_EQ(object.GetUpdateEntries().size(), 2u);
    // The two probes are the only components with update entries; the transform and the markers
    // have none.
    EXPECT_EQ(object.GetUpdateEntries()[0].name, "Default");
    EXPECT_EQ(object.GetUpdateEntries()[1].name, "Named");
}

TEST_F(GameObjectTest, LoadFromDataWithoutArchetypeReadsWholeComponentNodes)
{
    ScopedEngine engine;
    // Null leaves the attribute out altogether. The cast gives both elements of the braced list
    // the same type, without which the loop would not compile.
    for (const char* archetype : {static_cast<const char*>(nullptr), ""})
    {
        DataNode node("Loose");
        if (archetype)
            node.AddAttribute("Archetype", archetype);
        node.AddChild(TransformOverrides());
        GameObject object(node);
        EXPECT_FALSE(object.GetArchetypeBinding().HasArchetype());
        auto* transform = object.GetComponent<TransformComponent>("Default");
        EXPECT_EQ(transform->GetTranslation(), glm::vec3(300.0f, 400.0f, 0.0f));
        EXPECT_EQ(transform->GetRotation(), 2.0f);  // a whole node: its leaf is read
    }

    DataNode unknownClass("Broken");
    unknownClass.AddChild(DataNode("NoSuchComponentClass"));
    // The braces matter: with parentheses the statement would declare a new variable called
    // unknownClass instead of constructing an object from the node.
    EXPECT_THROW(GameObject{unknownClass}, InheritanceDataBaseComponent::ComponentMissingClassData);
    DataNode unknownArchetype("Broken");
    unknownArchetype.AddAttribute("Archetype", "NoSuchArchetype");
    EXPECT_THROW(GameObject{unknownArchetype}, Engine::ArchetypeNotFound);
}

TEST_F(GameObjectTest, CopyKeepsNamesAndUpdateOrderAndStartsUninitialised)
{
    GameObject source("Source", 3, Transformation(glm::vec2(5.0f, 6.0f), 0.0f, glm::vec2(1.0f, 1.0f)));
    source.AddComponent(new ObjectTestProbe(), "Z");
    source.AddComponent(new ObjectTestProbe(), "A");
    source.AddComponent(new ObjectTestMarker(), "M");
    // The source is initialised on purpose, so the check for the created state below proves that
    // the life state is not copied along.
    source.Initialize();

    GameObject copy(source, "Copy");
    EXPECT_EQ(copy.GetName(), "Copy");
    EXPECT_EQ(copy.GetComponentCount(), 4u);
    for (BaseComponent* component : copy.Components())
    {
        EXPECT_EQ(component->GetOwner(), &copy);
        EXPECT_EQ(component->GetLifeState(), kLifeCreated);
    }
    EXPECT_EQ(copy.GetComponent<TransformComponent>()->GetTranslation(), glm::vec3(5.0f, 6.0f, 0.0f));
    ASSERT_EQ(copy.GetUpdateEntries().size(), 2u);
    EXPECT_EQ(copy.GetUpdateEntries()[0].name, "Z");
    EXPECT_EQ(copy.GetUpdateEntries()[1].name, "A");
    // The copied entry must point at the copy's own probe; an entry taken over unchanged would
    // still refer to the source's component.
    EXPECT_EQ(copy.GetUpdateEntries()[0].component, copy.GetComponent<ObjectTestProbe>("Z"));
}

TEST_F(GameObjectTest, IteratorVisitsEveryComponentAndSkipsEmptiedTypes)
{
    GameObject object("Box", 3, Transformation());
    object.AddComponent(new ObjectTestMarker(), "Gone");
    object.AddComponent(new ObjectTestProbe(), "P1");
    object.AddComponent(new ObjectTestProbe(), "P2");
    object.RemoveComponent<ObjectTestMarker>("Gone");  // leaves an empty type table behind

    std::vector<std::string> visited;
    for (auto it = object.ComponentsBegin(); it != object.ComponentsEnd(); ++it)
        visited.push_back((*it)->GetTypeName() + "/" + (*it)->GetName());
    // The test relies on no particular visiting order, so the names are sorted before they are
    // compared.
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(visited, (std::vector<std::string>{"class ObjectTestProbe/P1", "class ObjectTestProbe/P2",
                                                 "class TransformComponent/Default"}));

    GameObject empty("Empty", 0);
    // With no components at all, begin must already equal end, or a loop would dereference an
    // iterator that points at nothing.
    EXPECT_TRUE(empty.ComponentsBegin() == empty.ComponentsEnd());
}

// The stamp that tells code keeping an object's component list between frames that the list
// still holds: new with every filed or removed component, never shared by two objects.
TEST(GameObject, TheLayoutStampChangesWithTheComponentsAndIsOwnToTheObject)
{
    GameObject a("A", 2, Transformation());
    GameObject b("B", 2, Transformation());
    EXPECT_NE(a.GetLayoutStamp(), b.GetLayoutStamp());
    const std::uint64_t first = a.GetLayoutStamp();
    a.GetComponent<TransformComponent>()->SetTranslation(glm::vec2(4.0f));
    EXPECT_EQ(a.GetLayoutStamp(), first) << "a component's state is not its layout";
    a.AddComponent(new TransformComponent(), "Extra");
    const std::uint64_t added = a.GetLayoutStamp();
    EXPECT_NE(added, first);
    // The object now holds the same components as at the start, yet the stamp takes a third value.
    // Going back to the first one would let a list kept from before the change pass as current.
    a.RemoveComponent<TransformComponent>("Extra");
    EXPECT_NE(a.GetLayoutStamp(), added);
    EXPECT_NE(a.GetLayoutStamp(), first);
    const GameObject copy(a, "Copy");
    EXPECT_NE(copy.GetLayoutStamp(), a.GetLayoutStamp());
}
