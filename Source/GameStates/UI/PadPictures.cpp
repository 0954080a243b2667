/*
 * Keeps a named list of sprite objects and ties it to the state in which they were created. Show
 * makes the current state the owner, replaces an entry of the same name and files the new object.
 * Hide and HideAll pass objects to Destroy, which acts only while the owner is still current, and
 * then drop the entries in either case.
 */
#include "GameStates/UI/PadPictures.h"

#include <algorithm>

#include <glm/vec4.hpp>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/UI/ScreenObjects.h"
#include "Graphics/SpriteComponent.h"

namespace
{
constexpr int kPictureLayer = 15;
constexpr std::size_t kComponentReserve = 2;

GameState* CurrentState()
{
    GameStateManager* const states = GetEngine()->GetGameStateManager();
    return states != nullptr ? states->GetGameState() : nullptr;
}
}  // namespace

void PadPictures::Show(const std::string& name, const std::string& texture, const glm::vec2& translation,
                       const glm::vec2& scale)
{
    GameState* const current = CurrentState();
    if (current == nullptr)
        return;
    if (current != m_owner)
    {
        // Pictures of another state are that state's to delete.
        if (!OwnerIsAlive())
            m_pictures.clear();
        else
            HideAll();
        m_owner = current;
    }
    // This has to follow the change of owner, because Destroy compares m_owner with the current
    // state, and precede push_back, or it could remove the new entry.
    Hide(name);
    GameObject* const object = current->GetData()->GetObjectManager().CreateObject(
        name, kComponentReserve, Transformation(translation, 0.0f, scale));
    object->AddComponent(new SpriteComponent(texture, kPictureLayer, glm::vec4(1.0f), "Default"), "Default");
    m_pictures.push_back({name, object});
}

void PadPictures::Hide(const std::string& name)
{
    const auto found = std::find_if(m_pictures.begin(), m_pictures.end(),
                                    [&name](const Picture& picture) { return picture.name == name; });
    if (found == m_pictures.end())
        return;
    Destroy(found->object);
    m_pictures.erase(found);
}

void PadPictures::HideAll()
{
    for (const Picture& picture : m_pictures)
        Destroy(picture.object);
    m_pictures.clear();
}

GameObject* PadPictures::Find(const std::string& name) const
{
    for (const Picture& picture : m_pictures)
        if (picture.name == name)
            return picture.object;
    return nullptr;
}

// Without the null test, no owner and no current state would compare equal, and Destroy would go
// through a null m_owner.
bool PadPictures::OwnerIsAlive() const { return m_owner != nullptr && m_owner == CurrentState(); }

// The pointer is a copy, so RetireScreenObject clears only this parameter; the callers must drop
// the list entry themselves.
void PadPictures::Destroy(GameObject* object) const
{
    if (OwnerIsAlive())
        RetireScreenObject(m_owner->GetData()->GetObjectManager(), object);
}
