// Our event-based audio system: the one object the sound manager talks to.
//
// Created, then initialised with a channel count (the voices that may sound at once); banks load
// from our text bank files and make their events findable as "event:/" + name; events create
// instances; Update moves every instance on once per frame; Release frees everything, once.
// With no sound device the system runs on the silent output, says so once through the tracer,
// and behaves the same in every other way.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Audio/AudioBank.h"
#include "Audio/AudioTypes.h"

class AudioOutput;
class AudioSample;
struct BankEventEntry;

class AudioSystem
{
public:
    static constexpr const char* kEventPrefix = "event:/";
    static constexpr const char* kSilentNotice = "No sound device could be opened; the game runs without sound.";

    // Touches no device: that happens in Initialize.
    AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    // Releases when Release has not run; never throws.
    ~AudioSystem();

    // Raises AudioException when already initialised or the channel count is not positive.
    void Initialize(int channelCount, AudioOutputChoice output = AudioOutputChoice::Device);
    // Loads a bank file at once (blocking). Raises AudioException naming the file, and the line of
    // a malformed description or of a sound file that cannot be read; also for an event that an
    // earlier bank already declares. A failed bank adds nothing.
    AudioBank& LoadBankFile(const std::string& path);
    // The description of "event:/" + name; raises AudioException when no loaded bank has it.
    AudioEventDescription& GetEvent(const std::string& path) const;
    bool HasEvent(const std::string& path) const;
    // Moves every instance on by the real time since the last update (or since Initialize); one
    // started since then, by the time since it started.
    void Update();
    // The same by a given time in seconds (tests, tools).
    void Update(double elapsedSeconds);
    // The real-time clock Update reads, in seconds (tests give a scripted one); the steady clock
    // by default.
    void SetClock(std::function<double()> clock);
    // Stops every voice and frees banks, events, instances, samples and the output. Runs once;
    // later calls do nothing.
    void Release() noexcept;

    bool IsInitialized() const { return m_output != nullptr; }
    bool IsOutputSilent() const;
    int GetChannelCount() const { return m_channelCount; }
    const std::vector<std::unique_ptr<AudioBank>>& GetBanks() const { return m_banks; }

private:
    using SampleTable = std::map<std::string, std::unique_ptr<AudioSample>>;

    void RequireInitialized() const;
    // The steps of LoadBankFile.
    void CheckEventsAreNew(const std::string& path, const std::vector<BankEventEntry>& entries) const;
    SampleTable OpenNewSamples(const std::string& path, const std::vector<BankEventEntry>& entries);
    AudioBank& AddBank(const std::string& path, const std::vector<BankEventEntry>& entries, SampleTable& added);
    // A sample already loaded, or among those a bank is adding; null when neither has it.
    AudioSample* FindSample(const std::string& samplePath, const SampleTable& added) const;

    std::unique_ptr<AudioOutput> m_output;
    int m_channelCount = 0;
    // Sample files by path: events that name the same file share it.
    SampleTable m_samples;
    std::vector<std::unique_ptr<AudioBank>> m_banks;
    struct KnownEvent
    {
        AudioEventDescription* event;
        const AudioBank* bank;
    };
    std::map<std::string, KnownEvent> m_events;  // by "event:/" path
    std::function<double()> m_clock;
    double m_lastUpdate = 0.0;  // the clock's time at the last update
};
