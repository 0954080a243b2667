/*
 * Looks up fade times by an ordered pair of clip names, so a time from one clip to another does
 * not cover the way back.
 */
#include "Graphics/Skeleton/Runtime/MixTable.h"

#include <cmath>

namespace rig
{
MixTable::MixTable(const SkeletonModel& model) : m_model(model)
{
    // A stored mix that SetMix refuses is skipped without an error.
    for (const MixModel& mix : model.GetMixes())
        SetMix(mix.from, mix.to, mix.seconds);
}

bool MixTable::SetMix(const std::string& from, const std::string& to, float seconds)
{
    if (!m_model.FindClip(from) || !m_model.FindClip(to) || !std::isfinite(seconds) || seconds < 0.0f)
        return false;
    m_seconds[{from, to}] = seconds;
    return true;
}

float MixTable::GetMix(const Clip& from, const Clip& to) const
{
    const auto found = m_seconds.find({from.GetName(), to.GetName()});
    return found == m_seconds.end() ? 0.0f : found->second;
}
}  // namespace rig
