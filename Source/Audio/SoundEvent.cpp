/*
 * Builds the request that senders hand to the sound manager and gives each action a name for trace
 * lines.
 */
#include "Audio/SoundEvent.h"

#include <iterator>
#include <utility>

namespace
{
// Indexed by the SoundAction value, so the order must follow the enum: 3 is "Stop".
const char* const kActionNames[] = {"NO_ACTION",   "Play",        "Pause",        "Stop",         "GetVolume",
                                    "SetVolume",   "SwapVolumes", "CheckPlaying", "SetParameter", "GetParameter"};
}  // namespace

const char* GetSoundActionName(SoundAction action)
{
    const auto index = static_cast<std::int32_t>(action);
    // The signed index lets a negative value be caught here as well as one of 10 or more.
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kActionNames)))
        return "";
    return kActionNames[index];
}

SoundEvent::SoundEvent(SoundAction action, std::string eventName, bool stopImmediately, float* result, float value,
                       std::string parameterName, std::string secondEventName, std::int32_t group)
    : action(action),
      eventName(std::move(eventName)),
      stopImmediately(stopImmediately),
      result(result),
      value(value),
      parameterName(std::move(parameterName)),
      secondEventName(std::move(secondEventName)),
      group(group)
{
}
