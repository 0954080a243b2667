// The time-stop overlay's position in the recorded history: how many frames back from the present
// the world stands. Stepping back restores the next older frame, stepping forward the next newer
// one; resuming makes the restored moment the present and hands the rewound span to a ghost.
//
// Restoring a frame puts back every recorded component into the component of the same class and
// name on its object (a component the object no longer has is skipped), and brings the object's
// life back to what the frame recorded: an object destroyed since comes back, one not yet
// destroyed then is destroyed again.
#pragma once

#include <cstddef>

class FrameDeque;
class Frame;
class GameState;

class RewindCursor
{
public:
    // At the present (index 0) of the engine's history.
    RewindCursor();
    explicit RewindCursor(FrameDeque& history);

    // One frame into the past; nothing at the oldest frame.
    void StepBack();
    // One frame toward the present; nothing at the present.
    void StepForward();
    // One frame of a cancelled time stop's walk back to the present; true once it is there.
    bool CancelStep();
    // Drops the frames newer than the cursor and leaves a ghost replaying the player's part of
    // them at the player's place in the current state. Without a player nothing is dropped.
    void Resume();
    // The same in the given state (the level under the overlay).
    void Resume(GameState& level);

    std::size_t GetIndex() const { return m_index; }
    FrameDeque& GetHistory() const { return *m_history; }

    // Restores one recorded frame into the live objects.
    static void RestoreFrame(const Frame& frame);

private:
    // Moves every ghost's replay index by delta around an update of zero time, as the world is
    // stepped under it.
    static void StepGhosts(int delta);

    FrameDeque* m_history;
    std::size_t m_index = 0;
};
