#include "Audio/NullAudioOutput.h"

#include "Audio/AudioSample.h"

void NullAudioOutput::PrepareSample(AudioSample& sample)
{
    // Decoded once and let go, as a device does when it uploads: a damaged or cut-short file is
    // refused the same way with or without a device.
    sample.LoadData();
    sample.FreeData();
}

void NullAudioOutput::ReleaseSample(AudioSample& /*sample*/) {}

AudioOutput::VoiceHandle NullAudioOutput::StartVoice(const AudioSample& /*sample*/, bool /*loop*/, float /*gain*/)
{
    return ++m_lastVoice;
}

void NullAudioOutput::SetVoiceGain(VoiceHandle /*voice*/, float /*gain*/) {}

void NullAudioOutput::SetVoicePaused(VoiceHandle /*voice*/, bool /*paused*/) {}

void NullAudioOutput::StopVoice(VoiceHandle /*voice*/) {}
