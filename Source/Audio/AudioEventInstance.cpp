/*
 * Runs one playback of an event as a state machine and turns its state, parameters and volume into
 * a gain for each layer's voice. Start, Stop and Advance change the state; changes that can be
 * heard go through PushGains, which recomputes every gain from scratch and sends it to the output.
 * Parameter values follow the description's parameter order, while mixes, gains and voices follow
 * its layer order, so one index serves each group. Time passes only through Advance, and each
 * ending goes through FinishStop.
 */
#include "Audio/AudioEventInstance.h"

#include <algorithm>
#include <cmath>

#include "Audio/AudioEventDescription.h"
#include "Audio/AudioException.h"

namespace
{
// A glitch switch moves between the two layers over this long, in seconds: short enough to be
// heard as a switch, long enough not to click.
constexpr double kLayerCrossfadeSeconds = 0.05;

// Full gain at the range's minimum, silence at its maximum, falling off faster near the listener
// the way a sound source does.
float DistanceGain(const AudioParameterDefinition& parameter, float value)
{
    // The range needs a maximum above its minimum, since their difference divides. For a range of
    // 0 to 20, the value 5 gives t = 0.25 and a gain of 0.75 * 0.75 = 0.5625; values outside the
    // range are held at full gain or silence.
    const float t = std::clamp((value - parameter.minimum) / (parameter.maximum - parameter.minimum), 0.0f, 1.0f);
    return (1.0f - t) * (1.0f - t);
}
}  // namespace

AudioEventInstance::AudioEventInstance(const AudioEventDescription& description, AudioOutput& output)
    : m_description(description), m_output(output)
{
    for (const AudioParameterDefinition& parameter : description.GetParameters())
        m_parameterValues.push_back(parameter.defaultValue);
    const std::size_t layerCount = description.GetLayers().size();
    m_layerMix.assign(layerCount, 0.0f);
    m_layerGains.assign(layerCount, 0.0f);
}

AudioEventInstance::~AudioEventInstance() { ReleaseVoices(); }

void AudioEventInstance::Start()
{
    // Voices of an earlier run go first, because StartVoices appends to m_voices and the handles
    // must stay aligned with the layers.
    ReleaseVoices();
    m_startedAt = m_description.Now();
    m_startedSinceAdvance = true;
    m_state = AudioPlaybackState::Playing;
    m_position = 0.0;
    m_fadeRemaining = 0.0;
    // The mix jumps straight to its target, so a start does not crossfade from the layer chosen in
    // the previous run.
    for (std::size_t layer = 0; layer < m_layerMix.size(); ++layer)
        m_layerMix[layer] = TargetLayerMix(layer);
    StartVoices();
}

void AudioEventInstance::Stop(AudioStopMode mode)
{
    // The pause has to end before a fade begins: Advance does nothing while paused, so the fade
    // would never finish.
    SetPaused(false);
    if (m_state == AudioPlaybackState::Stopped)
        return;
    // Without a fade time the stop is immediate, which also keeps PushGains from dividing by zero
    // while Stopping.
    if (mode == AudioStopMode::Immediate || m_description.GetFadeOutSeconds() <= 0.0f)
    {
        FinishStop();
        return;
    }
    // A second fading stop does not lengthen the fade already running.
    if (m_state == AudioPlaybackState::Stopping)
        return;
    m_state = AudioPlaybackState::Stopping;
    m_fadeRemaining = m_description.GetFadeOutSeconds();
    PushGains();
}

void AudioEventInstance::SetPaused(bool paused)
{
    // Only a started instance holds a position worth keeping.
    if (paused == m_paused || (paused && m_state == AudioPlaybackState::Stopped))
        return;
    m_paused = paused;
    for (const AudioOutput::VoiceHandle voice : m_voices)
        m_output.SetVoicePaused(voice, paused);
}

void AudioEventInstance::SetVolume(float volume)
{
    // With 0 as the first argument, std::max also turns NaN into 0, because the comparison with
    // NaN is false.
    m_volume = std::max(0.0f, volume);
    if (m_state != AudioPlaybackState::Stopped)
        PushGains();
}

std::size_t AudioEventInstance::FindParameterIndex(const std::string& name) const
{
    const std::size_t index = m_description.FindParameterIndex(name);
    if (index != AudioEventDescription::kNoParameter)
        return index;
    throw AudioException("The event '" + m_description.GetPath() + "' has no parameter named '" + name + "'.");
}

float AudioEventInstance::GetParameterValue(const std::string& name) const
{
    return m_parameterValues[FindParameterIndex(name)];
}

void AudioEventInstance::SetParameterValue(const std::string& name, float value)
{
    const std::size_t index = FindParameterIndex(name);
    const AudioParameterDefinition& parameter = m_description.GetParameters()[index];
    // NaN counts as the minimum, like any value below the range.
    m_parameterValues[index] = value >= parameter.minimum ? std::min(value, parameter.maximum) : parameter.minimum;
    // A distance change is heard at once, but a glitch change only moves the target that later
    // Advance calls ease toward. While stopped, the value is just stored for the next Start.
    if (m_state != AudioPlaybackState::Stopped)
        PushGains();
}

float AudioEventInstance::GetLayerGain(std::size_t layer) const
{
    return layer < m_layerGains.size() ? m_layerGains[layer] : 0.0f;
}

void AudioEventInstance::Advance(double seconds, double now)
{
    // Caps only the first step after a start. If an update covers 0.5 seconds and the instance
    // started 0.1 seconds ago, it moves on by 0.1. A NaN time or a clock that ran backwards fails
    // the test and leaves the step whole.
    if (m_startedSinceAdvance && now - m_startedAt >= 0.0)
        seconds = std::min(seconds, now - m_startedAt);
    m_startedSinceAdvance = false;
    Advance(seconds);
}

void AudioEventInstance::Advance(double seconds)
{
    // The negated comparison rejects NaN as well as zero and negative steps, so none of them can
    // reach the position.
    if (m_state == AudioPlaybackState::Stopped || m_paused || !(seconds > 0.0))
        return;
    m_position += seconds;
    if (m_state == AudioPlaybackState::Stopping)
    {
        m_fadeRemaining -= seconds;
        if (m_fadeRemaining <= 0.0)
        {
            FinishStop();
            return;
        }
    }
    const double length = m_description.GetLength();
    if (m_description.IsLooping())
    {
        // Keeps the overshoot, so the loop stays in time: at length 4, position 3.9 plus a step of
        // 0.5 becomes 0.4.
        m_position = std::fmod(m_position, length);
    }
    else if (m_position >= length)
    {
        FinishStop();
        return;
    }
    // The share of a full crossfade covered by this step: 0.016 / 0.05 = 0.32, so a switch at that
    // pace takes four updates. The min and max below stop the mix at its target, even when a long
    // step makes the share exceed 1.
    const float step = static_cast<float>(seconds / kLayerCrossfadeSeconds);
    for (std::size_t layer = 0; layer < m_layerMix.size(); ++layer)
    {
        const float target = TargetLayerMix(layer);
        const float mix = m_layerMix[layer];
        m_layerMix[layer] = mix < target ? std::min(target, mix + step) : std::max(target, mix - step);
    }
    PushGains();
}

void AudioEventInstance::ReleaseVoices() noexcept
{
    for (const AudioOutput::VoiceHandle voice : m_voices)
        m_output.StopVoice(voice);
    m_voices.clear();
}

void AudioEventInstance::StartVoices()
{
    // Fills m_layerGains while m_voices is still empty, so that each voice starts at its right
    // gain instead of being corrected afterwards.
    PushGains();
    const std::vector<AudioSample*>& layers = m_description.GetLayers();
    for (std::size_t layer = 0; layer < layers.size(); ++layer)
    {
        const AudioOutput::VoiceHandle voice =
            m_output.StartVoice(*layers[layer], m_description.IsLooping(), m_layerGains[layer]);
        // Start leaves the pause flag alone, so restarting a paused instance gives voices that
        // wait at the beginning.
        if (m_paused)
            m_output.SetVoicePaused(voice, true);
        // The handle is kept even if it is kNoVoice; skipping it would shift later voices onto the
        // wrong layer's gain.
        m_voices.push_back(voice);
    }
}

void AudioEventInstance::FinishStop()
{
    ReleaseVoices();
    m_state = AudioPlaybackState::Stopped;
    m_position = 0.0;
    m_fadeRemaining = 0.0;
    std::fill(m_layerGains.begin(), m_layerGains.end(), 0.0f);
}

float AudioEventInstance::TargetLayerMix(std::size_t layer) const
{
    const std::vector<AudioParameterDefinition>& parameters = m_description.GetParameters();
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        if (parameters[i].effect != AudioParameterEffect::Glitch)
            continue;
        const float middle = 0.5f * (parameters[i].minimum + parameters[i].maximum);
        // The first glitch parameter decides and later ones are ignored. In a range of 0 to 1 the
        // middle is 0.5: 0.49 picks layer 0 and 0.5 picks layer 1. Layers beyond the second get 0.
        const std::size_t chosen = m_parameterValues[i] < middle ? 0 : 1;
        return layer == chosen ? 1.0f : 0.0f;
    }
    return 1.0f;
}

void AudioEventInstance::PushGains()
{
    float gain = m_description.GetVolume() * m_volume;
    // With 0.5 seconds left of a 2 second fade the factor is 0.25. Stop enters Stopping only with
    // a positive fade time, so the division holds.
    if (m_state == AudioPlaybackState::Stopping)
        gain *= static_cast<float>(m_fadeRemaining / m_description.GetFadeOutSeconds());
    const std::vector<AudioParameterDefinition>& parameters = m_description.GetParameters();
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        if (parameters[i].effect == AudioParameterEffect::Distance)
            gain *= DistanceGain(parameters[i], m_parameterValues[i]);
    }
    for (std::size_t layer = 0; layer < m_layerGains.size(); ++layer)
        m_layerGains[layer] = gain * m_layerMix[layer];
    for (std::size_t layer = 0; layer < m_voices.size(); ++layer)
        m_output.SetVoiceGain(m_voices[layer], m_layerGains[layer]);
}
