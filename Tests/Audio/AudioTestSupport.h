// Helpers for the audio tests: a temporary audio folder holding the tiny test bank and its
// generated tones, a recorder of the sound requests that components send, and small writers.
#pragma once

#include <string>
#include <vector>

#include "Audio/SoundEvent.h"

// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends in "/".
    const std::string& Path() const { return m_path; }
    // Writes text into a file below the folder (parents created) and returns its path.
    std::string WriteText(const std::string& relativePath, const std::string& text) const;

private:
    std::string m_path;
};

// An audio root in the game's layout: "Global/Banks/Tiny.bank" (the fixture) and the tones it
// names in "Global/Sounds/". Lengths: tone_short 0.5 s, tone_loop 1 s, the two layers 2 s.
class TinyAudioRoot
{
public:
    static constexpr double kShortSeconds = 0.5;
    static constexpr double kLoopSeconds = 1.0;
    static constexpr double kLayerSeconds = 2.0;

    TinyAudioRoot();
    // Ends in "/": the root to give SoundManager::Initialize.
    const std::string& Path() const { return m_folder.Path(); }
    std::string BankPath() const { return Path() + "Global/Banks/Tiny.bank"; }
    std::string SoundPath(const std::string& fileName) const { return Path() + "Global/Sounds/" + fileName; }

private:
    TempFolder m_folder;
};

// Writes a sine tone of the given length (mono 16-bit WAV unless the name says otherwise).
void WriteTone(const std::string& path, double seconds, float frequency = 440.0f);

// Points OpenAL Soft at its wave-file driver for the rest of the process's first device: a
// configuration file in the folder (named by ALSOFT_CONF, which the library reads when it
// starts) selects the driver and names the file it writes, mono 16-bit at 44100 Hz.
struct WaveOutput
{
    explicit WaveOutput(const TempFolder& folder);
    ~WaveOutput();

    std::string file;
};

// Records every SoundEvent sent while it lives; delivered by Dispatch.
class SoundEventRecorder
{
public:
    SoundEventRecorder();
    ~SoundEventRecorder();
    SoundEventRecorder(const SoundEventRecorder&) = delete;
    SoundEventRecorder& operator=(const SoundEventRecorder&) = delete;

    // Delivers the queued sound events (to this recorder and any other listener).
    static void Dispatch();
    const std::vector<SoundEvent>& Events() const { return m_events; }
    void Clear() { m_events.clear(); }

private:
    int m_listenerId;
    std::vector<SoundEvent> m_events;
};
