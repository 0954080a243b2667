// One event of a loaded bank: its sample layers, loop flag, base volume, fade-out time and
// declared parameters. It creates the instances that play it and owns them until the audio
// system is released.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AudioEventInstance;
class AudioOutput;
class AudioSample;

// What a parameter does to the sound of its event.
enum class AudioParameterEffect : int
{
    None = 0,      // a value only
    Distance = 1,  // a gain curve: full at the minimum, silent at the maximum
    Glitch = 2,    // chooses the first layer below the range's middle, the second from it on
};

struct AudioParameterDefinition
{
    std::string name;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float defaultValue = 0.0f;
    AudioParameterEffect effect = AudioParameterEffect::None;
};

class AudioEventDescription
{
public:
    // path is "event:/" + the event's name; the layers belong to the audio system.
    AudioEventDescription(std::string path, std::vector<AudioSample*> layers, bool loop, float volume,
                          float fadeOutSeconds, std::vector<AudioParameterDefinition> parameters,
                          AudioOutput& output);
    AudioEventDescription(const AudioEventDescription&) = delete;
    AudioEventDescription& operator=(const AudioEventDescription&) = delete;
    ~AudioEventDescription();

    // A new stopped instance, owned by this description.
    AudioEventInstance* CreateInstance();

    const std::string& GetPath() const { return m_path; }
    const std::vector<AudioSample*>& GetLayers() const { return m_layers; }
    bool IsLooping() const { return m_loop; }
    float GetVolume() const { return m_volume; }
    float GetFadeOutSeconds() const { return m_fadeOutSeconds; }
    // The longest layer, in seconds.
    double GetLength() const { return m_length; }
    const std::vector<AudioParameterDefinition>& GetParameters() const { return m_parameters; }
    // Null when the event declares no parameter of that name.
    const AudioParameterDefinition* FindParameter(const std::string& name) const;
    // The parameter's position in GetParameters(); kNoParameter when there is none of that name.
    static constexpr std::size_t kNoParameter = static_cast<std::size_t>(-1);
    std::size_t FindParameterIndex(const std::string& name) const;

    // Moves every instance on by the elapsed real time; now is the audio clock's time (NaN when
    // unknown).
    void Advance(double seconds, double now);
    // The clock instances stamp their starts with: the audio system's, NaN until it is given.
    void SetClock(const std::function<double()>* clock) { m_clock = clock; }
    double Now() const;
    // Silences every instance (before the output goes away).
    void ReleaseVoices() noexcept;

private:
    std::string m_path;
    std::vector<AudioSample*> m_layers;
    bool m_loop;
    float m_volume;
    float m_fadeOutSeconds;
    double m_length = 0.0;
    std::vector<AudioParameterDefinition> m_parameters;
    AudioOutput& m_output;
    std::vector<std::unique_ptr<AudioEventInstance>> m_instances;
    const std::function<double()>* m_clock = nullptr;
};
