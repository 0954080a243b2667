// Cross-fade times between pairs of clips of one skeleton, by clip name. Pairs without an entry
// switch at once. The table starts with the mixes stored in the skeleton file; the game adds its
// own at run time.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "Graphics/Skeleton/Runtime/SkeletonModel.h"

namespace rig
{
class MixTable
{
public:
    // The model must outlive the table.
    explicit MixTable(const SkeletonModel& model);
    MixTable(const MixTable&) = delete;
    MixTable& operator=(const MixTable&) = delete;

    // False, and nothing stored, when either clip is unknown or seconds is negative or not finite.
    bool SetMix(const std::string& from, const std::string& to, float seconds);
    // Seconds of the fade from one clip to the other; 0 when none is stored.
    float GetMix(const Clip& from, const Clip& to) const;

    const SkeletonModel& GetModel() const { return m_model; }

private:
    const SkeletonModel& m_model;
    std::map<std::pair<std::string, std::string>, float> m_seconds;
};
}  // namespace rig
