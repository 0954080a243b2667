// What the sound manager holds while it runs: the audio system, the loaded banks by file path
// and the one instance of each event path that has been played. Creating it initialises the
// system; destroying it releases the system, exactly once, and never throws (it may run at exit).
#pragma once

#include <map>
#include <string>

#include "Audio/AudioSystem.h"
#include "Audio/AudioTypes.h"

class AudioBank;
class AudioEventInstance;

class SoundCore
{
public:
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

private:
    AudioSystem m_system;
    std::map<std::string, AudioBank*> m_banks;
    std::map<std::string, AudioEventInstance*> m_instances;
};
