/*
 * Walks the live world through the recorded frames and, on resuming, turns the rewound span into a
 * ghost. The index is shared by every step: StepBack restores the frame at the index and then
 * raises it, while StepForward and CancelStep lower it first and then restore. From index 2,
 * StepBack restores frame 2 and leaves 3; StepForward restores frame 1 and leaves 1. Resume takes
 * that many frames off the history and returns the index to 0.
 */
#include "Gameplay/TimeControl/RewindCursor.h"

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Gameplay/TimeControl/GhostInput.h"
#include "Gameplay/TimeControl/SpawnGhost.h"

namespace
{
const char* const kPlayerName = "Player";
const char* const kGhostName = "Ghost";

// Brings the live object's life to the recorded one before its components are restored, so that a
// reactivated object's components start from the restored state.
void RestoreLife(const ObjectSnapshot& snapshot)
{
    GameObject* object = snapshot.GetObject();
    GameObjectManager* manager = object->GetManager();
    if (manager == nullptr)
        return;
    // Created and initialised both count as live. Nothing happens when the object already agrees
    // with the record, so restoring a frame twice does not reactivate or destroy it twice.
    const bool wasLive = snapshot.GetLifeState() != kLifeShutDown;
    if (wasLive && object->IsDestroyed())
        manager->ReactivateObject(object->GetName(), object->GetID());
    else if (!wasLive && !object->IsDestroyed() && object->GetLifeState() == kLifeInitialized)
        manager->DestroyObject(object);
}
}  // namespace

RewindCursor::RewindCursor() : RewindCursor(GetEngine()->GetFrameDeque()) {}

RewindCursor::RewindCursor(FrameDeque& history) : m_history(&history) {}

void RewindCursor::RestoreFrame(const Frame& frame)
{
    for (const ObjectSnapshot& snapshot : frame.GetObjectSnapshots())
    {
        if (snapshot.GetObject() == nullptr)
            continue;
        RestoreLife(snapshot);
        snapshot.RestoreComponents();
    }
}

void RewindCursor::StepGhosts(int delta)
{
    for (GameObject* ghost : FindObjects(kGhostName))
    {
        if (!ghost->HasComponent<GhostInput>())
            continue;
        GhostInput* input = ghost->GetComponent<GhostInput>();
        // The two index calls together add twice delta, apart from any move made by the update
        // between them.
        input->AddToReplayIndex(delta);
        float none = 0.0f;
        input->Update(&none);
        input->AddToReplayIndex(delta);
    }
}

void RewindCursor::StepBack()
{
    if (m_index >= m_history->GetSize())
        return;
    // Ghosts move only after the bounds check, so they stay put when the world has no older frame
    // to go to.
    StepGhosts(+1);
    RestoreFrame(m_history->GetFrame(m_index));
    ++m_index;
}

void RewindCursor::StepForward()
{
    // The index is unsigned, so lowering it from 0 would wrap to a huge frame number.
    if (m_index == 0)
        return;
    --m_index;
    StepGhosts(-1);
    RestoreFrame(m_history->GetFrame(m_index));
}

bool RewindCursor::CancelStep()
{
    // True comes only from a call that finds the index already at 0. From index 2 the calls return
    // false, false, true, and the second has already restored frame 0.
    if (m_index == 0)
        return true;
    --m_index;
    RestoreFrame(m_history->GetFrame(m_index));
    return false;
}

void RewindCursor::Resume()
{
    GameStateManager* states = GetEngine()->GetGameStateManager();
    if (states != nullptr && states->GetGameState() != nullptr)
        Resume(*states->GetGameState());
}

void RewindCursor::Resume(GameState& level)
{
    GameObject* player = level.GetData()->GetObjectManager().FindObjectOrNull(kPlayerName);
    // This check comes before the history is popped, so a missing player or transform leaves both
    // frames and index unchanged.
    if (player == nullptr || !player->HasComponent<TransformComponent>())
        return;
    const Transformation at = player->GetComponent<TransformComponent>()->GetTransformation();
    std::vector<ObjectSnapshot> parts = m_history->PopNewest(m_index);
    m_index = 0;
    SpawnGhost(level, std::move(parts), at);
}
