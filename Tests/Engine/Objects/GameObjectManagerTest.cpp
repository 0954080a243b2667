/*
 * Exercises GameObjectManager through its public calls and checks when objects are filed, updated,
 * shut down, brought back and deleted. Probe components write each call they receive to a shared
 * log, and the tests compare that log, or the life states, with the expected order. Many tests
 * hang a lambda on a probe or a PassHook, so that creation and destruction happen in the middle of
 * an update, initialise or shutdown pass. Because the log is shared, it has to be cleared before
 * the step under test. Tests that use archetypes also need a ScopedEngine alive, since it holds
 * the archetype table.
 */
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/InheritanceDataBaseComponent.h"
#include "Engine/Objects/TransformComponent.h"
#include "Physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/ObjectTestSupport.h"
#include "Engine/ScopedTempFolder.h"
#include "Engine/StateTestSupport.h"

namespace
{
// Update takes its argument by address, so the value lives in a variable that outlasts each call
// instead of being a literal.
float g_dt = 0.016f;

// An object with one probe "Default", so that it joins the update list.
GameObject* CreateProbed(GameObjectManager& manager, const std::string& name)
{
    GameObject* object = manager.CreateObject(name, 1, Transformation());
    object->AddComponent(new ObjectTestProbe());
    return object;
}

// Runs exactly one pass and returns its update lines in log order, so a comparison checks both who
// was updated and in which sequence. The log is cleared first: read earlier entries before calling
// this.
std::vector<std::string> UpdatedObjects(GameObjectManager& manager)
{
    ClearProbeLog();
    manager.Update(&g_dt);
    return ProbeLines(".update");
}

// The values come in the iteration order of GetObjectsNamed, not sorted by position. The expected
// lists therefore also check that copies were created from left to right.
std::vector<float> XPositions(GameObjectManager& manager, const std::string& name)
{
    std::vector<float> xs;
    for (const auto& entry : manager.GetObjectsNamed(name))
        xs.push_back(entry.second->GetComponent<TransformComponent>()->GetTranslation().x);
    return xs;
}

// Builds one level element placed at (100, 20). The attributes text is pasted in as it stands, so
// it must carry its own quotes; an empty text leaves only a space. No scale is written, so the
// 64-unit spacing expected by the placement test does not come from this text.
std::string LevelObject(const std::string& name, const std::string& attributes)
{
    return "<" + name + " " + attributes +
           " p=\"\">\n"
           "\t<TransformComponent p=\"\">\n"
           "\t\t<Translation p=\"\"><X c=\"\">100.000000</X><Y c=\"\">20.000000</Y></Translation>\n"
           "\t</TransformComponent>\n"
           "</" +
           name + ">\n";
}

// A component without an update that runs a test's action from inside its Initialize or its
// Shutdown, and logs both calls like the probes.
class PassHook : public BaseComponent
{
    COMPONENT_TYPE(PassHook)
public:
    using Action = std::function<void(PassHook&)>;

    PassHook() : BaseComponent(TypeInfo()) {}
    // The copy takes both actions along. An object made from an archetype thus runs the lambda set
    // on the prototype, and lambdas that capture by reference still write to the same variables of
    // the test.
    PassHook(const PassHook& other) = default;
    BaseComponent* Clone() const override { return new PassHook(*this); }
    void Initialize() override { Run("init", onInitialize); }
    void Shutdown() override { Run("shutdown", onShutdown); }

    // Both actions may stay empty, in which case the call is only logged. An action assigned after
    // AddComponent misses whatever Initialize that call has already triggered.
    Action onInitialize;
    Action onShutdown;

private:
    // Logs before it runs the action, so entries caused by the action follow the call that caused
    // them. The component must already be attached, because the owner's name is read for the line,
    // which looks like "Crate/Debris.shutdown".
    void Run(const char* call, const Action& action)
    {
        ProbeLog().push_back(GetOwner()->GetName() + "/" + GetName() + "." + call);
        if (action)
            action(*this);
    }
};

// Clears the shared log on both sides of a test, so that no test sees lines left behind by the one
// before it.
class GameObjectManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearProbeLog(); }
    void TearDown() override { ClearProbeLog(); }
};
}  // namespace

TEST_F(GameObjectManagerTest, ObjectsCreatedDuringThePassWaitForTheNextOne)
{
    GameObjectManager manager;
    GameObject* maker = CreateProbed(manager, "Maker");
    GameObject* made = nullptr;
    maker->GetComponent<ObjectTestProbe>()->onUpdate = [&](ObjectTestProbe&) {
        // The action runs again in the second pass. Without this guard that pass would create
        // another "Made" and overwrite the pointer checked below.
        if (made)
            return;
        made = CreateProbed(manager, "Made");
        EXPECT_EQ(made->GetLifeState(), kLifeInitialized);  // initialised at once
        EXPECT_EQ(manager.FindObjectOrNull("Made"), made);  // found while it is the last pending object
        EXPECT_FALSE(manager.Contains(made));
        // "Other" now takes the last pending place. "Made" is not filed yet either, so looking it
        // up by name yields null until the next pass files it.
        CreateProbed(manager, "Other");
        EXPECT_EQ(manager.FindObjectOrNull("Made"), nullptr);
    };
    // Maker is filed and updated in this pass; what it makes is not updated yet.
    EXPECT_EQ(UpdatedObjects(manager), (std::vector<std::string>{"Maker/Default.update"}));
    ASSERT_NE(made, nullptr);
    // Maker got 0, Made 1 and Other 2, so the next free ID is 3 although two of the three are
    // still waiting.
    EXPECT_EQ(made->GetID(), 1);  // IDs count queued creations too
    EXPECT_EQ(manager.GetNextId(), 3);
    // The waiting objects are filed before the updates of this pass start and join behind Maker in
    // the order of their creation.
    EXPECT_EQ(UpdatedObjects(manager),
              (std::vector<std::string>{"Maker/Default.update", "Made/Default.update", "Other/Default.update"}));
    EXPECT_TRUE(manager.Contains(made));
    EXPECT_EQ(manager.FindObject("Made"), made);
}

TEST_F(GameObjectManagerTest, DestroyAndReactivateDuringThePass)
{
    GameObjectManager manager;
    GameObject* first = CreateProbed(manager, "First");
    GameObject* victim = CreateProbed(manager, "Victim");
    GameObject* last = CreateProbed(manager, "Last");
    manager.Update(&g_dt);

    // An object earlier in the list destroys one later in it: not updated in that frame.
    first->GetComponent<ObjectTestProbe>()->onUpdate = [&](ObjectTestProbe&) {
        // Destroying takes effect at once, while the reactivation asked for inside the pass has to
        // wait. If it were immediate, the victim would still be updated later in this same pass.
        manager.DestroyObject(victim);
        manager.ReactivateObject(victim->GetName(), victim->GetID());
    };
    EXPECT_EQ(UpdatedObjects(manager), (std::vector<std::string>{"First/Default.update", "Last/Default.update"}));
    EXPECT_TRUE(victim->IsDestroyed());  // shut down at once, brought back at the next pass
    // Without its action, First no longer destroys the victim, so the next pass shows the queued
    // reactivation alone.
    first->GetComponent<ObjectTestProbe>()->onUpdate = nullptr;
    // It left the list at the sweep and joins it again at the end.
    EXPECT_EQ(UpdatedObjects(manager),
              (std::vector<std::string>{"First/Default.update", "Last/Default.update", "Victim/Default.update"}));
    EXPECT_FALSE(victim->IsDestroyed());

    // An object later in the list destroys one that already ran: swept at the next pass.
    last->GetComponent<ObjectTestProbe>()->onUpdate = [&](ObjectTestProbe&) { manager.DestroyObject(first); };
    // All three lines appear because First ran before Last destroyed it. Only the following pass
    // shows the loss.
    EXPECT_EQ(UpdatedObjects(manager).size(), 3u);
    last->GetComponent<ObjectTestProbe>()->onUpdate = nullptr;
    // First is gone from the update list but remains in the name table, which is what allows a
    // later reactivation by name and ID.
    EXPECT_EQ(UpdatedObjects(manager), (std::vector<std::string>{"Last/Default.update", "Victim/Default.update"}));
    EXPECT_EQ(manager.GetUpdateList().size(), 2u);
    EXPECT_EQ(manager.FindObject("First"), first);  // still filed

    manager.DestroyObjectByNameAndId("First", 12345);  // not held: nothing
    manager.ReactivateObject("Nobody", 0);
}

TEST_F(GameObjectManagerTest, PendingObjectsCanBeDestroyedAndStayDestroyed)
{
    GameObjectManager manager;
    GameObject* maker = CreateProbed(manager, "Maker");
    manager.Update(&g_dt);
    GameObject* doomed = nullptr;
    maker->GetComponent<ObjectTestProbe>()->onUpdate = [&](ObjectTestProbe& probe) {
        doomed = CreateProbed(manager, "Doomed");
        // The object is destroyed while it still waits to be filed. Filing it at the next pass
        // must not undo that.
        manager.DestroyObject(doomed);
        probe.onUpdate = nullptr;
    };
    manager.Update(&g_dt);
    ASSERT_NE(doomed, nullptr);
    EXPECT_TRUE(doomed->IsDestroyed());
    // Creating the object logged its own initialisation. Dropping those lines makes the check for
    // an empty init list below cover only the filing pass.
    ClearProbeLog();
    manager.Update(&g_dt);  // filed, but not initialised again nor updated
    EXPECT_TRUE(manager.Contains(doomed));
    EXPECT_TRUE(doomed->IsDestroyed());
    EXPECT_TRUE(ProbeLines("Doomed/Default.init").empty());
    EXPECT_TRUE(ProbeLines("Doomed/Default.update").empty());
    manager.ReactivateObject("Doomed", doomed->GetID());
    // Doomed enters the update list only now, after its reactivation, and so runs behind Maker.
    EXPECT_EQ(UpdatedObjects(manager), (std::vector<std::string>{"Maker/Default.update", "Doomed/Default.update"}));
}

TEST_F(GameObjectManagerTest, DestructionShutsDownAndDeletesFiledAndPendingObjectsOnce)
{
    {
        GameObjectManager manager;
        GameObject* maker = CreateProbed(manager, "Maker");
        CreateProbed(manager, "Filed");
        manager.Update(&g_dt);
        maker->GetComponent<ObjectTestProbe>()->onUpdate = [&](ObjectTestProbe& probe) {
            CreateProbed(manager, "Pending");
            // The clone has the same object name and component name as its source, so its log
            // lines read "Maker/Default" as well.
            manager.CloneObject(*probe.GetOwner());  // a queued clone, never initialised
            probe.onUpdate = nullptr;
        };
        manager.Update(&g_dt);
        ASSERT_EQ(manager.GetPendingList().size(), 2u);
        // This is the last statement before the manager goes out of scope, so the log read after
        // the block holds only what its destructor caused.
        ClearProbeLog();
    }
    std::vector<std::string> shutdowns = ProbeLines(".shutdown");
    std::vector<std::string> deletes = ProbeLines(".delete");
    // Sorted because the test fixes how often each call happens, not the order in which the
    // objects are torn down.
    std::sort(shutdowns.begin(), shutdowns.end());
    std::sort(deletes.begin(), deletes.end());
    EXPECT_EQ(shutdowns, (std::vector<std::string>{"Filed/Default.shutdown", "Maker/Default.shutdown",
                                                   "Pending/Default.shutdown"}));
    // Maker's line appears twice, once for the original and once for its clone. The shutdown list
    // has it only once, since the clone was never initialised and has nothing to shut down.
    EXPECT_EQ(deletes, (std::vector<std::string>{"Filed/Default.delete", "Maker/Default.delete",
                                                 "Maker/Default.delete", "Pending/Default.delete"}));
}

TEST_F(GameObjectManagerTest, SameNamesGetDistinctIdsAndAreFoundInIdOrder)
{
    GameObjectManager manager;
    GameObject* a = manager.CreateObject("Twin", 0, Transformation());
    GameObject* b = manager.CreateObject("Twin", 0, Transformation());
    EXPECT_NE(a->GetID(), b->GetID());
    // With several objects of one name, the lookup returns the one with the lowest ID, here the
    // first created.
    EXPECT_EQ(manager.FindObject("Twin"), a);
    ASSERT_TRUE(manager.HasObjectsNamed("Twin"));
    EXPECT_EQ(manager.GetObjectsNamed("Twin").size(), 2u);
    EXPECT_FALSE(manager.HasObjectsNamed("Nobody"));
    EXPECT_TRUE(manager.GetObjectsNamed("Nobody").empty());
    // An unknown name has three outcomes: an empty collection from GetObjectsNamed, null from
    // FindObjectOrNull and an exception from FindObject. Callers choose by whether absence is
    // normal for them.
    EXPECT_EQ(manager.FindObjectOrNull("Nobody"), nullptr);
    try
    {
        manager.FindObject("Nobody");
        FAIL();
    }
    catch (const GameObjectManager::NoObjectFound& error)
    {
        EXPECT_STREQ(error.what(), "Could not find a GameObject named 'Nobody'");
    }
}

// A transform holds a handle that refers to itself. Had the clone copied the source's handle,
// whoever uses it would read the source's place instead of the clone's.
TEST_F(GameObjectManagerTest, ClonesGetTheirOwnTransformHandle)
{
    GameObjectManager manager;
    GameObject* source = manager.CreateObject("Tile", 1, Transformation());
    GameObject* copy = manager.CloneObject(*source);
    copy->GetComponent<TransformComponent>()->SetTranslationX(64.0f);
    auto* copyTransform = copy->GetComponent<TransformComponent>();
    auto* sourceTransform = source->GetComponent<TransformComponent>();
    ASSERT_NE(copyTransform->GetSelfHandle(), nullptr);
    EXPECT_EQ(copyTransform->GetSelfHandle().get(), copyTransform);
    EXPECT_EQ(sourceTransform->GetSelfHandle().get(), sourceTransform);
    EXPECT_EQ(copy->GetName(), "Tile");
    EXPECT_NE(copy->GetID(), source->GetID());
}

TEST_F(GameObjectManagerTest, ArchetypeObjectsSeeTheArchetypePlaceWhileInitialising)
{
    ScopedEngine engine;
    auto* probe = new ObjectTestProbe();
    AddTestArchetype(*engine, "Walker", {new TransformComponent(glm::vec2(5.0f, 6.0f), 0.0f, glm::vec2(64.0f, 64.0f)), probe});
    glm::vec3 seen(0.0f);
    // The action is set on the prototype, yet it runs in the object made from it. It looks up the
    // transform through its own owner, so it reads the new object's place and not the prototype's.
    probe->onInitialize = [&](ObjectTestProbe& p) {
        seen = p.GetOwner()->GetComponent<TransformComponent>()->GetTranslation();
    };
    GameObjectManager manager;
    GameObject* object = manager.CreateArchetypeObject({"Walker", "Bob", {100.0f, 200.0f}, true});
    // The initialiser saw (5, 6), the archetype's place, so the requested (100, 200) is applied
    // only after initialisation. An Initialize that needs the final place cannot read it from the
    // transform at that point.
    EXPECT_EQ(seen, glm::vec3(5.0f, 6.0f, 0.0f));
    EXPECT_EQ(object->GetComponent<TransformComponent>()->GetTranslation(), glm::vec3(100.0f, 200.0f, 0.0f));
    EXPECT_EQ(object->GetLifeState(), kLifeInitialized);

    // The last value of the request decides about initialisation: with false the object exists but
    // stays in the created state.
    GameObject* idle = manager.CreateArchetypeObject({"Walker", "Idle", {1.0f, 2.0f}, false});
    EXPECT_EQ(idle->GetLifeState(), kLifeCreated);
    EXPECT_THROW(manager.CreateArchetypeObject({"Missing", "X", {0.0f, 0.0f}, true}), Engine::ArchetypeNotFound);
}

TEST_F(GameObjectManagerTest, ObjectCountPlacesCopiesOrStretchesCollatableArchetypes)
{
    ScopedEngine engine;
    // The last argument decides what ObjectCount means for the archetype: false places separate
    // copies, true makes one stretched object.
    AddTestArchetype(*engine, "Block", {new TransformComponent()}, false);
    AddTestArchetype(*engine, "Platform", {new TransformComponent()}, true);
    auto* box = new BoxCollider();
    box->SetWidth(64.0f);
    box->SetHeight(16.0f);
    AddTestArchetype(*engine, "Girder", {new TransformComponent(), box}, true);
    ScopedTempFolder folder;
    const std::string path = folder.WriteFile(
        "placement.level", LevelObject("Blocks", "Archetype=\"Block\" ObjectCount=\"3\"") +
                               LevelObject("Platform", "Archetype=\"Platform\" ObjectCount=\"3\"") +
                               LevelObject("Loose", "ObjectCount=\"2\"") + LevelObject("Zero", "ObjectCount=\"0\"") +
                               LevelObject("One", "Archetype=\"Platform\" ObjectCount=\"1\"") +
                               LevelObject("Girder", "Archetype=\"Girder\" ObjectCount=\"3\"") +
                               "<Ignored c=\"\">root leaves are not objects</Ignored>\n");
    GameObjectManager manager;
    manager.LoadLevelObjects(path);

    // Each copy is one width of 64 further right: 100, 100 + 64 = 164 and 100 + 128 = 228.
    EXPECT_EQ(XPositions(manager, "Blocks"), (std::vector<float>{100.0f, 164.0f, 228.0f}));
    for (const auto& entry : manager.GetObjectsNamed("Blocks"))
    {
        const auto* transform = entry.second->GetComponent<TransformComponent>();
        EXPECT_EQ(transform->GetTranslation().y, 20.0f);
        EXPECT_EQ(transform->GetScale(), glm::vec3(64.0f, 64.0f, 1.0f));
        EXPECT_EQ(transform->GetSelfHandle().get(), transform);  // each copy is drawn where it is
        EXPECT_EQ(entry.second->GetLifeState(), kLifeInitialized);
    }
    // Three units centred at 100, 164 and 228 become one object. Its centre is the middle of the
    // row, 164, and its width is 3 * 64 = 192.
    ASSERT_EQ(manager.GetObjectsNamed("Platform").size(), 1u);
    const auto* platform = manager.FindObject("Platform")->GetComponent<TransformComponent>();
    EXPECT_EQ(platform->GetTranslation().x, 164.0f);
    EXPECT_EQ(platform->GetScale().x, 192.0f);
    EXPECT_EQ(XPositions(manager, "Loose"), (std::vector<float>{100.0f, 164.0f}));  // no archetype: copies
    // A count of 0 still gives one object at the written place, the same as a count of 1.
    EXPECT_EQ(XPositions(manager, "Zero"), (std::vector<float>{100.0f}));
    EXPECT_EQ(XPositions(manager, "One"), (std::vector<float>{100.0f}));
    EXPECT_FALSE(manager.HasObjectsNamed("Ignored"));

    // A stretched object's box collider covers the whole row: the first unit's left edge
    // (100 - 32) to the last unit's right edge.
    GameObject* girder = manager.FindObject("Girder");
    // The collider has a width of its own, so stretching the transform alone would leave it at 64.
    // It grows to 192 along the row while its height stays 16.
    auto* collider = girder->GetComponent<BoxCollider>();
    EXPECT_EQ(collider->GetWidth(), 192.0f);
    EXPECT_EQ(collider->GetHeight(), 16.0f);
    // Takes the extremes over all corners, so the check does not depend on the order of the
    // vertices. The right edge is 228 + 32 = 260, and 260 - 68 gives the width of 192 again.
    float left = collider->GetGeometry().vertices[0].x;
    float right = left;
    for (const glm::vec3& corner : collider->GetGeometry().vertices)
    {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
    }
    EXPECT_FLOAT_EQ(left, 68.0f);
    EXPECT_FLOAT_EQ(right, 260.0f);
}

TEST_F(GameObjectManagerTest, BadLevelFilesNameTheFileAndTheObject)
{
    ScopedEngine engine;
    struct Case
    {
        // The label only identifies the case in a failure. The expected text is searched for
        // anywhere in the message, so the wording around it may change.
        const char* label;
        std::string text;
        const char* expected;  // in the message
    };
    // The counts probe the edges of the parser. 4294967296 is 2 to the power of 32 and would wrap
    // to 0 in 32 bits, passing as a valid count, while 4097 is the first value above the limit of
    // 4096. Objects are numbered from 1 in messages, so the bad one behind "Good" is object 2.
    const Case cases[] = {
        {"count is no number", LevelObject("Good", "") + LevelObject("Crate", "ObjectCount=\"many\""), "object 2 'Crate'"},
        {"negative count", LevelObject("Crate", "ObjectCount=\"-1\""), "'Crate'"},
        {"count beyond 32 bits", LevelObject("Crate", "ObjectCount=\"4294967296\""), "more than 4096"},
        {"count that eats all memory", LevelObject("Crate", "ObjectCount=\"4294967295\""), "more than 4096"},
        {"count just over the bound", LevelObject("Crate", "ObjectCount=\"4097\""), "more than 4096"},
        {"count with junk after it", LevelObject("Crate", "ObjectCount=\"3xyz\""), "'3xyz'"},
        {"count as a fraction", LevelObject("Crate", "ObjectCount=\"2.5\""), "'2.5'"},
        {"value is no number",
         "<Crate p=\"\"><TransformComponent p=\"\"><Rotation c=\"\">abc</Rotation></TransformComponent></Crate>",
         "'Rotation' holds 'abc'"},
        {"one value for a pair",
         "<Crate p=\"\"><TransformComponent p=\"\"><Scale p=\"\"><X c=\"\">1</X></Scale></TransformComponent></Crate>",
         "'Scale'"},
    };
    ScopedTempFolder folder;
    for (const Case& c : cases)
    {
        const std::string path = folder.WriteFile("bad.level", c.text);
        // A new manager for each case keeps objects loaded ahead of a bad element, such as "Good",
        // out of the next case.
        GameObjectManager manager;
        try
        {
            manager.LoadLevelObjects(path);
            ADD_FAILURE() << c.label << ": loaded";
        }
        catch (const std::exception& error)
        {
            const std::string message = error.what();
            EXPECT_NE(message.find(path), std::string::npos) << c.label << ": " << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.label << ": " << message;
        }
    }

    // The standard types stay, for callers that tell them apart.
    GameObjectManager manager;
    // The kinds differ by cause: text that is no number gives invalid_argument, a number outside
    // the allowed range gives out_of_range. Adding the file and object to a message must therefore
    // keep the exception's type.
    EXPECT_THROW(manager.LoadLevelObjects(folder.WriteFile("word.level", LevelObject("A", "ObjectCount=\"x\""))),
                 std::invalid_argument);
    EXPECT_THROW(manager.LoadLevelObjects(folder.WriteFile("sign.level", LevelObject("A", "ObjectCount=\"-1\""))),
                 std::out_of_range);
    EXPECT_THROW(manager.LoadLevelObjects(folder.WriteFile("arch.level", LevelObject("A", "Archetype=\"Nope\""))),
                 Engine::ArchetypeNotFound);
    EXPECT_THROW(manager.LoadLevelObjects(folder.Path() + "/missing.level"), Tracer::BadFile);
}

TEST_F(GameObjectManagerTest, FiledObjectsComeInIdOrderShutDownOnesIncluded)
{
    GameObjectManager manager;
    // Filled in creation order, which is also ID order, so it can be compared directly with
    // GetFiledObjects.
    std::vector<GameObject*> created;
    // Names whose hash order differs from their creation order; one object without updates.
    for (const char* name : {"Zeta", "Alpha", "Mid", "Alpha", "Omega"})
        created.push_back(CreateProbed(manager, name));
    created.push_back(manager.CreateObject("Still", 1, Transformation()));
    manager.DestroyObject(created[2]);
    manager.Update(&g_dt);  // sweeps the destroyed one out of the update list, not out of the files
    // Six objects are filed. "Mid" was destroyed and "Still" has nothing to update, which leaves
    // four in the update list.
    EXPECT_EQ(manager.GetUpdateList().size(), 4u);
    EXPECT_EQ(manager.GetFiledObjects(), created);

    // An object made during the pass is filed at the next one, after the others.
    created[0]->GetComponent<ObjectTestProbe>()->onUpdate = [&](ObjectTestProbe& probe) {
        created.push_back(CreateProbed(manager, "Late"));
        probe.onUpdate = nullptr;
    };
    manager.Update(&g_dt);
    // The list of the test already counts "Late" and has seven entries, while the manager has
    // filed six.
    EXPECT_EQ(manager.GetFiledObjects().size(), created.size() - 1);
    manager.Update(&g_dt);
    EXPECT_EQ(manager.GetFiledObjects(), created);
}

// The life state of an object changes only when its Initialize or Shutdown pass ends; components
// added by a component's own Initialize or Shutdown must follow the pass, not the old state.
TEST_F(GameObjectManagerTest, AReactivatedObjectWhoseComponentAddsASiblingIsNotShutDownAgain)
{
    GameObjectManager manager;
    GameObject* object = CreateProbed(manager, "Backdrop");
    auto* probe = object->GetComponent<ObjectTestProbe>();
    // Set after the probe was attached, so it first runs at the reactivation below. The check for
    // "Tile" keeps a repeated initialisation from adding a second marker under the same name.
    probe->onInitialize = [](ObjectTestProbe& p) {
        if (!p.GetOwner()->HasComponent<ObjectTestMarker>("Tile"))
            p.GetOwner()->AddComponent(new ObjectTestMarker(), "Tile");
    };
    manager.Update(&g_dt);
    manager.DestroyObject(object);
    // This pass sweeps the destroyed object out of the update list, so the reactivation must also
    // put it back for the final check to hold.
    manager.Update(&g_dt);

    ClearProbeLog();
    // Outside a pass the reactivation happens immediately, which is why the log can be compared
    // without another Update. The single init line shows that no shutdown followed it.
    manager.ReactivateObject(object->GetName(), object->GetID());
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"Backdrop/Default.init"}));
    EXPECT_FALSE(object->IsDestroyed());
    ASSERT_TRUE(object->HasComponent<ObjectTestMarker>("Tile"));
    for (BaseComponent* component : object->Components())
        EXPECT_EQ(component->GetLifeState(), kLifeInitialized) << component->GetName();
    EXPECT_EQ(UpdatedObjects(manager), (std::vector<std::string>{"Backdrop/Default.update"}));
}

TEST_F(GameObjectManagerTest, AnObjectThatGainsItsFirstUpdateComponentWhileInitialisingIsUpdated)
{
    ScopedEngine engine;
    // The hook has no update, so at creation the object has no reason to be in the update list.
    // The probe added during initialisation must get it there, and exactly once, or its line would
    // appear twice.
    auto* hook = new PassHook();
    hook->onInitialize = [](PassHook& h) {
        if (!h.GetOwner()->HasComponent<ObjectTestProbe>())
            h.GetOwner()->AddComponent(new ObjectTestProbe());
    };
    AddTestArchetype(*engine, "Reel", {new TransformComponent(), hook});
    GameObjectManager manager;
    GameObject* object = manager.CreateArchetypeObject({"Reel", "Reel", {0.0f, 0.0f}, true});
    ASSERT_TRUE(object->HasComponent<ObjectTestProbe>());
    EXPECT_EQ(object->GetComponent<ObjectTestProbe>()->GetLifeState(), kLifeInitialized);
    EXPECT_EQ(UpdatedObjects(manager), (std::vector<std::string>{"Reel/Default.update"}));
}

TEST_F(GameObjectManagerTest, ASiblingAddedWhileShuttingDownIsShutDownAndNothingComesBack)
{
    GameObjectManager manager;
    GameObject* object = CreateProbed(manager, "Crate");
    auto* hook = object->AddComponent(new PassHook(), "Debris");
    // The marker arrives while its owner is in the middle of shutting down. It must end up shut
    // down like its siblings and must not be initialised on the way.
    hook->onShutdown = [](PassHook& h) { h.GetOwner()->AddComponent(new ObjectTestMarker(), "Dust"); };
    manager.Update(&g_dt);

    ClearProbeLog();
    manager.DestroyObject(object);
    EXPECT_TRUE(ProbeLines(".init").empty());
    // One line comes from the probe and one from the hook; the marker writes none, so its life
    // state is checked directly below.
    EXPECT_EQ(ProbeLines(".shutdown").size(), 2u);
    EXPECT_TRUE(object->IsDestroyed());
    ASSERT_TRUE(object->HasComponent<ObjectTestMarker>("Dust"));
    for (BaseComponent* component : object->Components())
        EXPECT_EQ(component->GetLifeState(), kLifeShutDown) << component->GetName();
}

TEST_F(GameObjectManagerTest, ReinitialisingKeepsDestroyedObjectsDestroyed)
{
    GameObjectManager manager;
    GameObject* enemy = CreateProbed(manager, "Enemy");
    GameObject* tile = CreateProbed(manager, "Tile");
    GameObject* player = CreateProbed(manager, "Player");
    manager.InitializeAll();
    manager.DestroyObject(enemy);
    manager.DestroyObject(tile);

    // What a window resize does to the current state.
    manager.ShutdownAll();
    manager.InitializeAll();
    // Both were destroyed before ShutdownAll, so InitializeAll must tell them from Player, which
    // only the pass itself shut down. The life state alone cannot do that, as all three are shut
    // down by then.
    EXPECT_TRUE(enemy->IsDestroyed());
    EXPECT_TRUE(tile->IsDestroyed());
    EXPECT_EQ(player->GetLifeState(), kLifeInitialized);
    EXPECT_EQ(UpdatedObjects(manager), std::vector<std::string>{"Player/Default.update"});

    // An object that another's shutdown destroys was running: it comes back with the state.
    GameObject* torch = CreateProbed(manager, "Torch");
    auto* snuff = player->AddComponent(new PassHook(), "Snuff");
    snuff->onShutdown = [&manager, torch](PassHook&) { manager.DestroyObject(torch); };
    manager.ShutdownAll();
    manager.InitializeAll();
    EXPECT_EQ(torch->GetLifeState(), kLifeInitialized);
    EXPECT_TRUE(enemy->IsDestroyed());
    // Otherwise the next ShutdownAll would run the action again and destroy the torch once more.
    snuff->onShutdown = nullptr;

    // A destroyed object brought back by rewind takes part in the next pass again.
    manager.ReactivateObject("Enemy", enemy->GetID());
    manager.Update(&g_dt);
    manager.ShutdownAll();
    // Enemy's reactivation also ended its exclusion from InitializeAll. Tile was not reactivated
    // and serves as the contrast.
    manager.InitializeAll();
    EXPECT_EQ(enemy->GetLifeState(), kLifeInitialized);
    EXPECT_TRUE(tile->IsDestroyed());
}

TEST_F(GameObjectManagerTest, InitialisersThatFileObjectsUnderNewNamesSkipNoObject)
{
    GameObjectManager manager;
    constexpr int kObjects = 40;
    std::vector<GameObject*> originals;
    int spawned = 0;
    for (int i = 0; i < kObjects; ++i)
    {
        GameObject* object = manager.CreateObject("Spawner" + std::to_string(i), 1, Transformation());
        // The action is assigned after the component is attached, so an Initialize triggered by
        // AddComponent finds it empty. The sparks come from the InitializeAll further down.
        auto* hook = object->AddComponent(new PassHook(), "Spawn");
        // Every initialiser files objects under names of its own: the name table rehashes.
        hook->onInitialize = [&manager, &spawned](PassHook&) {
            for (int k = 0; k < 3; ++k)
                manager.CreateObject("Spark" + std::to_string(spawned++), 1, Transformation());
        };
        originals.push_back(object);
    }
    // The hooks ran as they were added; a re-initialisation runs them inside the pass.
    manager.ShutdownAll();
    // Starts the count afresh, so that the total covers InitializeAll alone: 40 objects with 3
    // sparks each make 120. A skipped object would lower it and one initialised twice would raise
    // it.
    spawned = 0;
    manager.InitializeAll();
    for (GameObject* object : originals)
        EXPECT_EQ(object->GetLifeState(), kLifeInitialized) << object->GetName();
    EXPECT_EQ(spawned, 3 * kObjects);
    // Covers the sparks as well as the spawners, so objects filed while the pass is running must
    // also end up initialised.
    for (GameObject* object : manager.GetFiledObjects())
        EXPECT_EQ(object->GetLifeState(), kLifeInitialized) << object->GetName() << ": filed meanwhile, met too";
    // A shutdown that files an object (a parting effect): that one is shut down by the pass too.
    GameObject* parting = manager.CreateObject("Parting", 1, Transformation());
    auto* farewell = parting->AddComponent(new PassHook(), "Farewell");
    // "Smoke" is created by a shutdown inside ShutdownAll. If the pass covered only the objects
    // present at its start, this one would be left running in a state that has been shut down.
    farewell->onShutdown = [&manager](PassHook&) { manager.CreateObject("Smoke", 1, Transformation()); };
    manager.ShutdownAll();
    ASSERT_TRUE(manager.HasObjectsNamed("Smoke"));
    for (GameObject* object : manager.GetFiledObjects())
        EXPECT_TRUE(object->IsDestroyed()) << object->GetName();
}
