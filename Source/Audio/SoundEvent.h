// A request to the sound manager, sent by any code through EventSystem<SoundEvent>:
//     EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, "SFX/Player/sfx_player_jump"));
// The manager carries it out at the next event dispatch point. The event name is the path below
// "event:/".
#pragma once

#include <cstdint>
#include <string>

enum class SoundAction : std::int32_t
{
    NoAction = 0,
    Play = 1,
    Pause = 2,
    Stop = 3,          // stop flag false: fade out; true: at once
    GetVolume = 4,     // writes to the result pointer
    SetVolume = 5,     // value is the volume
    SwapVolumes = 6,   // with the second event name
    CheckPlaying = 7,  // writes 1 or 0 to the result pointer
    SetParameter = 8,  // parameter name, value
    GetParameter = 9,  // parameter name; writes to the result pointer
};

// "NO_ACTION", "Play", ... "GetParameter"; empty for any other value. For trace lines.
const char* GetSoundActionName(SoundAction action);

struct SoundEvent
{
    // Senders pass -1 as the value when the action takes none.
    static constexpr float kNoValue = -1.0f;

    SoundEvent(SoundAction action, std::string eventName, bool stopImmediately = false, float* result = nullptr,
               float value = kNoValue, std::string parameterName = std::string(),
               std::string secondEventName = std::string(), std::int32_t group = 0);

    SoundAction action;
    std::string eventName;
    bool stopImmediately;  // for Stop
    float* result;         // for GetVolume, CheckPlaying and GetParameter; nothing is written when null
    float value;
    std::string parameterName;
    std::string secondEventName;
    std::int32_t group;  // 0 for none; Pause and Stop also reach every sound played into the group
};
