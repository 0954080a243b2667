/*
 * Owns an object's components in a two-level table, type key first and component name second, with
 * at most one component per pair. Components that update are also listed in m_updateEntries, which
 * sets the order Update calls them in, so adding, removing, copying and deleting must keep both in
 * step. Those operations also draw a new layout stamp, and a removed component is dropped from the
 * one-entry lookup cache. Initialize and Shutdown work on snapshots, since a component's own code
 * may add or remove siblings while they run.
 */
#include "Engine/Objects/GameObject.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/InheritanceDataBaseComponent.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/UpdateComponent.h"

namespace
{
const char* const kDefaultName = "Default";
const char* const kTypePrefix = "class ";

// The text the standard library's hash maps give for a missing key; callers and tests expect
// a std::out_of_range of this kind from a failed component lookup.
[[noreturn]] void ThrowMissingKey()
{
    throw std::out_of_range("invalid unordered_map<K, T> key");
}
}  // namespace

// Marks the object as being in a pass for the length of a scope. The destructor puts the outer
// value back, so nested passes unwind correctly and an exception from a component cannot leave the
// mark behind.
class GameObject::PassScope
{
public:
    PassScope(GameObject& object, Pass pass) : m_object(object), m_outer(object.m_pass) { object.m_pass = pass; }
    ~PassScope() { m_object.m_pass = m_outer; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    GameObject& m_object;
    Pass m_outer;
};

GameObject::ComponentIterator::ComponentIterator(TypeTable::const_iterator type, TypeTable::const_iterator typeEnd)
    : m_type(type), m_typeEnd(typeEnd)
{
    SkipEmptyTypes();
}

// Removing the last component of a type leaves its empty name table in place, so iteration has to
// step over such types. m_name is set only when a type with components was found.
void GameObject::ComponentIterator::SkipEmptyTypes()
{
    while (m_type != m_typeEnd && m_type->second.empty())
        ++m_type;
    if (m_type != m_typeEnd)
        m_name = m_type->second.begin();
}

GameObject::ComponentIterator& GameObject::ComponentIterator::operator++()
{
    ++m_name;
    if (m_name == m_type->second.end())
    {
        ++m_type;
        SkipEmptyTypes();
    }
    return *this;
}

bool GameObject::ComponentIterator::operator==(const ComponentIterator& other) const
{
    if (m_type != other.m_type)
        return false;
    // At the end m_name refers to no current entry, so two end iterators compare equal without
    // looking at it.
    return m_type == m_typeEnd || m_name == other.m_name;
}

std::uint64_t GameObject::NewLayoutStamp()
{
    static std::atomic<std::uint64_t> last{0};
    // The first stamp handed out is 1. The atomic increment alone makes stamps unique across
    // threads; no other data is ordered by it, so relaxed order is enough.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

GameObject::GameObject(std::string name, std::size_t reserve) : m_name(std::move(name))
{
    m_components.reserve(reserve);
}

GameObject::GameObject(std::string name, std::size_t reserve, const Transformation& transformation)
    : m_name(std::move(name))
{
    // One more than asked for, so that the transform's type does not use up the caller's reserve.
    m_components.reserve(reserve + 1);
    // Filed directly: a TransformComponent has no update entry, and no manager knows this object yet.
    auto* transform = new TransformComponent(transformation);
    transform->SetOwner(this);
    transform->SetName(kDefaultName);
    m_components[TransformComponent::TypeName()].emplace(kDefaultName, transform);
    m_layoutStamp = NewLayoutStamp();
}

GameObject::GameObject(const DataNode& node) : m_name(node.GetName())
{
    // A constructor that fails runs no destructor: free what was built before passing the error on.
    try
    {
        LoadFromData(node);
    }
    catch (...)
    {
        DeleteComponents();
        throw;
    }
}

GameObject::GameObject(const GameObject& other, std::string name) : m_name(std::move(name))
{
    try
    {
        CopyComponentsFrom(other);
    }
    catch (...)
    {
        DeleteComponents();
        throw;
    }
}

GameObject::~GameObject()
{
    DeleteComponents();
}

void GameObject::FileComponent(BaseComponent* component, std::string name)
{
    component->SetOwner(this);
    component->SetName(name);
    m_layoutStamp = NewLayoutStamp();
    NameTable& table = m_components[component->GetTypeName()];
    if (table.count(name))
    {
        // The table keeps exactly one component per type and name.
        const std::string typeName = component->GetTypeName();
        // Ownership passes to the object even when filing fails: the rejected component is deleted
        // here, and the caller must not touch it after the exception.
        delete component;
        throw std::invalid_argument("The object '" + m_name + "' already has a component of type '" + typeName +
                                    "' named '" + name + "'");
    }
    if (auto* update = dynamic_cast<UpdateComponent*>(component))
        m_updateEntries.push_back({component->GetTypeName(), name, update});
    table.emplace(std::move(name), component);
    // The manager is told last, when the component can already be found in the table and in the
    // update list.
    if (m_manager)
        m_manager->SyncObjectState(this);
}

BaseComponent* GameObject::FindComponent(const std::string& typeKey, const std::string& name) const
{
    const auto type = m_components.find(typeKey);
    if (type == m_components.end())
        return nullptr;
    const auto entry = type->second.find(name);
    return entry == type->second.end() ? nullptr : entry->second;
}

bool GameObject::HasComponentByTypeName(const std::string& typeKey, const std::string& name) const
{
    BaseComponent* component = FindComponent(typeKey, name);
    if (!component)
        return false;
    // Remembers the hit, so that a has-then-get pair for the same key searches the tables once. A
    // failed test leaves the earlier cached entry as it was.
    m_cache.typeKey = typeKey;
    m_cache.name = name;
    m_cache.component = component;
    return true;
}

BaseComponent* GameObject::GetComponentByTypeName(const std::string& typeKey, const std::string& name) const
{
    if (m_cache.component && m_cache.name == name && m_cache.typeKey == typeKey)
        return m_cache.component;
    BaseComponent* component = FindComponent(typeKey, name);
    if (!component)
        ThrowMissingKey();
    return component;
}

// A type the object has never held throws, but a missing name within a known type is ignored.
// Since the empty name table stays, removing the same component twice returns quietly the second
// time.
void GameObject::RemoveComponentByTypeName(const std::string& typeKey, const std::string& name)
{
    const auto type = m_components.find(typeKey);
    if (type == m_components.end())
        ThrowMissingKey();
    const auto entry = type->second.find(name);
    if (entry == type->second.end())
        return;

    const auto update = std::find_if(m_updateEntries.begin(), m_updateEntries.end(), [&](const UpdateEntry& e) {
        return e.typeName == typeKey && e.name == name;
    });
    if (update != m_updateEntries.end())
    {
        const long index = static_cast<long>(update - m_updateEntries.begin());
        m_updateEntries.erase(update);
        // Keep a running update pass on the entry that followed the removed one.
        if (m_updateCursor != kNoUpdatePass)
        {
            // With the cursor at 2 and the end at 5, removing entry 1 gives cursor 1 and end 4;
            // the loop's increment then reaches index 2, which holds the former entry 3. An entry
            // added during the pass lies at or beyond the end, so removing it moves neither.
            if (index < m_updateEnd)
                --m_updateEnd;
            if (index <= m_updateCursor)
                --m_updateCursor;
        }
    }
    // The cache holds a bare pointer, so it is emptied before the component is deleted; otherwise
    // the next lookup of this key would return freed memory.
    if (m_cache.component == entry->second)
        m_cache = LookupCache();
    BaseComponent* component = entry->second;
    // The entry leaves the table before the delete, so code run by the component's destructor no
    // longer finds it in the object.
    type->second.erase(entry);
    m_layoutStamp = NewLayoutStamp();
    delete component;
}

std::vector<BaseComponent*> GameObject::SnapshotComponents() const
{
    std::vector<BaseComponent*> components;
    components.reserve(GetComponentCount());
    for (BaseComponent* component : Components())
        components.push_back(component);
    return components;
}

// Compares addresses without dereferencing the argument, so it may be asked about a pointer from a
// snapshot whose component has since been deleted.
bool GameObject::StillHolds(const BaseComponent* component) const
{
    for (const auto& type : m_components)
    {
        for (const auto& entry : type.second)
        {
            if (entry.second == component)
                return true;
        }
    }
    return false;
}

// Repeats with a fresh snapshot until a round initialises nothing, so components added by
// another's Initialize get their turn too. Only the initialised state is skipped, so a component
// that was shut down is initialised again.
void GameObject::Initialize()
{
    const PassScope pass(*this, Pass::Initializing);
    bool initialisedAny = true;
    while (initialisedAny)
    {
        initialisedAny = false;
        const std::vector<BaseComponent*> components = SnapshotComponents();
        for (BaseComponent* component : components)
        {
            // A component's Initialize may remove a sibling: test membership before touching it.
            if (!StillHolds(component) || component->GetLifeState() == kLifeInitialized)
                continue;
            // Set before the call, so that a nested pass started from within Initialize does not
            // initialise this component a second time.
            component->SetLifeState(kLifeInitialized);
            component->Initialize();
            initialisedAny = true;
        }
    }
    m_lifeState = kLifeInitialized;
}

// Works in rounds like Initialize, and also shuts down components that were never initialised. The
// object's own state changes last, so during a first shutdown IsOwnerShutDown is still false for
// its components.
void GameObject::Shutdown()
{
    const PassScope pass(*this, Pass::ShuttingDown);
    bool shutDownAny = true;
    while (shutDownAny)
    {
        shutDownAny = false;
        const std::vector<BaseComponent*> components = SnapshotComponents();
        for (BaseComponent* component : components)
        {
            if (!StillHolds(component) || component->GetLifeState() == kLifeShutDown)
                continue;
            component->Shutdown();
            component->SetLifeState(kLifeShutDown);
            shutDownAny = true;
        }
    }
    m_lifeState = kLifeShutDown;
}

void GameObject::Update(float* dt)
{
    // The pass covers the entries present when it starts; removals during it move both the
    // cursor and the end so that no remaining entry is skipped or visited twice.
    m_updateEnd = static_cast<long>(m_updateEntries.size());
    // Walks by index because an Update may add a component, and the vector's growth would
    // invalidate iterators.
    for (m_updateCursor = 0; m_updateCursor < m_updateEnd; ++m_updateCursor)
        m_updateEntries[static_cast<std::size_t>(m_updateCursor)].component->Update(dt);
    m_updateCursor = kNoUpdatePass;
    m_updateEnd = 0;
}

void GameObject::DeleteComponents()
{
    TypeTable components;
    // The tables are swapped out first, so a component destructor that looks back at this object
    // finds it empty instead of meeting half-deleted siblings.
    components.swap(m_components);
    m_layoutStamp = NewLayoutStamp();
    m_updateEntries.clear();
    m_cache = LookupCache();
    for (auto& type : components)
    {
        for (auto& entry : type.second)
            delete entry.second;
    }
}

void GameObject::LoadFromData(const DataNode& node)
{
    DeleteComponents();
    m_binding.Clear();
    const std::string* archetype = node.FindAttribute("Archetype");
    if (archetype && !archetype->empty())
        m_binding.Apply(*archetype, this);

    for (const DataNode& child : node.GetChildren())
    {
        const std::string typeKey = kTypePrefix + child.GetName();
        // A child whose class already has a "Default" component, for instance one from the
        // archetype, adjusts that component instead of adding another. Its own child groups are
        // loaded one by one, and its ComponentName is not read.
        if (BaseComponent* existing = FindComponent(typeKey, kDefaultName))
        {
            for (const DataNode& piece : child.GetChildren())
                existing->Load(piece);
            continue;
        }
        BaseComponent* component = CreateComponent(child.GetName());
        const std::string* componentName = child.FindAttribute("ComponentName");
        AddComponent(component, componentName ? *componentName : std::string(kDefaultName));
        component->Load(child);
    }
}

// Clones are filed directly, without FileComponent's duplicate check or manager call, so this is
// meant for an object that is still empty and under construction.
void GameObject::CopyComponentsFrom(const GameObject& other)
{
    m_layoutStamp = NewLayoutStamp();
    m_components.reserve(m_components.size() + other.m_components.size());
    // Maps each source component to its clone, which lets the update list be rebuilt below without
    // searching by name.
    std::unordered_map<const BaseComponent*, BaseComponent*> clones;
    for (const auto& type : other.m_components)
    {
        NameTable& table = m_components[type.first];
        for (const auto& entry : type.second)
        {
            BaseComponent* clone = entry.second->Clone();
            // The base Clone yields null for a class that does not override it. The exception
            // reaches the copying constructor, which deletes the clones filed so far.
            if (!clone)
                throw Tracer::InvalidOperation("the component '" + type.first + "' named '" + entry.first +
                                               "' of the object '" + other.m_name + "' cannot be cloned");
            clone->SetOwner(this);
            clone->SetName(entry.first);
            table.emplace(entry.first, clone);
            clones.emplace(entry.second, clone);
        }
    }
    // The copy updates its components in the source's order, not in the order of the tables.
    for (const UpdateEntry& entry : other.m_updateEntries)
    {
        // The static cast relies on Clone returning the source's own class, and the source was
        // listed because it is an UpdateComponent.
        auto* clone = static_cast<UpdateComponent*>(clones.at(entry.component));
        m_updateEntries.push_back({entry.typeName, entry.name, clone});
    }
}

std::size_t GameObject::GetComponentCount() const
{
    std::size_t count = 0;
    for (const auto& type : m_components)
        count += type.second.size();
    return count;
}

GameObject::ComponentIterator GameObject::ComponentsBegin() const
{
    // The iterator's constructor skips leading empty types, so an object left with only empty name
    // tables starts at its end.
    return ComponentIterator(m_components.begin(), m_components.end());
}

GameObject::ComponentIterator GameObject::ComponentsEnd() const
{
    return ComponentIterator(m_components.end(), m_components.end());
}
