#include "Engine/States/GameStateManager.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <utility>

#include "Engine/Core/ActionSystem.h"
#include "Engine/Engine.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Gameplay/TimeControl/Frame.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Gameplay/TimeControl/FrameRecorder.h"
#include "Physics/PhysicsWorld.h"
#include "Platform/AllocatorStats.h"

GameStateManager::GameStateManager(GameState* firstState)
    : m_current(firstState), m_afterLevelDeleted(ReturnFreedMemoryToSystem), m_history(GetEngine()->GetFrameDeque())
{
    if (firstState == nullptr)
        throw BadGameState();
    m_recorder = std::make_unique<FrameRecorder>(m_history);
}

GameStateManager::~GameStateManager()
{
    m_recorder.reset();

    // Every state is shut down, unloaded and deleted once, even when a pending request left it in
    // two places (a pushed state is on its stack and still current until the push is applied).
    std::vector<GameState*> done;
    auto finish = [&done](GameState* state, bool loaded) {
        if (state == nullptr || std::find(done.begin(), done.end(), state) != done.end())
            return;
        done.push_back(state);
        if (loaded)
        {
            state->Shutdown();
            state->Unload();
        }
        delete state;
    };
    for (auto it = m_stateStack.rbegin(); it != m_stateStack.rend(); ++it)
        finish(*it, true);
    for (auto it = m_overlayStack.rbegin(); it != m_overlayStack.rend(); ++it)
        finish(*it, true);
    finish(m_current, true);
    finish(m_overlay, true);
    // A state a pending pop took off its stack is loaded; one a pending set or push brought in
    // never was.
    const bool pendingWasStacked = m_pending == Operation::PopGameState || m_pending == Operation::PopOverlayState;
    finish(m_pendingCurrent, pendingWasStacked);
    finish(m_pendingOverlay, pendingWasStacked);
    DeleteRetiredStates();
}

GameState* GameStateManager::SetGameState(GameState* state)
{
    if (state == nullptr)
        throw BadGameState();
    if (HoldRequest([this, state] { SetGameState(state); }))
        return state;
    RunPendingChanges();
    m_pendingCurrent = state;
    m_pending = Operation::SetGameState;
    return state;
}

GameState* GameStateManager::PushGameState(GameState* state)
{
    if (state == nullptr)
        throw BadGameState();
    if (HoldRequest([this, state] { PushGameState(state); }))
        return state;
    RunPendingChanges();
    m_stateStack.push_back(m_current);
    m_pendingCurrent = state;
    m_pending = Operation::PushGameState;
    return state;
}

void GameStateManager::PopGameState()
{
    if (HoldRequest([this] { PopGameState(); }))
        return;
    RunPendingChanges();
    if (m_stateStack.empty())
        throw NoPushedGameStates();
    m_pendingCurrent = m_stateStack.back();
    m_stateStack.pop_back();
    m_pending = Operation::PopGameState;
}

GameState* GameStateManager::SetOverlayState(GameState* state)
{
    if (state == nullptr)
        throw BadOverlayState();
    if (HoldRequest([this, state] { SetOverlayState(state); }))
        return state;
    RunPendingChanges();
    GetEngine()->GetActionSystem().Clear(true);
    m_pendingOverlay = state;
    m_pending = Operation::SetOverlayState;
    return state;
}

void GameStateManager::PushOverlayState(GameState* state)
{
    if (state == nullptr)
        throw BadOverlayState();
    if (HoldRequest([this, state] { PushOverlayState(state); }))
        return;
    RunPendingChanges();
    if (m_overlay != nullptr)
        m_overlayStack.push_back(m_overlay);
    m_pendingOverlay = state;
    m_pending = Operation::PushOverlayState;
}

void GameStateManager::PopOverlayState()
{
    if (HoldRequest([this] { PopOverlayState(); }))
        return;
    RunPendingChanges();
    if (m_overlayStack.empty())
        throw NoPushedPausedStates();
    m_pendingOverlay = m_overlayStack.back();
    m_overlayStack.pop_back();
    m_pending = Operation::PopOverlayState;
}

void GameStateManager::Unpause()
{
    if (HoldRequest([this] { Unpause(); }))
        return;
    // The overlay stack decides before the older pending change runs; should that change have
    // emptied the stack, every overlay goes rather than popping from an empty stack.
    const bool popOne = !m_overlayStack.empty();
    RunPendingChanges();
    if (popOne && !m_overlayStack.empty())
    {
        m_pendingOverlay = m_overlayStack.back();
        m_overlayStack.pop_back();
        m_pending = Operation::PopOverlayState;
        return;
    }
    m_pending = Operation::RemoveOverlays;
}

GameStateManager::ChangeHold::ChangeHold(GameStateManager& manager)
    : m_manager(manager), m_exceptionsAtStart(std::uncaught_exceptions())
{
    ++m_manager.m_holdDepth;
}

GameStateManager::ChangeHold::~ChangeHold() noexcept(false)
{
    if (--m_manager.m_holdDepth == 0 && std::uncaught_exceptions() == m_exceptionsAtStart)
        m_manager.ReleaseHeldRequests();
}

bool GameStateManager::HoldRequest(std::function<void()> request)
{
    if (m_holdDepth == 0 || (m_pending == Operation::None && m_heldRequests.empty()))
        return false;
    m_heldRequests.push_back(std::move(request));
    return true;
}

void GameStateManager::ReleaseHeldRequests()
{
    // A held request runs as if made now: it applies the older pending change first. Requests
    // that its hooks make join the end of the list.
    std::vector<std::function<void()>> held;
    held.swap(m_heldRequests);
    for (auto& request : held)
        request();
}

void GameStateManager::LoadCurrentState()
{
    m_current->Load();
    m_current->Initialize();
}

void GameStateManager::ReinitializeCurrentState()
{
    m_current->Shutdown();
    m_current->Initialize();
}

void GameStateManager::ReloadCurrentState()
{
    m_current->Shutdown();
    m_current->Unload();
    m_current->Load();
    m_current->Initialize();
}

void GameStateManager::Update(float* dt)
{
    if (m_pending != Operation::None)
    {
        // Run only the change that was pending when the update began; one its hooks request waits
        // for the next update.
        ApplyPending();
    }
    else if (m_overlay != nullptr)
    {
        m_overlay->Update(dt);
        m_current->OnUpdateAlways(dt);
        m_current->DrawUI();
        if (m_overlay != nullptr)
            m_overlay->DrawUI();
    }
    else
    {
        if (m_current->GetRecordInterval() != 0.0f)
            m_recordAccumulator += *dt;
        m_current->DrawUI();
        m_current->Update(dt);
        m_current->OnUpdateAlways(dt);
    }
    DeleteRetiredStates();
}

void GameStateManager::RunPendingChanges()
{
    while (m_pending != Operation::None)
        ApplyPending();
}

void GameStateManager::ApplyPending()
{
    const Operation operation = m_pending;
    m_pending = Operation::None;
    // The pending states are taken before any hook runs, so that a request made from one of the
    // hooks below records its own state without losing it.
    GameState* const nextCurrent = m_pendingCurrent;
    GameState* const nextOverlay = m_pendingOverlay;
    switch (operation)
    {
    case Operation::None:
        break;
    case Operation::SetGameState:
        m_pendingCurrent = nullptr;
        ApplySetGameState(nextCurrent);
        break;
    case Operation::PushGameState:
        m_pendingCurrent = nullptr;
        ApplyPushGameState(nextCurrent);
        break;
    case Operation::PopGameState:
        m_pendingCurrent = nullptr;
        ApplyPopGameState(nextCurrent);
        break;
    case Operation::SetOverlayState:
        m_pendingOverlay = nullptr;
        ApplySetOverlayState(nextOverlay);
        break;
    case Operation::PushOverlayState:
        m_pendingOverlay = nullptr;
        ApplyPushOverlayState(nextOverlay);
        break;
    case Operation::PopOverlayState:
        m_pendingOverlay = nullptr;
        ApplyPopOverlayState(nextOverlay);
        break;
    case Operation::RemoveOverlays:
        ApplyRemoveOverlays();
        break;
    }
}

void GameStateManager::ApplySetGameState(GameState* next)
{
    Retire(m_current);
    m_current = next;
    ClearWorldForNewState();
    m_current->Load();
    m_current->Initialize();
}

void GameStateManager::ApplyPushGameState(GameState* next)
{
    m_current->Shutdown();  // it stays loaded on the state stack
    m_current = next;
    ClearWorldForNewState();
    m_current->Load();
    m_current->Initialize();
}

void GameStateManager::ApplyPopGameState(GameState* next)
{
    Retire(m_current);
    m_current = next;
    ClearWorldForNewState();
    m_current->Initialize();  // still loaded from before it was pushed
}

void GameStateManager::ApplySetOverlayState(GameState* next)
{
    if (m_overlay != nullptr)
        Retire(m_overlay);
    m_overlay = next;
    m_overlay->Load();
    m_overlay->Initialize();
}

void GameStateManager::ApplyPushOverlayState(GameState* next)
{
    if (m_overlay != nullptr)
        m_overlay->Shutdown();  // it stays loaded on the overlay stack
    m_overlay = next;
    m_overlay->Load();
    m_overlay->Initialize();
}

void GameStateManager::ApplyPopOverlayState(GameState* next)
{
    if (m_overlay != nullptr)
        Retire(m_overlay);
    m_overlay = next;
    m_overlay->Initialize();
}

void GameStateManager::ApplyRemoveOverlays()
{
    while (!m_overlayStack.empty())
    {
        GameState* const stacked = m_overlayStack.back();
        m_overlayStack.pop_back();
        Retire(stacked);
    }
    if (m_overlay != nullptr)
    {
        GameState* const overlay = m_overlay;
        m_overlay = nullptr;
        Retire(overlay);
    }
}

void GameStateManager::ClearWorldForNewState()
{
    GetEngine()->GetPhysicsWorld().Clear();
    GetEngine()->GetActionSystem().Clear(false);
}

void GameStateManager::Retire(GameState* state)
{
    state->Shutdown();
    state->Unload();
    m_retired.push_back(state);
}

void GameStateManager::DeleteRetiredStates()
{
    // Deleting a state may run code that requests again (a destructor of a component); take the
    // list first so that nothing is deleted twice.
    std::vector<GameState*> retired;
    retired.swap(m_retired);
    bool levelDeleted = false;
    for (GameState* state : retired)
    {
        levelDeleted = levelDeleted || state->GetKind() == kStateLevel;
        delete state;
    }
    // A level frees a great deal at once (its objects and what they hold), scattered among
    // blocks that stay; handed back here, it does not stay resident until the next level.
    if (levelDeleted && m_afterLevelDeleted)
        m_afterLevelDeleted();
}

int GameStateManager::GetGameStateKind() const { return m_current->GetKind(); }

int GameStateManager::GetOverlayKind() const
{
    if (m_overlay == nullptr)
        throw ManagerNotPaused();
    return m_overlay->GetKind();
}

bool GameStateManager::GetShowCursor() const
{
    return m_overlay != nullptr ? m_overlay->GetShowCursor() : m_current->GetShowCursor();
}

GameObject* GameStateManager::GetPlayer() const
{
    if (m_current == nullptr || m_current->GetData() == nullptr)
        return nullptr;
    return m_current->GetData()->GetPlayer();
}

GameObject* GameStateManager::GetCamera() const
{
    if (m_overlay != nullptr && m_overlay->GetCamera() != nullptr)
        return m_overlay->GetCamera();
    return m_current->GetCamera();
}

bool GameStateManager::IsRecordTick() const
{
    const double interval = m_current->GetRecordInterval();
    return interval != 0.0 && m_recordAccumulator >= interval;
}

void GameStateManager::WakeRecorder()
{
    if (m_snapshotRequested || !IsRecordTick())
        return;
    m_snapshotRequested = true;
    m_recorder->Take(*m_current->GetData());
}

void GameStateManager::WaitForSnapshot()
{
    if (!m_snapshotRequested)
        return;
    m_snapshotRequested = false;
    // Time by which the accumulator exceeds the interval is dropped, not carried over.
    m_recordAccumulator = 0.0;
    const std::exception_ptr failure = m_recorder->Wait();
    if (!failure)
        return;
    std::string cause = "an unknown error";
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const std::exception& error)
    {
        cause = error.what();
    }
    catch (...)
    {
    }
    const RecorderFailed error(cause);
    GetEngine()->GetTracer().SetModeForLine(Tracer::kModeRelease).SetKindForLine(Tracer::kKindError) << error
                                                                                                       << std::endl;
    throw error;
}

GameState* SetGameState(GameState* state) { return GetEngine()->GetGameStateManager()->SetGameState(state); }

GameState* PushGameState(GameState* state) { return GetEngine()->GetGameStateManager()->PushGameState(state); }

void PopGameState() { GetEngine()->GetGameStateManager()->PopGameState(); }

GameState* SetOverlayState(GameState* state) { return GetEngine()->GetGameStateManager()->SetOverlayState(state); }

void PushOverlayState(GameState* state) { GetEngine()->GetGameStateManager()->PushOverlayState(state); }

void PopOverlayState() { GetEngine()->GetGameStateManager()->PopOverlayState(); }
