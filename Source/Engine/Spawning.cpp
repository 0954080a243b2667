/*
 * Spawns an object straight into the object manager of the given state.
 */
#include "Engine/Spawning.h"

#include "Engine/GameObjectManager.h"
#include "Engine/GameState.h"
#include "Engine/GameStateBaseData.h"

GameObject* SpawnArchetypeAt(GameState* state, const std::string& archetype, float x, float y)
{
    // Objects spawned here all share the name "Default".
    return state->GetData()->GetObjectManager().CreateArchetypeObject({archetype, "Default", {x, y}, true});
}
