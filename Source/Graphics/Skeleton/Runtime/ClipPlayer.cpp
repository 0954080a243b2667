/*
 * Poses a skeleton from a chain of play entries, newest first, each owning the one it fades from.
 * SetClip puts a new entry at the head, Update moves the clocks of the chain and frees finished
 * fades, and Apply poses the oldest entry first and blends each newer one over it. Applying
 * changes no entry, so it can be repeated between updates.
 */
#include "Graphics/Skeleton/Runtime/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Graphics/Skeleton/Runtime/SkeletonPose.h"

namespace rig
{
namespace
{
struct HeldBone
{
    float x, y, rotation, scaleX, scaleY;
};

void Advance(PlayEntry& entry, float dt)
{
    entry.trackTime += dt;
    if (!entry.previous)
        return;
    Advance(*entry.previous, dt);
    entry.mixTime = std::max(0.0f, entry.mixTime + dt);
    // A finished fade frees the older entries for good, so running time backwards afterwards
    // cannot bring it back.
    if (entry.mixTime >= entry.mixDuration)
        entry.previous.reset();
}

void TrimFades(PlayEntry& entry, int depth)
{
    if (!entry.previous)
        return;
    // The head has depth 1, so the entry at depth 4 loses its predecessor and four entries remain.
    if (depth >= ClipPlayer::kMaxFadeDepth)
        entry.previous.reset();
    else
        TrimFades(*entry.previous, depth + 1);
}

// Angle from a to b the short way round, in degrees.
float ShortestTurn(float from, float to)
{
    const float turn = to - from;
    // From 350 to 10 the turn is -340, the floor gives -1 and the result is 20. An exact half turn
    // comes out as -180.
    return turn - 360.0f * std::floor((turn + 180.0f) / 360.0f);
}

void PoseEntry(const PlayEntry& entry, SkeletonPose& pose)
{
    if (!entry.previous)
    {
        pose.SetToSetupPose();
        entry.clip->Apply(pose, entry.GetClipTime());
        return;
    }

    // The one pose doubles as scratch space, so the older result must be copied out before the new
    // clip overwrites it.
    PoseEntry(*entry.previous, pose);
    std::vector<HeldBone> from;
    from.reserve(pose.GetBones().size());
    for (const PoseBone& bone : pose.GetBones())
        from.push_back({bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY});
    std::vector<const Attachment*> fromAttachments;
    for (const PoseSlot& slot : pose.GetSlots())
        fromAttachments.push_back(slot.attachment);

    // Without this reset, bones the new clip does not animate would keep the old clip's values
    // instead of fading to the setup pose.
    pose.SetToSetupPose();
    entry.clip->Apply(pose, entry.GetClipTime());
    const float alpha = entry.GetMixAlpha();
    std::vector<PoseBone>& bones = pose.GetBones();
    for (std::size_t i = 0; i < bones.size(); ++i)
    {
        PoseBone& bone = bones[i];
        const HeldBone& held = from[i];
        bone.x = held.x + (bone.x - held.x) * alpha;
        bone.y = held.y + (bone.y - held.y) * alpha;
        bone.rotation = held.rotation + ShortestTurn(held.rotation, bone.rotation) * alpha;
        bone.scaleX = held.scaleX + (bone.scaleX - held.scaleX) * alpha;
        bone.scaleY = held.scaleY + (bone.scaleY - held.scaleY) * alpha;
    }
    // Attachments cannot fade: the old ones stay until the fade is half done.
    if (alpha < 0.5f)
    {
        std::vector<PoseSlot>& slots = pose.GetSlots();
        for (std::size_t i = 0; i < slots.size(); ++i)
            slots[i].attachment = fromAttachments[i];
    }
}
}  // namespace

float PlayEntry::GetClipTime() const
{
    const float duration = clip->GetDuration();
    if (duration <= 0.0f)
        return 0.0f;
    if (!loop)
        return std::clamp(trackTime, 0.0f, duration);
    // std::fmod keeps the sign: -2.5 s on a 2 s clip gives -0.5, which becomes 1.5.
    const float wrapped = std::fmod(trackTime, duration);
    return wrapped < 0.0f ? wrapped + duration : wrapped;
}

float PlayEntry::GetMixAlpha() const
{
    if (!previous || mixDuration <= 0.0f)
        return 1.0f;
    return std::clamp(mixTime / mixDuration, 0.0f, 1.0f);
}

ClipPlayer::ClipPlayer(const MixTable& mixes) : m_mixes(mixes) {}

PlayEntry* ClipPlayer::SetClip(int track, const Clip* clip, bool loop)
{
    if (track != 0 || !clip)
        return nullptr;
    auto entry = std::make_unique<PlayEntry>();
    entry->clip = clip;
    entry->loop = loop;
    if (m_current)
    {
        // Looked up before m_current is moved away; with no fade time the old entry is simply
        // destroyed by the assignment below.
        entry->mixDuration = m_mixes.GetMix(*m_current->clip, *clip);
        if (entry->mixDuration > 0.0f)
        {
            entry->previous = std::move(m_current);
            TrimFades(*entry, 1);
        }
    }
    m_current = std::move(entry);
    return m_current.get();
}

PlayEntry* ClipPlayer::SetClipByName(int track, const std::string& name, bool loop)
{
    return SetClip(track, m_mixes.GetModel().FindClip(name), loop);
}

PlayEntry* ClipPlayer::GetCurrent(int track) const
{
    return track == 0 ? m_current.get() : nullptr;
}

void ClipPlayer::ClearTrack(int track)
{
    if (track == 0)
        m_current.reset();
}

void ClipPlayer::Update(float dt)
{
    if (m_current)
        Advance(*m_current, dt);
}

void ClipPlayer::Apply(SkeletonPose& pose) const
{
    if (m_current)
        PoseEntry(*m_current, pose);
}
}  // namespace rig
