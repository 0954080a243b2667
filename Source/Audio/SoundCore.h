// What the sound manager holds while it runs: the audio system, the loaded banks by file path
// and the one instance of each event path that has been played. Creating it initialises the
// system; destroying it releases the system, exactly once, and never throws (it may run at exit).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Audio/AudioException.h"
#include "Audio/AudioSystem.h"
#include "Audio/AudioTypes.h"

class AudioBank;
class AudioEventInstance;

class SoundCore
{
public:
    // A sound that could not be loaded or unloaded. Nothing raises it: loading faults are the
    // audio system's AudioExceptions, which name the bank file and the line.
    class LoadException : public Tracer::Exception
    {
    public:
        explicit LoadException(const std::string& name)
            : Tracer::Exception("COULD NOT LOAD/UNLOAD SOUND '" + name + "'")
        {
        }
    };

    // The voices that may sound at once.
    static constexpr int kChannelCount = 32;

    explicit SoundCore(AudioOutputChoice output);
    SoundCore(const SoundCore&) = delete;
    SoundCore& operator=(const SoundCore&) = delete;
    ~SoundCore();

    AudioSystem& GetSystem() { return m_system; }
    // "Assets/Audio/" + folder + "/Banks/" + file name -> bank.
    std::map<std::string, AudioBank*>& GetBanks() { return m_banks; }
    // "event:/" + name -> its instance, created at the first play and reused for every later one.
    std::map<std::string, AudioEventInstance*>& GetInstances() { return m_instances; }
    // Group id -> the instances played into that group (SoundManager::PlayEventInGroup); a Pause
    // or Stop request naming the group acts on all of them and empties it.
    std::map<std::int32_t, std::vector<AudioEventInstance*>>& GetGroups() { return m_groups; }

private:
    AudioSystem m_system;
    std::map<std::string, AudioBank*> m_banks;
    std::map<std::string, AudioEventInstance*> m_instances;
    std::map<std::int32_t, std::vector<AudioEventInstance*>> m_groups;
};
