/*
 * Forwards free-function requests to the object manager that an installed source function reports
 * at the time of each call. Without a manager, creation and cloning throw, while lookups give
 * null, false or an empty list and reactivation does nothing. Destruction alone bypasses the
 * source and goes to the manager the object itself names.
 */
#include "Engine/Objects/ObjectRequests.h"

#include "Engine/Objects/GameObject.h"

namespace
{
CurrentObjectManagerSource g_currentManagerSource = nullptr;

// Creation needs a state to put the object in; there is none before the engine has started.
GameObjectManager& RequireCurrentObjectManager(const std::string& objectName)
{
    GameObjectManager* manager = GetCurrentObjectManager();
    if (!manager)
        throw Tracer::InvalidOperation("there is no current game state to create the object '" + objectName + "' in");
    return *manager;
}
}  // namespace

GameObjectManager* GetCurrentObjectManager() { return g_currentManagerSource ? g_currentManagerSource() : nullptr; }

void SetCurrentObjectManagerSource(CurrentObjectManagerSource source) { g_currentManagerSource = source; }

GameObject* CreateObject(std::string name, std::size_t reserve, const Transformation& transformation)
{
    // The manager is fetched first because the error text needs the name, which the next line
    // moves away.
    GameObjectManager& manager = RequireCurrentObjectManager(name);
    return manager.CreateObject(std::move(name), reserve, transformation);
}

GameObject* CreateArchetypeObject(const ArchetypeObjectRequest& request)
{
    return RequireCurrentObjectManager(request.name).CreateArchetypeObject(request);
}

GameObject* CreateObjectFromData(const DataNode& node)
{
    return RequireCurrentObjectManager(node.GetName()).CreateObjectFromData(node);
}

GameObject* CloneObject(const GameObject& source)
{
    return RequireCurrentObjectManager(source.GetName()).CloneObject(source);
}

void DestroyObject(GameObject* object)
{
    if (!object || object->GetName().empty() || !object->GetManager())
        return;
    // Name and ID are passed rather than the pointer, and the object's own manager takes them, so
    // this also works for an object outside the current state.
    object->GetManager()->DestroyObjectByNameAndId(object->GetName(), object->GetID());
}

void ReactivateObject(GameObject* object)
{
    GameObjectManager* manager = GetCurrentObjectManager();
    // Name and ID are read from the object, so it must still be alive here.
    if (object && manager)
        manager->ReactivateObject(object->GetName(), object->GetID());
}

bool ObjectExists(const GameObject* object)
{
    GameObjectManager* manager = GetCurrentObjectManager();
    // The pointer is handed on without being dereferenced here, unlike in ReactivateObject.
    return manager && manager->Contains(object);
}

GameObject* FindObject(std::string name)
{
    GameObjectManager* manager = GetCurrentObjectManager();
    return manager ? manager->FindObjectOrNull(name) : nullptr;
}

std::vector<GameObject*> FindObjects(const std::string& name)
{
    std::vector<GameObject*> objects;
    GameObjectManager* manager = GetCurrentObjectManager();
    if (!manager)
        return objects;
    for (const auto& entry : manager->GetObjectsNamed(name))
        objects.push_back(entry.second);
    return objects;
}
