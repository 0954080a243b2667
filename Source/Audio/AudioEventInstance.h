// One playing copy of an event: the state machine the sound manager drives.
//
// The instance keeps its own timeline clock, moved on by the audio system's update with the
// elapsed real time, and tells the output what to do with its voices (one per sample layer).
// So pausing keeps the position, a one-shot ends when its clock passes the event's length, and a
// stop with fade-out fades over the event's fade-out time, on a device and on the silent output
// alike.
//
// States: Stopped -> Start -> Playing; Playing -> Stop(fade) -> Stopping -> (fade done) ->
// Stopped; Stop(immediate), or the end of a one-shot, -> Stopped. Start while Playing or
// Stopping starts over from the beginning. The paused flag is separate from the state (a paused
// instance is still Playing) and only freezes the clock; a stop ends the pause, so that the next
// start is heard.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Audio/AudioOutput.h"
#include "Audio/AudioTypes.h"

class AudioEventDescription;

class AudioEventInstance
{
public:
    AudioEventInstance(const AudioEventDescription& description, AudioOutput& output);
    AudioEventInstance(const AudioEventInstance&) = delete;
    AudioEventInstance& operator=(const AudioEventInstance&) = delete;
    ~AudioEventInstance();

    void Start();
    void Stop(AudioStopMode mode);
    bool GetPaused() const { return m_paused; }
    void SetPaused(bool paused);
    // A factor on the event's base volume; negative values count as 0.
    float GetVolume() const { return m_volume; }
    void SetVolume(float volume);
    AudioPlaybackState GetPlaybackState() const { return m_state; }

    // Raise AudioException naming the event and the parameter when the event declares none of
    // that name. Set values are clamped to the declared range.
    float GetParameterValue(const std::string& name) const;
    void SetParameterValue(const std::string& name, float value);

    // Seconds since the start, within one loop for a looping event.
    double GetTimelinePosition() const { return m_position; }
    // The gain last given to a layer's voice: base volume x volume x fade x distance x layer mix.
    float GetLayerGain(std::size_t layer) const;
    const AudioEventDescription& GetDescription() const { return m_description; }

    // Called by the audio system's update with the real time since the last one. An instance
    // started since that update moves on only by the time since it started (a sound started at
    // the end of a long frame would otherwise be cut short or skipped); now is the audio clock's
    // time, NaN when unknown.
    void Advance(double seconds, double now);
    void Advance(double seconds);
    // Stops every voice; the state is not changed.
    void ReleaseVoices() noexcept;

private:
    std::size_t FindParameterIndex(const std::string& name) const;
    void StartVoices();
    void FinishStop();
    // The layer mix the parameters ask for: 1 for every layer unless a glitch switch picks one.
    float TargetLayerMix(std::size_t layer) const;
    void PushGains();

    const AudioEventDescription& m_description;
    AudioOutput& m_output;
    AudioPlaybackState m_state = AudioPlaybackState::Stopped;
    bool m_paused = false;
    float m_volume = 1.0f;
    double m_position = 0.0;
    double m_fadeRemaining = 0.0;  // seconds left of a fade-out while Stopping
    double m_startedAt = 0.0;      // the audio clock's time of the last Start
    bool m_startedSinceAdvance = false;
    std::vector<float> m_parameterValues;  // in the description's order
    std::vector<float> m_layerMix;         // eases toward TargetLayerMix, so a switch does not click
    std::vector<float> m_layerGains;
    std::vector<AudioOutput::VoiceHandle> m_voices;  // empty while Stopped
};
