// The store of one game state's objects: it creates and files them by name and ID, updates the
// objects that own update components once per frame, and deletes every object with the state.
//
// Structural changes never disturb the update pass: objects created while it runs wait in the
// pending list and are filed at the start of the next pass, reactivations are queued the same
// way, and destroying an object only shuts it down (it stays filed and findable, so rewind and
// the ghost can bring it back); shut-down objects leave the update list at the next pass. The
// queues are explicit members and run in a fixed order at the start of Update.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Core/Tracer.h"

class DataNode;
class GameObject;
class Transformation;

// What CreateArchetypeObject builds.
struct ArchetypeObjectRequest
{
    std::string archetype;
    std::string name;
    glm::vec2 position{0.0f, 0.0f};
    bool initialize = true;
};

class GameObjectManager
{
public:
    class NoObjectFound : public Tracer::Exception
    {
    public:
        explicit NoObjectFound(const std::string& name)
            : Tracer::Exception("Could not find a GameObject named '" + name + "'")
        {
        }
    };

    // ID -> object (owned), in ID order, which is creation order.
    using IdTable = std::map<int, GameObject*>;

    GameObjectManager() = default;
    GameObjectManager(const GameObjectManager&) = delete;
    GameObjectManager& operator=(const GameObjectManager&) = delete;
    // Shuts down and deletes every object it holds, filed or pending, exactly once.
    ~GameObjectManager();

    // Creation. Each takes the next ID; while the manager updates, the object waits in the
    // pending list and is filed at the next pass.
    GameObject* CreateObject(std::string name, std::size_t reserve, const Transformation& transformation);
    GameObject* CreateObjectFromData(const DataNode& node);
    // Binds the archetype, files the object, initialises it when asked, and only then moves its
    // "Default" transform to the position, so components see the archetype's place while they
    // initialise.
    GameObject* CreateArchetypeObject(const ArchetypeObjectRequest& request);
    // The source's name and a clone of each of its components.
    GameObject* CloneObject(const GameObject& source);

    // Shuts the object down; it stays filed (or pending) and can be reactivated. An object this
    // manager does not hold under that name and ID is left alone.
    void DestroyObjectByNameAndId(const std::string& name, int id);
    void DestroyObject(GameObject* object);
    // Initialises the object again and lists it for updates; queued while updating.
    void ReactivateObject(const std::string& name, int id);

    // The last pending object when it bears the name, else the first filed one (lowest ID);
    // NoObjectFound when there is none.
    GameObject* FindObject(const std::string& name);
    GameObject* FindObjectOrNull(const std::string& name);
    bool HasObjectsNamed(const std::string& name);
    // The name's ID table; an empty table for a name that has none.
    const IdTable& GetObjectsNamed(const std::string& name);
    // Whether the object is filed here.
    bool Contains(const GameObject* object) const;

    // The objects that own update components, in the order they joined; may still hold
    // shut-down objects until the next pass sweeps them.
    const std::vector<GameObject*>& GetUpdateList() const { return m_updateList; }
    const std::vector<GameObject*>& GetPendingList() const { return m_pending; }
    // Every filed object, shut-down ones included, in ID order (creation order), which the frame
    // recorder walks; objects still pending are not filed yet.
    std::vector<GameObject*> GetFiledObjects() const;
    std::size_t GetObjectCount() const;
    bool IsUpdating() const { return m_updating; }
    int GetNextId() const { return m_nextId; }

    // The per-frame pass: file pending objects, run the reactivation queue, update every listed
    // object that is not shut down, then sweep the shut-down ones.
    void Update(float* dt);
    // Every filed object, in ID order; objects filed meanwhile are met too. Objects that were
    // destroyed when the last ShutdownAll ran are not brought back by InitializeAll.
    void InitializeAll();
    void ShutdownAll();

    // Called after a component was added to an object of this manager: an initialised object is
    // initialised again (and listed if it gained its first update component), a shut-down one is
    // shut down again. An object inside its own Initialize or Shutdown pass counts as the state
    // the pass leads to: the running pass meets the new component, and an object being
    // initialised is listed if it gained its first update component.
    void SyncObjectState(GameObject* object);

    // Places the objects of a level file into this manager: one object per root group, with
    // "ObjectCount" copies laid out side by side or merged into one wide object for a
    // collatable archetype. Errors name the file and the object.
    void LoadLevelObjects(const std::string& path);

private:
    struct Reactivation
    {
        std::string name;
        int id;
    };

    // Files a new object, or queues it while updating; gives it the next ID.
    GameObject* Adopt(GameObject* object, bool initialize);
    void FileObject(GameObject* object, int id, bool initialize);
    void InitAndList(GameObject* object);
    // Queues an object that gained update components for the update list, unless it is listed
    // or queued already.
    void ListForUpdates(GameObject* object);
    void FileQueuedObject(GameObject* object);
    void ReactivateObjectNow(const Reactivation& request);
    // The object filed or pending under that name and ID; null when there is none.
    GameObject* Lookup(const std::string& name, int id) const;
    bool IsListed(const GameObject* object) const;
    // Places one object node with its "ObjectCount".
    void PlaceLevelObject(const DataNode& node);

    std::unordered_map<std::string, IdTable> m_objects;
    std::vector<GameObject*> m_updateList;
    int m_nextId = 0;
    std::vector<GameObject*> m_pending;
    std::vector<Reactivation> m_reactivations;
    bool m_updating = false;
    std::vector<GameObject*> m_destroyedAtShutdown;  // already shut down when ShutdownAll ran
};
