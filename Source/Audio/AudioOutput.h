// Where the audio layer's voices sound: a sound device, or nowhere.
//
// A voice is one sample playing from its start, looped or once, at a gain. Event instances own
// their voices and tell the output every change; the output never decides when a voice ends (an
// instance stops its one-shot voices when its own clock passes the sample's length), so the
// silent output and a device run exactly the same event state machine.
#pragma once

class AudioSample;

class AudioOutput
{
public:
    using VoiceHandle = int;
    // A voice that found no free channel: it stays silent, and the instance carries on.
    static constexpr VoiceHandle kNoVoice = -1;

    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    virtual ~AudioOutput() = default;

    // True for the output that plays nothing.
    virtual bool IsSilent() const = 0;
    // Makes the sample playable (a device uploads its PCM); called once per sample, at bank load.
    virtual void PrepareSample(AudioSample& sample) = 0;
    // Frees what PrepareSample made; every voice of the sample is stopped before.
    virtual void ReleaseSample(AudioSample& sample) = 0;
    // Starts the sample from its beginning.
    virtual VoiceHandle StartVoice(const AudioSample& sample, bool loop, float gain) = 0;
    virtual void SetVoiceGain(VoiceHandle voice, float gain) = 0;
    virtual void SetVoicePaused(VoiceHandle voice, bool paused) = 0;
    // Silences the voice and frees its channel; the handle is not used again.
    virtual void StopVoice(VoiceHandle voice) = 0;
};
