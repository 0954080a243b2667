#include "Audio/NullAudioOutput.h"

// Nothing is decoded: the event clock needs only the length, which the header gave.
void NullAudioOutput::PrepareSample(AudioSample& /*sample*/) {}

void NullAudioOutput::ReleaseSample(AudioSample& /*sample*/) {}

AudioOutput::VoiceHandle NullAudioOutput::StartVoice(const AudioSample& /*sample*/, bool /*loop*/, float /*gain*/)
{
    return ++m_lastVoice;
}

void NullAudioOutput::SetVoiceGain(VoiceHandle /*voice*/, float /*gain*/) {}

void NullAudioOutput::SetVoicePaused(VoiceHandle /*voice*/, bool /*paused*/) {}

void NullAudioOutput::StopVoice(VoiceHandle /*voice*/) {}
