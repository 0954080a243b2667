// Requests on the objects of the current game state (not of an overlay), for code that has no
// manager at hand. All but DestroyObject act on the manager of the game-state manager's current
// state; DestroyObject acts on the object's own manager.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Engine/Objects/GameObjectManager.h"

class DataNode;
class GameObject;
class Transformation;

// The current state's object manager; null while there is no engine, manager or state.
GameObjectManager* GetCurrentObjectManager();
// Where GetCurrentObjectManager looks: the engine installs a function that reads its game-state
// manager's current state when it becomes the process's engine; null (the default) means none.
using CurrentObjectManagerSource = GameObjectManager* (*)();
void SetCurrentObjectManagerSource(CurrentObjectManagerSource source);

GameObject* CreateObject(std::string name, std::size_t reserve, const Transformation& transformation);
GameObject* CreateArchetypeObject(const ArchetypeObjectRequest& request);
GameObject* CreateObjectFromData(const DataNode& node);
GameObject* CloneObject(const GameObject& source);
// Nothing for null or for an object without a name or a manager.
void DestroyObject(GameObject* object);
// Nothing for null.
void ReactivateObject(GameObject* object);
bool ObjectExists(const GameObject* object);
// Null when no object bears the name.
GameObject* FindObject(std::string name);
// Every object filed under the name, in ID order; empty when there is none.
std::vector<GameObject*> FindObjects(const std::string& name);
