/*
 * Spawning goes through the given state's own object manager, so both the state and its data must
 * be non-null.
 */
#include "Engine/States/Spawning.h"

#include "Engine/Objects/GameObjectManager.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"

GameObject* SpawnArchetypeAt(GameState* state, const std::string& archetype, float x, float y)
{
    return state->GetData()->GetObjectManager().CreateArchetypeObject({archetype, "Default", {x, y}, true});
}
