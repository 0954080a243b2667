/*
 * Maps sound ids to names and back through one fixed array, in which an id's number is its index.
 */
#include "Audio/EventableSounds.h"

#include <iterator>

namespace
{
// By value: the position is the id.
const char* const kNames[] = {
    "swarmer_idle",  "turret_fire", "turret_death", "thwomper_landing", "enemy_death", "DISTANCE",
    "ground_pound",  "ghoat_death", "ghost_spawn",  "player_footstep",  "player_dash", "player_jump",
    "player_land",   "player_rewind", "rewind_trigger", "unwind",       "vortex",      "splash_screen",
    "credits",       "COUNT",       "NO_EVENT",
};
// The array takes its size from its names, so a missing one fails here. The order is not checked:
// two swapped names still compile.
static_assert(std::size(kNames) == static_cast<std::size_t>(EventableSounds::NoEvent) + 1,
              "one name per EventableSounds value");
}  // namespace

std::string GetEventableSoundName(EventableSounds sound)
{
    const auto index = static_cast<std::int32_t>(sound);
    // A cast can put any 32-bit number into the enum, so values such as -1 or 21 are caught before
    // indexing.
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kNames)))
        return std::string();
    return kNames[index];
}

EventableSounds GetEventableSoundByName(const std::string& name)
{
    for (std::size_t i = 0; i < std::size(kNames); ++i)
    {
        if (name == kNames[i])
            return static_cast<EventableSounds>(i);
    }
    return EventableSounds::NoEvent;
}

bool IsDistanceDrivenSound(EventableSounds sound)
{
    // Compares the values 0 to 4, so these ids must stay contiguous.
    return sound >= EventableSounds::SwarmerIdle && sound <= EventableSounds::EnemyDeath;
}
