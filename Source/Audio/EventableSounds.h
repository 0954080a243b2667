// The sound-event ids that StaticSoundComponent listens for (EventSystem<EventableSounds>), with
// their names, which are the "EventType" keys of data files. The name tables are fixed: a lookup
// never adds to them.
#pragma once

#include <cstdint>
#include <string>

enum class EventableSounds : std::int32_t
{
    SwarmerIdle = 0,
    TurretFire = 1,
    TurretDeath = 2,
    ThwomperLanding = 3,
    EnemyDeath = 4,
    Distance = 5,
    GroundPound = 6,
    GhoatDeath = 7,
    GhostSpawn = 8,
    PlayerFootstep = 9,
    PlayerDash = 10,
    PlayerJump = 11,
    PlayerLand = 12,
    PlayerRewind = 13,
    RewindTrigger = 14,
    Unwind = 15,
    Vortex = 16,
    SplashScreen = 17,
    Credits = 18,
    Count = 19,
    NoEvent = 20,
};

// "swarmer_idle" ... "NO_EVENT"; empty for a value outside the table.
std::string GetEventableSoundName(EventableSounds sound);
// The value of a name; NoEvent for an empty name or one outside the table.
EventableSounds GetEventableSoundByName(const std::string& name);
// Whether the sound's distance from the player drives its "distance" parameter: the enemy and
// level sounds, SwarmerIdle to EnemyDeath.
bool IsDistanceDrivenSound(EventableSounds sound);
