// The OpenAL output itself. The first test runs on OpenAL Soft's wave-file driver, which plays
// into a file and exists everywhere, CI included (WaveFileOutputTest checks what it writes). The
// second runs the same calls on OpenAL Soft's own silent driver. OpenAL Soft picks its drivers
// once per process (CTest gives each test its own); run with other device tests in one process,
// a test whose driver was not the one chosen is skipped.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "Audio/AudioSample.h"
#include "Audio/OpenALAudioOutput.h"

namespace
{
// Uploads a tone, plays it on every channel and one more, and drives the voices as events do.
void ExerciseOutput(OpenALAudioOutput& output)
{
    TinyAudioRoot root;
    const std::unique_ptr<AudioSample> sample = AudioSample::Open(root.SoundPath("tone_short.wav"));
    output.PrepareSample(*sample);
    EXPECT_NE(sample->GetOutputHandle(), 0u);
    EXPECT_TRUE(sample->GetData().empty()) << "the device keeps its own copy";

    std::vector<AudioOutput::VoiceHandle> voices;
    for (int i = 0; i < output.GetChannelCount(); ++i)
        voices.push_back(output.StartVoice(*sample, i % 2 == 0, 0.5f));
    for (const AudioOutput::VoiceHandle voice : voices)
        EXPECT_NE(voice, AudioOutput::kNoVoice);
    // Every channel is busy: the next voice stays silent.
    EXPECT_EQ(output.StartVoice(*sample, false, 0.5f), AudioOutput::kNoVoice);

    output.SetVoiceGain(voices[0], 0.25f);
    output.SetVoicePaused(voices[0], true);
    output.SetVoicePaused(voices[0], false);
    output.StopVoice(voices[0]);
    // A stopped voice frees its channel; handles outside the pool are ignored.
    EXPECT_NE(output.StartVoice(*sample, false, 1.0f), AudioOutput::kNoVoice);
    output.SetVoiceGain(AudioOutput::kNoVoice, 1.0f);
    output.StopVoice(1000);

    for (const AudioOutput::VoiceHandle voice : voices)
        output.StopVoice(voice);
    output.ReleaseSample(*sample);
    EXPECT_EQ(sample->GetOutputHandle(), 0u);
}

constexpr int kChannels = 32;

TEST(AudioDevice, PlaysThroughTheRealOutputOnTheWaveFileDriver)
{
    TempFolder folder;
    WaveOutput wave(folder);
    std::unique_ptr<OpenALAudioOutput> output = OpenALAudioOutput::Open(kChannels);
    if (output == nullptr || !std::filesystem::exists(wave.file))
    {
        if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1)
            FAIL() << "OpenAL Soft did not open its wave-file driver";
        GTEST_SKIP() << "OpenAL Soft chose its drivers earlier in this process; run this test on its own";
    }
    EXPECT_FALSE(output->IsSilent());
    EXPECT_GT(output->GetChannelCount(), 0);
    ExerciseOutput(*output);
}

TEST(AudioDevice, RunsOnOpenALsOwnSilentDriver)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::unique_ptr<OpenALAudioOutput> output = OpenALAudioOutput::Open(kChannels);
    if (output == nullptr)
        GTEST_SKIP() << "OpenAL Soft chose its drivers earlier in this process; run this test on its own";
    EXPECT_EQ(output->GetChannelCount(), kChannels);
    ExerciseOutput(*output);
}
}  // namespace
