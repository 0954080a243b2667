/*
 * Holds the fixed data of an event and passes time and silencing on to the instances it created.
 * An instance reads its layers, parameters and clock back through the description, so the
 * description has to outlive it, which owning the instances ensures. Parameters are found by
 * position, and that position also indexes each instance's own value list.
 */
#include "Audio/AudioEventDescription.h"

#include <limits>

#include <algorithm>

#include "Audio/AudioEventInstance.h"
#include "Audio/AudioSample.h"

AudioEventDescription::AudioEventDescription(std::string path, std::vector<AudioSample*> layers, bool loop,
                                             float volume, float fadeOutSeconds,
                                             std::vector<AudioParameterDefinition> parameters, AudioOutput& output)
    : m_path(std::move(path)),
      m_layers(std::move(layers)),
      m_loop(loop),
      m_volume(volume),
      m_fadeOutSeconds(fadeOutSeconds),
      m_parameters(std::move(parameters)),
      m_output(output)
{
    // Layers must be non-null. Lengths of 1.5 and 4 seconds give 4; with no layers the length
    // stays 0.
    for (const AudioSample* layer : m_layers)
        m_length = std::max(m_length, layer->GetLength());
}

// Defaulted here because destroying the instances needs their complete type, which the header only
// declares.
AudioEventDescription::~AudioEventDescription() = default;

AudioEventInstance* AudioEventDescription::CreateInstance()
{
    m_instances.push_back(std::make_unique<AudioEventInstance>(*this, m_output));
    return m_instances.back().get();
}

std::size_t AudioEventDescription::FindParameterIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
    {
        if (m_parameters[i].name == name)
            return i;
    }
    return kNoParameter;
}

const AudioParameterDefinition* AudioEventDescription::FindParameter(const std::string& name) const
{
    const std::size_t index = FindParameterIndex(name);
    return index != kNoParameter ? &m_parameters[index] : nullptr;
}

void AudioEventDescription::Advance(double seconds, double now)
{
    for (const auto& instance : m_instances)
        instance->Advance(seconds, now);
}

double AudioEventDescription::Now() const
{
    // NaN makes the elapsed-time comparison in the instance's Advance false, so an unknown clock
    // leaves the step uncapped.
    return m_clock != nullptr ? (*m_clock)() : std::numeric_limits<double>::quiet_NaN();
}

void AudioEventDescription::ReleaseVoices() noexcept
{
    for (const auto& instance : m_instances)
        instance->ReleaseVoices();
}
