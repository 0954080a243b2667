/*
 * Builds the ghost from its archetype, moves its skeleton to the ghost layer, then attaches the
 * input component that takes over the recorded parts. The archetype object is requested already
 * initialised, so the replay input is added to an object that is set up, and the spawn sound is
 * sent last.
 */
#include "Gameplay/TimeControl/SpawnGhost.h"

#include "Audio/SoundEvent.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Gameplay/TimeControl/GhostInput.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"

namespace
{
const char* const kGhostName = "Ghost";
const char* const kGhostSpawnSound = "SFX/Player/sfx_ghost_spawn";
}  // namespace

GameObject* SpawnGhost(GameState& state, std::vector<ObjectSnapshot> parts, const Transformation& at)
{
    ArchetypeObjectRequest request;
    request.archetype = kGhostName;
    request.name = kGhostName;
    // Only x and y are taken from the given place; its depth, rotation and scale are not passed
    // on.
    request.position = glm::vec2(at.GetTranslation());
    request.initialize = true;
    GameObject* ghost = state.GetData()->GetObjectManager().CreateArchetypeObject(request);
    ghost->GetComponent<C_SpineAnimation>()->SetLayer(kGhostLayer);
    ghost->AddComponent(new GhostInput(std::move(parts)));
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, kGhostSpawnSound));
    return ghost;
}
