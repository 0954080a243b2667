/*
 * Builds throwaway audio folders on disk, synthesises the tones in them, steers OpenAL Soft to a
 * file, and collects sound events. TempFolder is the base: TinyAudioRoot fills one with a bank and
 * four tones, and WaveOutput puts its configuration and output path in one. The folder must
 * therefore outlive whatever reads from it. SoundEventRecorder stands apart and fills up when the
 * SoundEvent queue is dispatched.
 */
#include "AudioTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sndfile.h>

#include "Engine/Core/EventSystem.h"

namespace
{
constexpr int kToneRate = 22050;  // hertz; the tests only need lengths, so small files do
}  // namespace

TempFolder::TempFolder()
{
    // mkdtemp needs the six trailing X characters and overwrites them in place, so the pattern is
    // a mutable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbrisk-audio-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern + "/";
}

TempFolder::~TempFolder()
{
    // Passing an error code selects the overload that reports failure without throwing, which a
    // destructor needs.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

std::string TempFolder::WriteText(const std::string& relativePath, const std::string& text) const
{
    const std::filesystem::path path = m_path + relativePath;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path.string();
}

TinyAudioRoot::TinyAudioRoot()
{
    std::ifstream fixture(std::string(ORBRISK_TEST_DATA_DIR) + "/Audio/Fixtures/Tiny.bank");
    std::stringstream text;
    text << fixture.rdbuf();
    m_folder.WriteText("Global/Banks/Tiny.bank", text.str());
    WriteTone(SoundPath("tone_short.wav"), kShortSeconds);
    WriteTone(SoundPath("tone_loop.wav"), kLoopSeconds);
    WriteTone(SoundPath("layer_clean.wav"), kLayerSeconds, 330.0f);
    WriteTone(SoundPath("layer_glitch.wav"), kLayerSeconds, 660.0f);
}

void WriteTone(const std::string& path, double seconds, float frequency)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SF_INFO info{};
    info.samplerate = kToneRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // The usual cause would be an unwritable path; without the throw, the write below would get a
    // null handle.
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path);
    // One value per frame, as the file is mono: 0.5 s gives 0.5 * 22050 = 11025.
    std::vector<float> samples(static_cast<std::size_t>(seconds * kToneRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(6.2831853f * frequency * static_cast<float>(i) / kToneRate);
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

WaveOutput::WaveOutput(const TempFolder& folder) : file(folder.Path() + "output.wav")
{
    const std::string config = folder.WriteText("alsoft.conf", "[general]\n"
                                                               "drivers = wave\n"
                                                               "channels = mono\n"
                                                               "sample-type = int16\n"
                                                               "frequency = 44100\n"
                                                               "[wave]\n"
                                                               "file = " +
                                                                   file + "\n");
    // This variable would take priority over the drivers line of the configuration file.
    unsetenv("ALSOFT_DRIVERS");
    setenv("ALSOFT_CONF", config.c_str(), 1);
}

WaveOutput::~WaveOutput() { unsetenv("ALSOFT_CONF"); }

// The callback captures this, so the recorder must stay at one address and unsubscribe before it
// dies.
SoundEventRecorder::SoundEventRecorder()
    : m_listenerId(EventSystem<SoundEvent>::Subscribe([this](SoundEvent event) { m_events.push_back(event); }))
{
}

SoundEventRecorder::~SoundEventRecorder() { EventSystem<SoundEvent>::Unsubscribe(m_listenerId); }

void SoundEventRecorder::Dispatch() { EventSystem<SoundEvent>::Instance().Dispatch(); }
