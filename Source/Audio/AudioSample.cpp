/*
 * Reads sound files in two stages: Open checks the header and closes the file, and LoadData opens
 * it again to decode the samples. The frame and channel counts taken from the header size the
 * later decode, so a file that yields fewer frames is an error. Failures surface as
 * AudioException, with the file closed by its owning pointer.
 */
#include "Audio/AudioSample.h"

#include <sndfile.h>

#include "Audio/AudioException.h"

namespace
{
// Mono and stereo are what every output can play without mixing channels down.
constexpr int kMaxChannels = 2;

// Closes the file however the reader leaves.
using SoundFile = std::unique_ptr<SNDFILE, int (*)(SNDFILE*)>;

SoundFile OpenForReading(const std::string& path, SF_INFO& info)
{
    info = SF_INFO{};
    SoundFile file(sf_open(path.c_str(), SFM_READ, &info), &sf_close);
    // With no handle to ask, sf_strerror(nullptr) reports the failed open. The deleter does not
    // run for a null pointer.
    if (file == nullptr)
        throw AudioException("Could not open the sound file '" + path + "': " + sf_strerror(nullptr));
    return file;
}
}  // namespace

AudioSample::AudioSample(std::string path, int channels, int sampleRate, std::int64_t frames)
    : m_path(std::move(path)), m_channels(channels), m_sampleRate(sampleRate), m_frames(frames)
{
}

std::unique_ptr<AudioSample> AudioSample::Open(const std::string& path)
{
    SF_INFO info;
    const SoundFile file = OpenForReading(path, info);
    if (info.channels < 1 || info.channels > kMaxChannels)
        throw AudioException("The sound file '" + path + "' has " + std::to_string(info.channels) +
                             " channels; only mono and stereo are supported.");
    if (info.frames <= 0 || info.samplerate <= 0)
        throw AudioException("The sound file '" + path + "' holds no sound.");
    // Uses new because std::make_unique cannot reach the private constructor.
    return std::unique_ptr<AudioSample>(new AudioSample(path, info.channels, info.samplerate, info.frames));
}

void AudioSample::LoadData()
{
    if (!m_data.empty())
        return;
    SF_INFO info;
    const SoundFile file = OpenForReading(m_path, info);
    // Decodes into a local buffer so that a failed read leaves m_data empty and a later call tries
    // again. The size counts single values: 1000 stereo frames need 2000, whereas sf_readf_short
    // counts frames.
    std::vector<std::int16_t> data(static_cast<std::size_t>(m_frames) * static_cast<std::size_t>(m_channels));
    const sf_count_t read = sf_readf_short(file.get(), data.data(), m_frames);
    if (read != m_frames)
        throw AudioException("The sound file '" + m_path + "' ended after " + std::to_string(read) + " of " +
                             std::to_string(m_frames) + " frames.");
    m_data = std::move(data);
}

// Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
void AudioSample::FreeData() { std::vector<std::int16_t>().swap(m_data); }
