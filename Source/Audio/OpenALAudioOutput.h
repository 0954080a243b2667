// The sound-device output, on OpenAL Soft: one buffer per sample, a fixed pool of sources as
// the channels. Only one device output exists at a time (its context is the current one).
#pragma once

#include <memory>
#include <vector>

#include "Audio/AudioOutput.h"

class OpenALAudioOutput final : public AudioOutput
{
public:
    // Opens the default device with up to channelCount voices at once; null when there is no
    // device, or it offers no context or no voice.
    static std::unique_ptr<OpenALAudioOutput> Open(int channelCount);
    ~OpenALAudioOutput() override;

    bool IsSilent() const override { return false; }
    // Decodes the sample and uploads it; the decoded copy is freed again. Raises AudioException
    // when the device refuses the data.
    void PrepareSample(AudioSample& sample) override;
    void ReleaseSample(AudioSample& sample) override;
    VoiceHandle StartVoice(const AudioSample& sample, bool loop, float gain) override;
    void SetVoiceGain(VoiceHandle voice, float gain) override;
    void SetVoicePaused(VoiceHandle voice, bool paused) override;
    void StopVoice(VoiceHandle voice) override;

    int GetChannelCount() const { return static_cast<int>(m_sources.size()); }

private:
    struct Device;
    OpenALAudioOutput(std::unique_ptr<Device> device, std::vector<unsigned> sources);
    bool IsValid(VoiceHandle voice) const;

    std::unique_ptr<Device> m_device;
    std::vector<unsigned> m_sources;  // OpenAL source names, one per channel
    std::vector<bool> m_busy;         // whether each channel holds a voice
};
