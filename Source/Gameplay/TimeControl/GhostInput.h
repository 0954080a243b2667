// The replay of a ghost: the player's recorded states of a rewound span, shown on the object
// "Ghost" oldest first, one recorded part every 1.2 record intervals; then the ghost holds still
// for 299 steps and disappears with a sound, letting go of its parts (a ghost brought back after
// that can only hold still).
//
// The replay index starts at the oldest part (parts are newest first) and counts down through 0
// into negative values: 0 <= index < parts replays, -300 < index < 0 holds still, anything else
// is gone. The time-stop overlay moves the index directly while it rewinds and unwinds.
#pragma once

#include <vector>

#include "Engine/Objects/UpdateComponent.h"
#include "Gameplay/TimeControl/ObjectSnapshot.h"

class GhostInput : public UpdateComponent
{
    COMPONENT_TYPE(GhostInput)
public:
    static constexpr int kHoldSteps = 300;
    static constexpr float kPeriodFactor = 1.2f;  // record intervals per replay step

    // The registry prototype: no parts, index -1.
    GhostInput();
    // The player's parts of the rewound frames, newest first.
    explicit GhostInput(std::vector<ObjectSnapshot> parts);
    // Posts the ghost's death sound.
    ~GhostInput() override;

    // Ghosts are never recorded or copied: a clone is an empty replay (no parts, index -1), so
    // that the class can still be made by name like every other.
    BaseComponent* Clone() const override { return new GhostInput(); }
    BaseComponent* CopyStateFrom(const BaseComponent* /*other*/) override { return this; }
    void Update(float* dt) override;

    int GetReplayIndex() const { return m_index; }
    void SetReplayIndex(int index) { m_index = index; }
    void AddToReplayIndex(int delta) { m_index += delta; }
    std::size_t GetPartCount() const { return m_parts.size(); }
    bool IsHidden() const { return m_hidden; }
    float GetAccumulator() const { return m_accumulator; }

private:
    void ShowPart(const ObjectSnapshot& part);
    void HoldStill();
    void Vanish();

    bool m_hidden = false;
    std::vector<ObjectSnapshot> m_parts;
    int m_index = -1;
    float m_accumulator = 0.0f;
};
