// Plays clips on a skeleton: one track, each new clip cross-fading from the one before it for the
// time the MixTable gives.
//
// Times may run backwards (negative steps): a looping clip then wraps below zero (-0.1 s on a
// 1 s loop poses as 0.9 s), a clip played once holds its first pose below zero and its last pose
// past its end. A fade in progress runs backwards too and holds the old pose at its start.
#pragma once

#include <memory>
#include <string>

#include "Graphics/Skeleton/Runtime/MixTable.h"

namespace rig
{
class SkeletonPose;

// One clip playing on the track; while fading in, it holds the entry it fades from.
struct PlayEntry
{
    const Clip* clip = nullptr;
    bool loop = false;
    float trackTime = 0.0f;    // seconds since the clip started
    float mixTime = 0.0f;      // seconds of the fade done
    float mixDuration = 0.0f;  // seconds the fade takes
    std::unique_ptr<PlayEntry> previous;

    // The time inside the clip: wrapped for loops, clamped to [0, duration] otherwise.
    float GetClipTime() const;
    // How far the fade has come, 0 (all previous) to 1 (all this clip).
    float GetMixAlpha() const;
};

class ClipPlayer
{
public:
    // Track 0 is the only track; other track numbers find nothing.
    static constexpr int kTrackCount = 1;
    // Fades started while others are still running nest; the track keeps at most this many
    // entries and drops the oldest fade beyond, so a skeleton switched every frame while no time
    // passes stays bounded.
    static constexpr int kMaxFadeDepth = 4;

    // The table (and its model) must outlive the player.
    explicit ClipPlayer(const MixTable& mixes);
    ClipPlayer(const ClipPlayer&) = delete;
    ClipPlayer& operator=(const ClipPlayer&) = delete;

    // Starts the clip on the track at time 0 and returns its entry; null (and the track left as
    // it was) for an unknown clip name, a null clip or a track other than 0.
    PlayEntry* SetClip(int track, const Clip* clip, bool loop);
    PlayEntry* SetClipByName(int track, const std::string& name, bool loop);
    // The entry playing on the track, or null.
    PlayEntry* GetCurrent(int track) const;
    void ClearTrack(int track);

    // Advances the track by dt seconds (may be negative).
    void Update(float dt);
    // Poses the skeleton's bones and slots from the track; an empty track leaves it as it is.
    void Apply(SkeletonPose& pose) const;

private:
    const MixTable& m_mixes;
    std::unique_ptr<PlayEntry> m_current;
};
}  // namespace rig
