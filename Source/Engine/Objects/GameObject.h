// A named entity made of components. It owns its components, files them in two-level tables
// (type key "class X", then component name), keeps its update components in the order they were
// added, and carries a life state and the ID its manager gave it.
//
// Lookups match the exact class: a BoxCollider is filed under "class BoxCollider" and is not
// found as a Collider. HasComponent remembers its last success, so the usual pair HasComponent
// then GetComponent costs one table search; the cache holds only the key, the name and the
// component's address, which stay valid when the tables grow and rehash.
//
// Adding or removing components while the object initialises, shuts down or updates is safe:
// the passes walk a list taken when they start and skip components removed meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Objects/ArchetypeBinding.h"
#include "Engine/Objects/BaseComponent.h"

class DataNode;
class GameObjectManager;
class Transformation;
class UpdateComponent;

class GameObject
{
public:
    // name -> component (owned)
    using NameTable = std::unordered_map<std::string, BaseComponent*>;
    // type key -> that type's components
    using TypeTable = std::unordered_map<std::string, NameTable>;

    struct UpdateEntry
    {
        std::string typeName;
        std::string name;
        UpdateComponent* component;  // owned by the tables
    };

    // Every component, type table by type table.
    class ComponentIterator
    {
    public:
        ComponentIterator(TypeTable::const_iterator type, TypeTable::const_iterator typeEnd);
        BaseComponent* operator*() const { return m_name->second; }
        ComponentIterator& operator++();
        bool operator==(const ComponentIterator& other) const;
        bool operator!=(const ComponentIterator& other) const { return !(*this == other); }

    private:
        void SkipEmptyTypes();
        TypeTable::const_iterator m_type;
        TypeTable::const_iterator m_typeEnd;
        NameTable::const_iterator m_name;
    };
    struct ComponentRange
    {
        ComponentIterator first;
        ComponentIterator last;
        ComponentIterator begin() const { return first; }
        ComponentIterator end() const { return last; }
    };

    // No components; the tables reserve room for reserve types.
    GameObject(std::string name, std::size_t reserve);
    // One TransformComponent "Default" holding a copy of the transformation.
    GameObject(std::string name, std::size_t reserve, const Transformation& transformation);
    // Named after the node, built by LoadFromData.
    explicit GameObject(const DataNode& node);
    // A clone of every component of other, under a new name.
    GameObject(const GameObject& other, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // Deletes every component.
    ~GameObject();

    // Takes ownership and files the component under its type key and the name: owner set, an
    // update entry for an update component, and the manager told, so that a component added to
    // an initialised object is initialised at once and one added to a shut-down object is shut
    // down at once. The name must be new for that type.
    template <class T>
    T* AddComponent(T* component, std::string name = "Default")
    {
        FileComponent(component, std::move(name));
        return component;
    }

    // Deletes the component of that type and name. A type the object does not hold raises
    // std::out_of_range; a missing name under a held type removes nothing.
    template <class T>
    void RemoveComponent(const std::string& name = "Default")
    {
        RemoveComponentByTypeName(T::TypeName(), name);
    }
    void RemoveComponentByTypeName(const std::string& typeKey, const std::string& name);

    // Whether the object holds such a component; a success fills the lookup cache.
    template <class T>
    bool HasComponent(const std::string& name = "Default") const
    {
        return HasComponentByTypeName(T::TypeName(), name);
    }
    bool HasComponentByTypeName(const std::string& typeKey, const std::string& name) const;

    // The component of class T named so; std::out_of_range when there is none.
    template <class T>
    T* GetComponent(const std::string& name = "Default") const
    {
        return static_cast<T*>(GetComponentByTypeName(T::TypeName(), name));
    }
    BaseComponent* GetComponentByTypeName(const std::string& typeKey, const std::string& name) const;

    // Initialises every component not yet initialised, pass after pass, until a pass meets no
    // new component (Initialize may add siblings); then the object is initialised. Shut-down
    // components are initialised again, which is how a destroyed object comes back.
    void Initialize();
    // Shuts down every component not yet shut down, pass after pass in the same way (Shutdown
    // may add siblings too); then the object is shut down.
    void Shutdown();
    // Whether an Initialize or a Shutdown pass is running. The life state changes only when the
    // pass ends, so while it runs the object is heading for the state the pass gives it, and a
    // component added meanwhile is met by the running pass.
    bool IsInitializing() const { return m_pass == Pass::Initializing; }
    bool IsShuttingDown() const { return m_pass == Pass::ShuttingDown; }
    // Updates the update components in the order they were added. Components added during the
    // pass are first updated in the next one.
    void Update(float* dt);

    // Deletes every component and empties the tables, the update entries and the cache.
    void DeleteComponents();
    // Rebuilds the components from an object node: the archetype named by "Archetype", if any,
    // then each child group: override pieces for an archetype component "Default" of that class,
    // else a new component by class name, named by "ComponentName" or "Default".
    void LoadFromData(const DataNode& node);
    // Adds a clone of every component of other; the manager is not told.
    void CopyComponentsFrom(const GameObject& other);

    const std::string& GetName() const { return m_name; }
    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    int GetLifeState() const { return m_lifeState; }
    bool IsDestroyed() const { return m_lifeState == kLifeShutDown; }
    GameObjectManager* GetManager() const { return m_manager; }
    void SetManager(GameObjectManager* manager) { m_manager = manager; }
    ArchetypeBinding& GetArchetypeBinding() { return m_binding; }
    const ArchetypeBinding& GetArchetypeBinding() const { return m_binding; }

    bool HasUpdateEntries() const { return !m_updateEntries.empty(); }
    const std::vector<UpdateEntry>& GetUpdateEntries() const { return m_updateEntries; }
    std::size_t GetComponentCount() const;

    ComponentIterator ComponentsBegin() const;
    ComponentIterator ComponentsEnd() const;
    ComponentRange Components() const { return {ComponentsBegin(), ComponentsEnd()}; }
    // Changes whenever a component is filed or removed, and no two objects ever hold the same
    // one: code that keeps the list of an object's components from frame to frame (the frame
    // history) knows by it that the list still holds.
    std::uint64_t GetLayoutStamp() const { return m_layoutStamp; }

private:
    enum class Pass
    {
        None,
        Initializing,
        ShuttingDown,
    };
    // Marks the object as inside a pass for the length of a scope; restores the outer mark, so
    // that a pass run from inside another (a component reactivating its own object) ends well.
    class PassScope;

    struct LookupCache
    {
        std::string typeKey;
        std::string name;
        BaseComponent* component = nullptr;
    };

    static std::uint64_t NewLayoutStamp();
    void FileComponent(BaseComponent* component, std::string name);
    // Every component, for a pass that may add or remove components while it runs.
    std::vector<BaseComponent*> SnapshotComponents() const;
    // Whether component is still filed under its own type and name.
    bool StillHolds(const BaseComponent* component) const;
    BaseComponent* FindComponent(const std::string& typeKey, const std::string& name) const;

    ArchetypeBinding m_binding;
    GameObjectManager* m_manager = nullptr;
    std::string m_name;
    int m_lifeState = kLifeCreated;
    Pass m_pass = Pass::None;
    int m_id = 0;
    std::vector<UpdateEntry> m_updateEntries;
    TypeTable m_components;
    std::uint64_t m_layoutStamp = NewLayoutStamp();
    mutable LookupCache m_cache;
    // The entry the running update pass is at and the end of the pass, so that removals during
    // the pass keep it on the next entry; kNoUpdatePass outside the pass.
    static constexpr long kNoUpdatePass = -2;
    long m_updateCursor = kNoUpdatePass;
    long m_updateEnd = 0;
};
