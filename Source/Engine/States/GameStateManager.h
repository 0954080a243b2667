// The current game state and the overlay shown over it, each with a stack of states put aside,
// changed only at one point of the frame; and the recorder thread that snapshots the current state.
//
// Requests record what to do; the change runs at the start of the manager's next update (which
// then updates no state in that frame), or at once inside a later request of the same frame.
// States that a change removes are shut down and unloaded at once but deleted only at the end of
// the manager's update, so that no state is deleted while one of its own hooks is still running
// (a screen may request twice from one update). The manager owns every state it holds.
//
// Recording: at a record tick the engine asks for a snapshot after the frame's logic
// (WakeRecorder). The main thread reads the current state's objects into the next frame there
// and hands it to the recorder thread (FrameRecorder), so the graphics update, which writes
// recorded component state (it moves the camera and steps skeletons), may run as soon as
// WakeRecorder returns: the main thread never waits for the recorder thread to wake. Building the
// frame's shared storage, pushing it into the history and dropping the oldest one touch no live
// state, so they overlap with the graphics and sound updates, drawing, the buffer swap and the
// pacing sleep; the main thread waits for them at the very end of the frame (WaitForSnapshot).
// Each snapshot thus shows the state as it was after the frame's logic.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Tracer.h"

class FrameDeque;
class FrameRecorder;
class GameObject;
class GameState;

class GameStateManager
{
public:
    class NoPushedGameStates : public Tracer::Exception
    {
    public:
        NoPushedGameStates() : Tracer::Exception("There are no previously pushed game states to pop!") {}
    };
    class NoPushedPausedStates : public Tracer::Exception
    {
    public:
        NoPushedPausedStates() : Tracer::Exception("There are no previously pushed paused states to pop!") {}
    };
    // A state request without a state, or a question only an overlay can answer asked while none
    // is up. They are raised at the request itself, before anything changes, so that a fault in the
    // caller is reported where it is made rather than as a crash at the next update.
    class ManagerNotPaused : public Tracer::Exception
    {
    public:
        ManagerNotPaused() : Tracer::Exception("The Game State Manager is not paused!") {}
    };
    class BadGameState : public Tracer::Exception
    {
    public:
        BadGameState() : Tracer::Exception("The Game State is nullptr!") {}
    };
    class BadOverlayState : public Tracer::Exception
    {
    public:
        BadOverlayState() : Tracer::Exception("The Overlay State is nullptr!") {}
    };
    // An error while taking a snapshot (out of memory while cloning, say), raised on the main
    // thread when it waits for the snapshot.
    class RecorderFailed : public Tracer::Exception
    {
    public:
        explicit RecorderFailed(const std::string& cause)
            : Tracer::Exception("The recorder thread failed while taking a snapshot: " + cause)
        {
        }
    };

    // Takes ownership of the first state without loading it, and starts the recorder thread, which
    // records into the engine's frame history. Raises BadGameState for a null first state.
    explicit GameStateManager(GameState* firstState);
    GameStateManager(const GameStateManager&) = delete;
    GameStateManager& operator=(const GameStateManager&) = delete;
    // Stops the recorder, then shuts down, unloads and deletes every state exactly once.
    ~GameStateManager();

    // Requests; each takes ownership of the state it is given. A null state raises BadGameState
    // (game states) or BadOverlayState (overlays) and changes nothing.
    GameState* SetGameState(GameState* state);
    GameState* PushGameState(GameState* state);
    void PopGameState();
    // Also finishes every running timed action at once.
    GameState* SetOverlayState(GameState* state);
    // Without an overlay up this shows the state as the overlay and stacks nothing.
    void PushOverlayState(GameState* state);
    void PopOverlayState();
    // Back to the overlay below the current one, or no overlay when none is stacked.
    void Unpause();

    // While a hold is on (the engine holds changes across the physics step), a request that would
    // first have to apply an older pending change waits instead, with every request after it, until
    // the hold ends: applying a change clears the physics world, which must not happen while it
    // steps (a collision callback that opens an overlay is such a request).
    class ChangeHold
    {
    public:
        explicit ChangeHold(GameStateManager& manager);
        // Runs the held requests, which may raise what a request raises. While an exception
        // leaves the step, they stay held for the end of the next hold.
        ~ChangeHold() noexcept(false);
        ChangeHold(const ChangeHold&) = delete;
        ChangeHold& operator=(const ChangeHold&) = delete;

    private:
        GameStateManager& m_manager;
        int m_exceptionsAtStart;
    };
    std::size_t GetHeldRequestCount() const { return m_heldRequests.size(); }

    void LoadCurrentState();
    void ReinitializeCurrentState();
    void ReloadCurrentState();

    // Once per frame: a pending change, or the states' updates.
    void Update(float* dt);

    // The record handshake, in frame order (see the note at the top). At a record tick,
    // WakeRecorder reads the state's objects and returns once they may change.
    void WakeRecorder();
    // Raises RecorderFailed (after writing it to the tracer) when the snapshot could not be taken.
    void WaitForSnapshot();
    // The recorder itself (for the benchmark's timings).
    FrameRecorder& GetFrameRecorder() { return *m_recorder; }

    GameState* GetGameState() const { return m_current; }
    int GetGameStateKind() const;
    bool IsPaused() const { return m_overlay != nullptr; }
    GameState* GetOverlayState() const { return m_overlay; }
    // Only while an overlay is up; raises ManagerNotPaused otherwise.
    int GetOverlayKind() const;
    bool GetShowCursor() const;
    GameObject* GetCamera() const;
    // The current state's player object when its data is a level's; null otherwise.
    GameObject* GetPlayer() const;
    std::size_t GetPushedOverlayCount() const { return m_overlayStack.size(); }
    std::size_t GetPushedStateCount() const { return m_stateStack.size(); }
    // Runs after a level state has been deleted, when its objects and history have been freed:
    // by default it returns the freed pages to the system (a test may watch it instead).
    void SetAfterLevelDeleted(std::function<void()> hook) { m_afterLevelDeleted = std::move(hook); }
    double GetRecordAccumulator() const { return m_recordAccumulator; }
    bool HasPendingChange() const { return m_pending != Operation::None; }

private:
    enum class Operation
    {
        None,
        SetGameState,
        PushGameState,
        PopGameState,
        SetOverlayState,
        PushOverlayState,
        PopOverlayState,
        RemoveOverlays,
    };

    // True when the request must wait for the hold to end (it is then kept in the held list).
    bool HoldRequest(std::function<void()> request);
    void ReleaseHeldRequests();
    // Runs pending changes until none is left (a change's hooks may request another).
    void RunPendingChanges();
    // Takes the pending change off and applies it; a change its hooks request stays pending.
    void ApplyPending();
    void ApplySetGameState(GameState* next);
    void ApplyPushGameState(GameState* next);
    void ApplyPopGameState(GameState* next);
    void ApplySetOverlayState(GameState* next);
    void ApplyPushOverlayState(GameState* next);
    void ApplyPopOverlayState(GameState* next);
    void ApplyRemoveOverlays();
    void ClearWorldForNewState();
    // Shuts the state down and unloads it; it is deleted at the next safe point.
    void Retire(GameState* state);
    void DeleteRetiredStates();

    bool IsRecordTick() const;

    GameState* m_current;
    GameState* m_pendingCurrent = nullptr;
    std::deque<GameState*> m_stateStack;  // the top is the back
    GameState* m_overlay = nullptr;
    GameState* m_pendingOverlay = nullptr;
    std::deque<GameState*> m_overlayStack;  // the top is the back
    Operation m_pending = Operation::None;
    std::vector<GameState*> m_retired;  // shut down and unloaded, waiting to be deleted
    std::function<void()> m_afterLevelDeleted;
    int m_holdDepth = 0;
    std::vector<std::function<void()>> m_heldRequests;  // in the order they were made

    // Recording.
    FrameDeque& m_history;
    double m_recordAccumulator = 0.0;
    bool m_snapshotRequested = false;  // a snapshot was asked for this frame
    std::unique_ptr<FrameRecorder> m_recorder;
};

// The engine's manager's requests, for code that has no manager at hand.
GameState* SetGameState(GameState* state);
GameState* PushGameState(GameState* state);
void PopGameState();
GameState* SetOverlayState(GameState* state);
void PushOverlayState(GameState* state);
void PopOverlayState();
