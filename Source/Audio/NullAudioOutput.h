// The silent output: accepts every voice and plays nothing. The audio system falls back to it
// when no sound device can be opened, so a headless machine runs the game and its tests with the
// same event behaviour as a machine with speakers.
#pragma once

#include "Audio/AudioOutput.h"

class NullAudioOutput final : public AudioOutput
{
public:
    bool IsSilent() const override { return true; }
    void PrepareSample(AudioSample& sample) override;
    void ReleaseSample(AudioSample& sample) override;
    VoiceHandle StartVoice(const AudioSample& sample, bool loop, float gain) override;
    void SetVoiceGain(VoiceHandle voice, float gain) override;
    void SetVoicePaused(VoiceHandle voice, bool paused) override;
    void StopVoice(VoiceHandle voice) override;

private:
    VoiceHandle m_lastVoice = 0;
};
