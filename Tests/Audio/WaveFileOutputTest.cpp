// The real output, heard: OpenAL Soft's wave-file driver plays into a file instead of a sound
// card, chosen by a configuration file that ALSOFT_CONF names before the library starts. The
// test plays an event through the audio system and reads back when audible samples came out.
//
// OpenAL Soft reads its configuration once per process. CTest runs every test in a process of its
// own, so there the driver is always the wave writer; run together with other device tests in one
// process, the library may have started already, and the test is skipped.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioTestSupport.h"
#include "Audio/AudioEventDescription.h"
#include "Audio/AudioEventInstance.h"
#include "Audio/AudioSystem.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Audible: above this absolute sample value (the tone peaks at 0.5 x the event's volume 0.5).
constexpr float kAudible = 0.02f;
// How long the output runs silent before the event starts, in seconds.
constexpr double kLeadSeconds = 0.4;
// The event's length (the tiny bank's tone_short) and the time it is given to finish.
constexpr double kToneSeconds = TinyAudioRoot::kShortSeconds;
constexpr double kRunSeconds = 0.9;
// The writer's clock and ours may drift by a device period or two (and a slow sanitizer build).
constexpr double kTolerance = 0.2;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The written samples of the wave file, channels mixed to one.
std::vector<float> ReadWave(const std::string& path, int& rate)
{
    SF_INFO info{};
    SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
    if (sound == nullptr)
        return {};
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    sf_readf_float(sound, interleaved.data(), info.frames);
    sf_close(sound);
    rate = info.samplerate;
    std::vector<float> mono(static_cast<std::size_t>(info.frames));
    for (std::size_t i = 0; i < mono.size(); ++i)
    {
        float sum = 0.0f;
        for (int c = 0; c < info.channels; ++c)
            sum += interleaved[i * static_cast<std::size_t>(info.channels) + static_cast<std::size_t>(c)];
        mono[i] = sum / static_cast<float>(info.channels);
    }
    return mono;
}
}  // namespace

TEST(WaveFileOutput, AnEventPlayedThroughTheRealOutputIsHeardWhenItStarted)
{
    const bool alone = ::testing::UnitTest::GetInstance()->test_to_run_count() == 1;
    TempFolder folder;
    WaveOutput wave(folder);
    TinyAudioRoot root;

    double startedAt = 0.0;
    {
        AudioSystem system;
        system.Initialize(8);
        const Clock::time_point opened = Clock::now();
        if (system.IsOutputSilent() || !std::filesystem::exists(wave.file))
        {
            if (alone)
                FAIL() << "OpenAL Soft did not open its wave-file driver";
            GTEST_SKIP() << "OpenAL Soft chose its drivers earlier in this process; run this test on its own";
        }
        system.LoadBankFile(root.BankPath());
        AudioEventInstance* blip = system.GetEvent("event:/SFX/test_blip").CreateInstance();
        system.Update();
        while (SecondsSince(opened) < kLeadSeconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        startedAt = SecondsSince(opened);
        blip->Start();
        while (SecondsSince(opened) < kLeadSeconds + kRunSeconds)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            system.Update();
        }
        EXPECT_EQ(blip->GetPlaybackState(), AudioPlaybackState::Stopped) << "the one-shot ended";
        system.Release();  // closes the device, which finishes the file
    }

    int rate = 0;
    const std::vector<float> samples = ReadWave(wave.file, rate);
    ASSERT_GT(rate, 0) << "no readable wave file at " << wave.file;
    ASSERT_GT(samples.size(), static_cast<std::size_t>(rate * kLeadSeconds)) << "the writer wrote too little";
    std::size_t first = samples.size();
    std::size_t last = 0;
    float peak = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const float level = std::fabs(samples[i]);
        peak = std::max(peak, level);
        if (level > kAudible)
        {
            first = std::min(first, i);
            last = i;
        }
    }
    ASSERT_LT(first, samples.size()) << "nothing audible came out (peak " << peak << ")";
    const double heardAt = static_cast<double>(first) / rate;
    const double heardFor = static_cast<double>(last - first) / rate;
    EXPECT_NEAR(heardAt, startedAt, kTolerance) << "silence before the start, sound from it";
    EXPECT_NEAR(heardFor, kToneSeconds, kTolerance) << "the whole half-second tone, once";
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 0.3f) << "the tone at the event's volume 0.5";
}
