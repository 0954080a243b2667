/*
 * Plays samples through a fixed pool of OpenAL sources that Open creates. A voice handle is an
 * index into m_sources, and m_busy tells at the same index whether that source is taken.
 * PrepareSample must upload a sample to a buffer before StartVoice can attach it. A voice stays
 * taken until StopVoice, even when its sound has run out.
 */
#include "Audio/OpenALAudioOutput.h"

#include <algorithm>

#include <AL/al.h>
#include <AL/alc.h>

#include "Audio/AudioException.h"
#include "Audio/AudioSample.h"

// Owns whatever part of the device and context was opened, so the early returns in Open need no
// cleanup of their own.
struct OpenALAudioOutput::Device
{
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;

    ~Device()
    {
        if (context != nullptr)
        {
            // OpenAL wants a context released before it is destroyed, and destroyed before its
            // device closes.
            if (alcGetCurrentContext() == context)
                alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr)
            alcCloseDevice(device);
    }
};

std::unique_ptr<OpenALAudioOutput> OpenALAudioOutput::Open(int channelCount)
{
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (device->device == nullptr)
        return nullptr;
    device->context = alcCreateContext(device->device, nullptr);
    if (device->context == nullptr || alcMakeContextCurrent(device->context) != ALC_TRUE)
        return nullptr;

    // A device may offer fewer sources than asked for; the voices beyond them stay silent.
    std::vector<unsigned> sources;
    // OpenAL holds an error until it is read; an old one left here would make the first source
    // seem refused.
    alGetError();
    for (int i = 0; i < channelCount; ++i)
    {
        // Sources are made one at a time so that a refusal keeps the earlier ones: 32 asked for
        // and 16 available gives a pool of 16.
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR)
            break;
        // The game's sounds are not placed in space: distance is an event parameter.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        sources.push_back(source);
    }
    if (sources.empty())
        return nullptr;
    return std::unique_ptr<OpenALAudioOutput>(new OpenALAudioOutput(std::move(device), std::move(sources)));
}

// m_busy takes its size from the member because the parameter has been moved from; this needs
// m_sources declared before m_busy.
OpenALAudioOutput::OpenALAudioOutput(std::unique_ptr<Device> device, std::vector<unsigned> sources)
    : m_device(std::move(device)), m_sources(std::move(sources)), m_busy(m_sources.size(), false)
{
}

OpenALAudioOutput::~OpenALAudioOutput()
{
    // The destructor body runs before m_device is destroyed, so the context still exists for these
    // calls.
    for (const unsigned source : m_sources)
    {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
}

void OpenALAudioOutput::PrepareSample(AudioSample& sample)
{
    sample.LoadData();
    const std::vector<std::int16_t>& data = sample.GetData();
    const ALenum format = sample.GetChannelCount() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, data.data(), static_cast<ALsizei>(data.size() * sizeof(std::int16_t)),
                 sample.GetSampleRate());
    // alBufferData copies the data, so the decoded samples can go whether or not the upload
    // worked.
    sample.FreeData();
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &buffer);
        throw AudioException("The sound device refused the sound file '" + sample.GetPath() + "'.");
    }
    sample.SetOutputHandle(buffer);
}

void OpenALAudioOutput::ReleaseSample(AudioSample& sample)
{
    const ALuint buffer = sample.GetOutputHandle();
    // OpenAL does not delete a buffer that a source still holds, so voices playing this sample
    // must be stopped first.
    if (buffer != 0)
        alDeleteBuffers(1, &buffer);
    sample.SetOutputHandle(0);
}

AudioOutput::VoiceHandle OpenALAudioOutput::StartVoice(const AudioSample& sample, bool loop, float gain)
{
    // Takes the lowest free index: with 0 and 1 busy, the voice is 2. When all are busy the new
    // sound is refused and the older ones play on.
    const auto freeChannel = std::find(m_busy.begin(), m_busy.end(), false);
    if (freeChannel == m_busy.end() || sample.GetOutputHandle() == 0)
        return kNoVoice;
    const auto voice = static_cast<VoiceHandle>(freeChannel - m_busy.begin());
    const ALuint source = m_sources[static_cast<std::size_t>(voice)];
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sample.GetOutputHandle()));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // OpenAL rejects a negative gain, so it is raised to 0.
    alSourcef(source, AL_GAIN, std::max(0.0f, gain));
    alSourcePlay(source);
    *freeChannel = true;
    return voice;
}

bool OpenALAudioOutput::IsValid(VoiceHandle voice) const
{
    return voice >= 0 && static_cast<std::size_t>(voice) < m_sources.size() && m_busy[static_cast<std::size_t>(voice)];
}

void OpenALAudioOutput::SetVoiceGain(VoiceHandle voice, float gain)
{
    if (IsValid(voice))
        alSourcef(m_sources[static_cast<std::size_t>(voice)], AL_GAIN, std::max(0.0f, gain));
}

void OpenALAudioOutput::SetVoicePaused(VoiceHandle voice, bool paused)
{
    if (!IsValid(voice))
        return;
    const ALuint source = m_sources[static_cast<std::size_t>(voice)];
    // Keeps this value if the query fails, and then neither branch below runs.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Resuming a voice that already ran out would start it over.
    if (paused && state == AL_PLAYING)
        alSourcePause(source);
    else if (!paused && state == AL_PAUSED)
        alSourcePlay(source);
}

void OpenALAudioOutput::StopVoice(VoiceHandle voice)
{
    if (!IsValid(voice))
        return;
    const ALuint source = m_sources[static_cast<std::size_t>(voice)];
    alSourceStop(source);
    // Detaching the buffer is what lets ReleaseSample delete it later.
    alSourcei(source, AL_BUFFER, 0);
    m_busy[static_cast<std::size_t>(voice)] = false;
}
