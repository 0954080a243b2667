// The base of every component: owner, life state, class identity and component name, and the
// virtual operations every component class may override.
//
// Copy rules (every class's copy constructor goes through these): a copy has the source's type and
// component name, no owner, life state 0, and never registers as a prototype. Assignment copies
// only the component name, so a class may restore recorded state with *this = source and keep
// its owner and life state.
//
// Every component class must be safe to create by name, clone and delete without ever being
// initialised or owned, and its Clone must have no side effects: the recorder thread clones
// components beside the main thread's frame.
#pragma once

#include <cstddef>
#include <string>

#include "Engine/Objects/ComponentTypeInfo.h"
#include "Engine/Objects/InheritanceDataBaseComponent.h"
#include "Engine/Objects/PropertyGroup.h"

class GameObject;
class DataNode;

// Life states of objects and components.
enum LifeState : int
{
    kLifeCreated = 0,
    kLifeInitialized = 1,
    kLifeShutDown = 2,
};

class BaseComponent : public InheritanceDataBaseComponent
{
public:
    // Registers this object as the class's prototype when it is the class's first instance.
    explicit BaseComponent(const ComponentTypeInfo& type);
    BaseComponent(const BaseComponent& other);
    BaseComponent& operator=(const BaseComponent& other);
    ~BaseComponent() override;

    // A new copy made with the class's copy constructor; the base yields null.
    BaseComponent* Clone() const override;
    // Copies the recorded state of another component of the same class into this one and returns
    // this (rewind and ghost replay restore frames through it); the base yields null.
    virtual BaseComponent* CopyStateFrom(const BaseComponent* other);
    // Whether CopyStateFrom(recorded) would leave this component exactly as it is now: the frame
    // history then keeps the recorded clone instead of making a new one. recorded is a clone of
    // this component's class. It runs on the recorder thread and may only read the two
    // components. The base says no (not comparable): such a component is cloned every frame.
    virtual bool HasSameRestoredState(const BaseComponent& recorded) const;
    // Whether the frame history records this component at all; the base says yes. A class whose
    // Clone may not run on the recorder thread, or which restores nothing, says no.
    virtual bool IsRecordedInFrames() const;
    // The compact form of the restored state, for classes whose state changes every frame in
    // play (a moving transform, a body's velocity): a few plain values, at most kPackedStateBytes.
    // The history then keeps these bytes beside one shared clone instead of a new clone whenever
    // they change. Writes them and returns their count; the base packs nothing and returns 0 (the
    // history keeps clones). Two states with equal bytes must restore alike. Runs on the recorder
    // thread and may only read this component.
    static constexpr std::size_t kPackedStateBytes = 28;
    virtual std::size_t PackRestoredState(unsigned char* out) const;
    // Takes on packed state written by PackRestoredState of a component of this class, as
    // CopyStateFrom of a component holding that state would (the history unpacks into a fresh
    // clone, then restores through CopyStateFrom). The base does nothing.
    virtual void UnpackRestoredState(const unsigned char* in, std::size_t size);
    // The editor description; the base is a group named after the type name, without fields.
    virtual PropertyGroup BuildPropertyGroup();
    // Called when the owner initialises: find siblings, subscribe to events, bind callbacks.
    virtual void Initialize();
    // Called when the owner shuts down: unsubscribe, release handles.
    virtual void Shutdown();
    // True when the owner's life state is "shut down"; false without an owner.
    virtual bool IsOwnerShutDown() const;
    virtual void SetOwner(GameObject* owner);
    // Names the node after the class (type name without "class ") and adds "ComponentName".
    // Overrides call this first, then add their own keys.
    virtual void Save(DataNode& node) const;
    virtual void Load(const DataNode& node);
    // Pushes edited values into the systems; the game never calls it.
    virtual void ApplyEditorChanges();
    // Level placement merged several copies of the owner into one piece as wide as the given
    // width (the owner's transform now has that scale on x): a component sized from its own data
    // takes on the new width here. The base does nothing.
    virtual void OnPlacementWidened(float width);

    const ComponentTypeInfo& GetTypeInfo() const { return *m_type; }
    const std::string& GetTypeName() const { return m_type->GetName(); }
    // The class name without the leading "class ".
    std::string GetClassName() const;
    GameObject* GetOwner() const { return m_owner; }
    GameObject* GetOwnerObject() const { return m_owner; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int GetLifeState() const { return m_lifeState; }
    void SetLifeState(int lifeState) { m_lifeState = lifeState; }

private:
    GameObject* m_owner = nullptr;
    int m_lifeState = kLifeCreated;
    const ComponentTypeInfo* m_type;
    std::string m_name = "Default";
};
