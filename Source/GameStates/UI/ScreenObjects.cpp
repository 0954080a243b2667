/*
 * Shuts an object down through its manager and empties it if it is still filed there, leaving the
 * caller's pointer null.
 */
#include "GameStates/UI/ScreenObjects.h"

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"

void RetireScreenObject(GameObjectManager& objects, GameObject*& object)
{
    if (object == nullptr)
        return;
    objects.DestroyObject(object);
    if (objects.Contains(object))
        object->DeleteComponents();
    object = nullptr;
}
