/*
 * Exercises the registries that create components from a class name by cloning a prototype. The
 * first constructed instance of a class registers itself as that prototype and leaves the registry
 * when it is destroyed, so the lifetime of local instances decides what the tests find. Later
 * instances and copies do not register. Update components enter a second registry under the same
 * key. The remaining tests cover what copying, saving and the owner link do to a single component.
 */
#include "Engine/Objects/BaseComponent.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/InheritanceDataBaseComponent.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/UpdateComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Engine/ScopedTempFolder.h"

namespace
{
// A registered class of this test program, with some state to show what a creation copies.
class RegistryProbeComponent : public UpdateComponent
{
    COMPONENT_TYPE(RegistryProbeComponent)
public:
    RegistryProbeComponent() : UpdateComponent(TypeInfo()) {}
    RegistryProbeComponent(const RegistryProbeComponent& other) = default;
    BaseComponent* Clone() const override { return new RegistryProbeComponent(*this); }
    // A creation by name must arrive with this value.
    int value = 7;
};

// Classes that are never given class data; a test constructs them locally, and a local first
// instance stays the prototype only while it lives.
class LocalPrototypeComponent : public BaseComponent
{
    COMPONENT_TYPE(LocalPrototypeComponent)
public:
    // The value tells instances apart, so that a created component shows which of them it was
    // cloned from.
    explicit LocalPrototypeComponent(int v) : BaseComponent(TypeInfo()), value(v) {}
    LocalPrototypeComponent(const LocalPrototypeComponent& other) = default;
    BaseComponent* Clone() const override { return new LocalPrototypeComponent(*this); }
    int value;
};

// Keeps the base Clone, which yields no component.
class NoCloneComponent : public BaseComponent
{
    // An instance registers like any other, yet nothing can be created from it. The tests use the
    // class both without an instance and with one.
    COMPONENT_TYPE(NoCloneComponent)
public:
    NoCloneComponent() : BaseComponent(TypeInfo()) {}
};

// Expects the full type name with its "class " prefix, which is the registry's key, and not the
// bare name that CreateComponent takes.
bool IsRegistered(const std::string& typeName)
{
    const std::vector<std::string> names = InheritanceDataBaseComponent::GetClassNames();
    return std::find(names.begin(), names.end(), typeName) != names.end();
}

// Runs the creation, expecting ComponentMissingClassData; returns its message and the standard
// error text written meanwhile.
template <class Create>
std::pair<std::string, std::string> ExpectMissingClassData(Create create)
{
    std::string message;
    // The capture is ended by GetCapturedStderr in the return statement, which is reached with or
    // without the expected exception.
    testing::internal::CaptureStderr();
    try
    {
        // The unique_ptr frees the component should the creation succeed against expectation.
        std::unique_ptr<BaseComponent> component(create());
        ADD_FAILURE() << "no exception";
    }
    catch (const InheritanceDataBaseComponent::ComponentMissingClassData& error)
    {
        message = error.what();
    }
    return {message, testing::internal::GetCapturedStderr()};
}
}  // namespace

// Gives the class its prototype, so tests can create a RegistryProbeComponent by name without
// constructing one first.
GenerateClassData(RegistryProbeComponent)

// Every class linked into the program, with the team's classes from the static library among
// them: each must be creatable by name, clonable and deletable without an owner or initialisation.
TEST(ComponentRegistry, EveryRegisteredClassIsCreatedByNameClonedAndDeleted)
{
    const std::vector<std::string> names = InheritanceDataBaseComponent::GetClassNames();
    // An ASSERT, since the loop below relies on a well-formed list of names.
    ASSERT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(names.size(), InheritanceDataBaseComponent::GetClassCount());
    EXPECT_TRUE(IsRegistered("class RegistryProbeComponent"));
    for (const std::string& typeName : names)
    {
        // Adds the class name to every failure inside the loop, which would otherwise not tell
        // which class broke.
        SCOPED_TRACE(typeName);
        // rfind with position 0 is a prefix test. The prefix is six characters long, so substr(6)
        // turns "class TransformComponent" into "TransformComponent", the form CreateComponent
        // expects.
        ASSERT_EQ(typeName.rfind("class ", 0), 0u);
        const std::string className = typeName.substr(6);
        std::unique_ptr<BaseComponent> created(CreateComponent(className));
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->GetTypeName(), typeName);
        EXPECT_EQ(created->GetClassName(), className);
        EXPECT_EQ(created->GetOwner(), nullptr);
        EXPECT_EQ(created->GetLifeState(), kLifeCreated);
        // Cloning a component that is itself a clone must work as well as cloning the prototype.
        std::unique_ptr<BaseComponent> clone(created->Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetTypeName(), typeName);
        // Compared by address: all instances of a class share one type information object.
        EXPECT_EQ(&clone->GetTypeInfo(), &created->GetTypeInfo());
    }
    // The created components and their clones are copies, so neither the names nor their number
    // may have changed.
    EXPECT_EQ(InheritanceDataBaseComponent::GetClassNames(), names) << "creating registers nothing";
}

TEST(ComponentRegistry, CreatedComponentCopiesThePrototypeAndIsUnowned)
{
    std::unique_ptr<BaseComponent> created(CreateComponent("RegistryProbeComponent"));
    auto* probe = dynamic_cast<RegistryProbeComponent*>(created.get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(probe->GetName(), "Default");
    EXPECT_EQ(RegistryProbeComponent::TypeName(), "class RegistryProbeComponent");

    // Creation by type information skips the name but must end at the same prototype.
    std::unique_ptr<BaseComponent> byType(CreateComponentByType(RegistryProbeComponent::TypeInfo()));
    EXPECT_NE(dynamic_cast<RegistryProbeComponent*>(byType.get()), nullptr);
}

TEST(ComponentRegistry, MissingClassIsReportedOnStandardErrorAndRaised)
{
    struct Case
    {
        const char* name;
        const char* quoted;
    };
    // A name that already carries the prefix is looked up with it twice, and quoted as given.
    const Case cases[] = {
        {"NoSuchComponent", "NoSuchComponent"},
        {"class RegistryProbeComponent", "class RegistryProbeComponent"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The message and the error text are compared whole, so a change of wording, even of the
        // spelling in it, fails here.
        const auto [message, err] = ExpectMissingClassData([&] { return CreateComponent(c.name); });
        const std::string expected =
            std::string("The class '") + c.quoted + "' did not call GenerateClassData in it's cpp!";
        EXPECT_EQ(message, expected);
        EXPECT_EQ(err, "ERROR!! " + expected + "\n");
    }

    // No NoCloneComponent is alive at this point, so the class has no prototype. Asked for by
    // type, the message quotes the full type name with its prefix; asked for by name, it quotes
    // the name as passed.
    const auto [message, err] =
        ExpectMissingClassData([] { return CreateComponentByType(NoCloneComponent::TypeInfo()); });
    EXPECT_EQ(message, "The class 'class NoCloneComponent' did not call GenerateClassData in it's cpp!");
    EXPECT_EQ(err, "ERROR!! " + message + "\n");
}

TEST(ComponentRegistry, ClassWhoseCloneYieldsNothingIsReportedLikeMissingClassData)
{
    // Constructing the instance registers it. The lookup therefore succeeds, and it is the null
    // result of Clone that leads to the error.
    NoCloneComponent prototype;
    ASSERT_TRUE(IsRegistered("class NoCloneComponent"));
    const auto [message, err] = ExpectMissingClassData([] { return CreateComponent("NoCloneComponent"); });
    EXPECT_EQ(message, "The class 'NoCloneComponent' did not call GenerateClassData in it's cpp!");
    EXPECT_EQ(err, "ERROR!! " + message + "\n");
}

TEST(ComponentRegistry, FirstInstanceIsThePrototypeAndCopiesNeverRegister)
{
    {
        // Held by pointer so that the prototype can be destroyed before the other instances.
        auto first = std::make_unique<LocalPrototypeComponent>(1);
        LocalPrototypeComponent second(2);
        std::unique_ptr<BaseComponent> created(CreateComponent("LocalPrototypeComponent"));
        // The value 1 comes from the first instance; 2 would mean that the second had replaced it.
        EXPECT_EQ(static_cast<LocalPrototypeComponent*>(created.get())->value, 1);

        // A copy outliving the prototype does not take its place.
        LocalPrototypeComponent copy(*first);
        // Destroying the prototype takes the class out of the registry, although second, created
        // and copy are all still alive. None of them moves up.
        first.reset();
        EXPECT_FALSE(IsRegistered("class LocalPrototypeComponent"));
    }
    // Destroying the instances that never registered must not bring the entry back or disturb the
    // registry.
    EXPECT_FALSE(IsRegistered("class LocalPrototypeComponent"));
}

TEST(BaseComponent, CopiesKeepTypeAndNameButNotOwnerOrLifeState)
{
    GameObject object("Owner", 1);
    GameObject* const owner = &object;
    RegistryProbeComponent source;
    source.SetName("Left");
    source.SetLifeState(kLifeInitialized);
    // Sets only the link to the owner. The component is not added to the object and stays on the
    // stack.
    source.SetOwner(owner);

    RegistryProbeComponent copy(source);
    // Only what describes the component is copied. A copy that kept the owner would claim a place
    // in an object that does not hold it, and one that kept the life state would pass for
    // initialised.
    EXPECT_EQ(copy.GetName(), "Left");
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_EQ(copy.GetLifeState(), kLifeCreated);
    EXPECT_EQ(copy.GetTypeName(), "class RegistryProbeComponent");

    // Restoring state by assignment keeps the target's owner and life state.
    RegistryProbeComponent target;
    target.SetOwner(owner);
    target.SetLifeState(kLifeInitialized);
    source.value = 99;
    // Overwrites the value and the name, "Default" by "Left". The target is already part of a
    // living object, so where it belongs and how far it has come are not the source's to change.
    target = source;
    EXPECT_EQ(target.value, 99);
    EXPECT_EQ(target.GetName(), "Left");
    EXPECT_EQ(target.GetOwner(), owner);
    EXPECT_EQ(target.GetLifeState(), kLifeInitialized);
}

TEST(BaseComponent, BaseOperationsDescribeAndCopyNothing)
{
    NoCloneComponent component;
    // The base versions return null, which callers have to expect from a class that overrides
    // neither.
    EXPECT_EQ(component.Clone(), nullptr);
    EXPECT_EQ(component.CopyStateFrom(&component), nullptr);
    const PropertyGroup group = component.BuildPropertyGroup();
    // The property group keeps the "class " prefix, whereas the node written by Save uses the bare
    // class name.
    EXPECT_EQ(group.name, "class NoCloneComponent");
    EXPECT_TRUE(group.entries.empty());
    // A component without an owner counts as not shut down.
    EXPECT_FALSE(component.IsOwnerShutDown());
}

TEST(BaseComponent, OwnerCountsAsShutDownOnlyOnceItIsShutDown)
{
    GameObject object("Owner", 1);
    // The object takes over the new component and returns the same pointer with its own type, so
    // the test can go on asking it.
    RegistryProbeComponent* component = object.AddComponent(new RegistryProbeComponent());
    EXPECT_FALSE(component->IsOwnerShutDown()) << "created";
    object.Initialize();
    EXPECT_FALSE(component->IsOwnerShutDown()) << "initialised";
    object.Shutdown();
    // The component is still there after Shutdown; it goes when the object itself is destroyed.
    EXPECT_TRUE(component->IsOwnerShutDown()) << "shut down";
}

TEST(BaseComponent, SaveNamesTheNodeAfterTheClassAndAddsTheComponentName)
{
    RegistryProbeComponent component;
    component.SetName("Left Arm");
    DataNode node;
    component.Save(node);
    EXPECT_EQ(node.GetName(), "RegistryProbeComponent");
    // The name is written as it is, space included, and is the only attribute the base class adds.
    EXPECT_EQ(node.GetAttributes(), (std::vector<DataAttribute>{{"ComponentName", "Left Arm"}}));
}

TEST(ComponentRegistry, MissingClassLineGoesThroughTheEngineTracerAndLeavesItsModeAlone)
{
    // Declared before the engine and so destroyed after it: the folder outlives the tracer that
    // writes into it.
    ScopedTempFolder temp;
    Engine engine;
    SetEngine(&engine);
    // The path is given without an extension; the tracer adds ".txt", as the read below shows.
    engine.GetTracer().OpenFile(temp.Path() + "/trace");
    const auto [message, err] = ExpectMissingClassData([] { return CreateComponent("Ghostly"); });
    EXPECT_EQ(err, "ERROR!! " + message + "\n");
    // Read while the tracer still has the file open, so the line must have reached the disk by
    // then. File and standard error get the same text.
    EXPECT_EQ(ScopedTempFolder::ReadFile(temp.Path() + "/trace.txt"), err);
    // Reporting the error must leave the tracer in its usual mode and kind, or later trace lines
    // would come out as errors.
    EXPECT_EQ(engine.GetTracer().GetMode(), Tracer::kModeDebug);
    EXPECT_EQ(engine.GetTracer().GetKind(), Tracer::kKindInformation);
    // The engine is a local variable, so the global pointer is cleared before it goes out of
    // scope.
    SetEngine(nullptr);
}

namespace
{
// Has no class data, so the class is in the registries only while a test keeps its first instance
// alive.
class LocalUpdateComponent : public UpdateComponent
{
    COMPONENT_TYPE(LocalUpdateComponent)
public:
    LocalUpdateComponent() : UpdateComponent(TypeInfo()) {}
    LocalUpdateComponent(const LocalUpdateComponent& other) = default;
    BaseComponent* Clone() const override { return new LocalUpdateComponent(*this); }
};

// The counterpart of IsRegistered for the second registry, with the same full type names as keys.
bool IsUpdateClass(const std::string& typeName)
{
    const std::vector<std::string> names = InheritanceDataUpdateComponent::GetUpdateClassNames();
    return std::find(names.begin(), names.end(), typeName) != names.end();
}
}  // namespace

// Update-component classes enter the second registry under the same type name, with the first
// instance's update part; plain components do not; copies never register; a prototype that goes
// away leaves it.
TEST(UpdateClassRegistry, HoldsTheFirstInstanceOfEveryUpdateClassOnly)
{
    EXPECT_TRUE(IsUpdateClass(RegistryProbeComponent::TypeName()));
    EXPECT_TRUE(IsUpdateClass("class ParticleComponent"));
    EXPECT_FALSE(IsUpdateClass(TransformComponent::TypeName()));
    // Strictly less, because TransformComponent is in the class registry and not in this one.
    EXPECT_LT(InheritanceDataUpdateComponent::GetUpdateClassCount(), InheritanceDataBaseComponent::GetClassCount());
    for (const std::string& name : InheritanceDataUpdateComponent::GetUpdateClassNames())
        EXPECT_TRUE(IsRegistered(name)) << name;  // the same keys as the class registry

    // Taken while no LocalUpdateComponent exists, so that the count can be followed up by one and
    // back again.
    const unsigned before = InheritanceDataUpdateComponent::GetUpdateClassCount();
    {
        auto first = std::make_unique<LocalUpdateComponent>();
        const LocalUpdateComponent second;
        // The registry holds the update part of the object, whose address may differ from that of
        // the whole object. The cast makes both sides pointers to the same base.
        EXPECT_EQ(InheritanceDataUpdateComponent::FindUpdatePrototype(LocalUpdateComponent::TypeName()),
                  static_cast<const InheritanceDataUpdateComponent*>(first.get()));
        // Two instances are alive, but the class counts once.
        EXPECT_EQ(InheritanceDataUpdateComponent::GetUpdateClassCount(), before + 1);
        const LocalUpdateComponent copy(*first);
        first.reset();
        // Neither second nor copy takes the place of the destroyed prototype.
        EXPECT_FALSE(IsUpdateClass(LocalUpdateComponent::TypeName()));
    }
    // The count is back where it began once the remaining instances are gone, so their destructors
    // removed nothing else.
    EXPECT_EQ(InheritanceDataUpdateComponent::GetUpdateClassCount(), before);
}
