#include "Engine/Objects/GameObjectManager.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "Engine/Data/DataFileContext.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/ArchetypeTable.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"

namespace
{
// Copies of a non-collatable object stand this far apart, in world units: one default object's
// width.
constexpr float kCopySpacing = 64.0f;
// Objects built from an archetype reserve room for one more component type.
constexpr std::size_t kArchetypeReserve = 1;

const char* const kDefaultName = "Default";

// A level object may stand for at most this many copies (or units of one wide piece); a level
// row is far shorter, and a larger count is a damaged file that would eat all memory.
constexpr unsigned long kMaxObjectCount = 4096;

// "ObjectCount" as an unsigned decimal number made only of digits (blanks around them allowed).
// The standard conversion would turn "-1" into the largest count and read "3xyz" as 3.
unsigned long ParseObjectCount(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\n\r\f\v");
    const std::size_t last = text.find_last_not_of(" \t\n\r\f\v");
    if (first != std::string::npos && text[first] == '-')
        throw std::out_of_range("The attribute 'ObjectCount' holds '" + text + "', which is negative");
    if (first == std::string::npos ||
        text.find_first_not_of("0123456789", first) <= last)
        throw std::invalid_argument("The attribute 'ObjectCount' holds '" + text + "', which is not a whole number");
    const std::string digits = text.substr(first, last - first + 1);
    if (digits.size() > 9 || std::stoul(digits, nullptr, 10) > kMaxObjectCount)
        throw std::out_of_range("The attribute 'ObjectCount' holds '" + text + "', which is more than " +
                                std::to_string(kMaxObjectCount));
    return std::stoul(digits, nullptr, 10);
}
}  // namespace

GameObjectManager::~GameObjectManager()
{
    // Pending objects are not in the tables yet; each object is shut down and deleted once. An
    // object that was never initialised (a clone still waiting to be filed) has nothing to
    // release and is only deleted.
    std::vector<GameObject*> objects;
    for (auto& name : m_objects)
    {
        for (auto& entry : name.second)
            objects.push_back(entry.second);
    }
    for (GameObject* pending : m_pending)
    {
        if (std::find(objects.begin(), objects.end(), pending) == objects.end())
            objects.push_back(pending);
    }
    for (GameObject* object : objects)
    {
        if (object->GetLifeState() == kLifeInitialized)
            object->Shutdown();
    }
    for (GameObject* object : objects)
        delete object;
}

GameObject* GameObjectManager::Adopt(GameObject* object, bool initialize)
{
    const int id = m_nextId++;
    if (!m_updating)
    {
        FileObject(object, id, initialize);
        return object;
    }
    object->SetManager(this);
    object->SetID(id);
    m_pending.push_back(object);
    if (initialize)
        InitAndList(object);
    return object;
}

GameObject* GameObjectManager::CreateObject(std::string name, std::size_t reserve, const Transformation& transformation)
{
    return Adopt(new GameObject(std::move(name), reserve, transformation), true);
}

GameObject* GameObjectManager::CreateObjectFromData(const DataNode& node)
{
    return Adopt(new GameObject(node), true);
}

GameObject* GameObjectManager::CreateArchetypeObject(const ArchetypeObjectRequest& request)
{
    auto* object = new GameObject(request.name, kArchetypeReserve);
    try
    {
        object->GetArchetypeBinding().Apply(request.archetype, object);
    }
    catch (...)
    {
        delete object;
        throw;
    }
    Adopt(object, request.initialize);
    object->GetComponent<TransformComponent>(kDefaultName)->SetTranslation(request.position);
    return object;
}

GameObject* GameObjectManager::CloneObject(const GameObject& source)
{
    // Queued clones are initialised when they are filed; others at once.
    return Adopt(new GameObject(source, source.GetName()), !m_updating);
}

void GameObjectManager::FileObject(GameObject* object, int id, bool initialize)
{
    m_objects[object->GetName()].emplace(id, object);
    object->SetID(id);
    object->SetManager(this);
    if (object->HasUpdateEntries() && !IsListed(object))
        m_updateList.push_back(object);
    if (initialize)
        InitAndList(object);
}

void GameObjectManager::InitAndList(GameObject* object)
{
    ListForUpdates(object);
    object->Initialize();
}

void GameObjectManager::ListForUpdates(GameObject* object)
{
    if (object->HasUpdateEntries() && !IsListed(object) &&
        std::find(m_pending.begin(), m_pending.end(), object) == m_pending.end())
        m_pending.push_back(object);
}

void GameObjectManager::FileQueuedObject(GameObject* object)
{
    // An object destroyed while it waited stays shut down: filing must not bring it back.
    FileObject(object, object->GetID(), !object->IsDestroyed());
}

bool GameObjectManager::IsListed(const GameObject* object) const
{
    return std::find(m_updateList.begin(), m_updateList.end(), object) != m_updateList.end();
}

GameObject* GameObjectManager::Lookup(const std::string& name, int id) const
{
    const auto table = m_objects.find(name);
    if (table != m_objects.end())
    {
        const auto entry = table->second.find(id);
        if (entry != table->second.end())
            return entry->second;
    }
    for (GameObject* pending : m_pending)
    {
        if (pending->GetID() == id && pending->GetName() == name)
            return pending;
    }
    return nullptr;
}

void GameObjectManager::DestroyObjectByNameAndId(const std::string& name, int id)
{
    if (GameObject* object = Lookup(name, id))
        object->Shutdown();
}

void GameObjectManager::DestroyObject(GameObject* object)
{
    DestroyObjectByNameAndId(object->GetName(), object->GetID());
}

void GameObjectManager::ReactivateObject(const std::string& name, int id)
{
    if (m_updating)
        m_reactivations.push_back({name, id});
    else
        ReactivateObjectNow({name, id});
}

void GameObjectManager::ReactivateObjectNow(const Reactivation& request)
{
    GameObject* object = Lookup(request.name, request.id);
    if (!object)
        return;
    object->Initialize();
    if (object->HasUpdateEntries() && !IsListed(object))
        m_updateList.push_back(object);
}

GameObject* GameObjectManager::FindObjectOrNull(const std::string& name)
{
    if (!m_pending.empty() && m_pending.back()->GetName() == name)
        return m_pending.back();
    const auto table = m_objects.find(name);
    if (table == m_objects.end() || table->second.empty())
        return nullptr;
    return table->second.begin()->second;
}

GameObject* GameObjectManager::FindObject(const std::string& name)
{
    if (GameObject* object = FindObjectOrNull(name))
        return object;
    throw NoObjectFound(name);
}

bool GameObjectManager::HasObjectsNamed(const std::string& name)
{
    return m_objects.count(name) != 0;
}

const GameObjectManager::IdTable& GameObjectManager::GetObjectsNamed(const std::string& name)
{
    static const IdTable kNone;
    const auto table = m_objects.find(name);
    return table == m_objects.end() ? kNone : table->second;
}

bool GameObjectManager::Contains(const GameObject* object) const
{
    for (const auto& name : m_objects)
    {
        for (const auto& entry : name.second)
        {
            if (entry.second == object)
                return true;
        }
    }
    return false;
}

std::vector<GameObject*> GameObjectManager::GetFiledObjects() const
{
    std::vector<std::pair<int, GameObject*>> filed;
    filed.reserve(GetObjectCount());
    for (const auto& name : m_objects)
    {
        for (const auto& entry : name.second)
            filed.emplace_back(entry.first, entry.second);
    }
    // IDs are unique across names, so the order is fixed whatever the name table's hashing.
    std::sort(filed.begin(), filed.end(),
              [](const std::pair<int, GameObject*>& a, const std::pair<int, GameObject*>& b) { return a.first < b.first; });
    std::vector<GameObject*> objects;
    objects.reserve(filed.size());
    for (const auto& entry : filed)
        objects.push_back(entry.second);
    return objects;
}

std::size_t GameObjectManager::GetObjectCount() const
{
    std::size_t count = 0;
    for (const auto& name : m_objects)
        count += name.second.size();
    return count;
}

void GameObjectManager::Update(float* dt)
{
    if (!m_pending.empty())
    {
        // Objects queued while this step runs wait for the next pass.
        std::vector<GameObject*> pending;
        pending.swap(m_pending);
        for (GameObject* object : pending)
            FileQueuedObject(object);
    }
    if (!m_reactivations.empty())
    {
        std::vector<Reactivation> reactivations;
        reactivations.swap(m_reactivations);
        for (const Reactivation& request : reactivations)
            ReactivateObjectNow(request);
    }

    m_updating = true;
    std::vector<GameObject*> shutDown;
    // Objects created during the loop go to the pending list, so the list does not grow here.
    for (std::size_t i = 0; i < m_updateList.size(); ++i)
    {
        GameObject* object = m_updateList[i];
        if (object->IsDestroyed())
            shutDown.push_back(object);
        else
            object->Update(dt);
    }
    if (!shutDown.empty())
    {
        m_updateList.erase(std::remove_if(m_updateList.begin(), m_updateList.end(),
                                          [&](GameObject* object) {
                                              return std::find(shutDown.begin(), shutDown.end(), object) !=
                                                     shutDown.end();
                                          }),
                           m_updateList.end());
    }
    m_updating = false;
}

namespace
{
// Visits every filed object once in a stable list in ID order, skipping those already in `done`.
// Objects a visit files are met too, after the ones that were there: initialisers and shutdowns
// may file objects under new names, which rehashes the name table.
template <typename Visit>
void VisitFiledObjectsOnce(const GameObjectManager& manager, std::unordered_set<const GameObject*>& done, Visit visit)
{
    for (;;)
    {
        std::vector<GameObject*> todo;
        for (GameObject* object : manager.GetFiledObjects())
        {
            if (done.count(object) == 0)
                todo.push_back(object);
        }
        if (todo.empty())
            return;
        for (GameObject* object : todo)
        {
            done.insert(object);
            visit(object);
        }
    }
}
}  // namespace

void GameObjectManager::InitializeAll()
{
    // Objects the last ShutdownAll found destroyed stay destroyed (a window resize re-initialises
    // the state).
    const std::unordered_set<const GameObject*> keptDown(m_destroyedAtShutdown.begin(), m_destroyedAtShutdown.end());
    m_destroyedAtShutdown.clear();
    std::unordered_set<const GameObject*> done;
    VisitFiledObjectsOnce(*this, done, [&](GameObject* object) {
        if (keptDown.count(object) == 0)
            object->Initialize();
    });
}

void GameObjectManager::ShutdownAll()
{
    // Objects a shutdown files (a parting effect) are shut down too, so that no object of the state
    // is left running. Only the objects destroyed before the pass stay destroyed: one that
    // another's shutdown destroys was running when the state was shut down.
    m_destroyedAtShutdown.clear();
    std::unordered_set<const GameObject*> done;
    for (GameObject* object : GetFiledObjects())
    {
        if (object->IsDestroyed())
        {
            m_destroyedAtShutdown.push_back(object);
            done.insert(object);
        }
    }
    VisitFiledObjectsOnce(*this, done, [](GameObject* object) {
        if (!object->IsDestroyed())
            object->Shutdown();
    });
}

void GameObjectManager::SyncObjectState(GameObject* object)
{
    // Inside a pass the life state is still the old one: judged by it, a shut-down object coming
    // back would be shut down again (and its Initialize would never end), and one shutting down
    // would be initialised again. The running pass meets the new component after the component
    // that added it, so siblings keep their order instead of being initialised from inside
    // another component's Initialize.
    if (object->IsInitializing())
    {
        ListForUpdates(object);
        return;
    }
    if (object->IsShuttingDown())
        return;
    if (object->GetLifeState() == kLifeInitialized)
        InitAndList(object);
    else if (object->GetLifeState() == kLifeShutDown)
        object->Shutdown();
}

void GameObjectManager::LoadLevelObjects(const std::string& path)
{
    const DataNodeLists lists = LoadDataFile(path);
    for (std::size_t i = 0; i < lists.groups.size(); ++i)
    {
        const DataNode& node = lists.groups[i];
        try
        {
            PlaceLevelObject(node);
        }
        catch (...)
        {
            RethrowWithDataContext("In the level file '" + path + "', object " + std::to_string(i + 1) + " '" +
                                   node.GetName() + "'");
        }
    }
}

void GameObjectManager::PlaceLevelObject(const DataNode& node)
{
    unsigned long count = 1;
    if (const std::string* objectCount = node.FindAttribute("ObjectCount"))
        count = ParseObjectCount(*objectCount);

    GameObject* object = CreateObjectFromData(node);
    if (count <= 1)
        return;

    const ArchetypeBinding& binding = object->GetArchetypeBinding();
    const ArchetypeTable* table = GetActiveArchetypeTable();
    const bool collatable = binding.HasArchetype() && table && table->IsCollatable(binding.GetArchetypeName());
    auto* transform = object->GetComponent<TransformComponent>(kDefaultName);
    const float x0 = transform->GetTranslation().x;
    if (collatable)
    {
        // One wide piece covering count units side by side; its left edge stays where the first
        // unit's left edge was.
        const float unitWidth = transform->GetScale().x;
        const float n = static_cast<float>(count);
        transform->SetTranslationX(unitWidth * 0.5f * (n - 1.0f) + x0);
        transform->SetScaleOnX(n * unitWidth);
        // Components sized from their own data (a box collider) take on the new width.
        const float width = transform->GetScale().x;
        for (BaseComponent* component : object->Components())
            component->OnPlacementWidened(width);
        return;
    }
    for (unsigned long i = 1; i < count; ++i)
    {
        GameObject* copy = CloneObject(*object);
        copy->GetComponent<TransformComponent>(kDefaultName)->SetTranslationX(x0 + kCopySpacing * static_cast<float>(i));
    }
}
