// The audio system on the silent output: its life cycle, bank loading and event lookup.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "AudioTestSupport.h"
#include "Audio/AudioEventDescription.h"
#include "Audio/AudioEventInstance.h"
#include "Audio/AudioException.h"
#include "Audio/AudioSystem.h"

namespace
{
// Turns the outcome of a call into text, so one comparison checks both that it failed and why. A
// call that succeeds gives "no error"; an exception of another type is not caught here and fails
// the test.
std::string MessageOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const AudioException& error)
    {
        return error.GetMessage();
    }
    return "no error";
}

TEST(AudioSystem, CallsOutsideItsLifeAreErrorsAndReleaseRunsOnce)
{
    AudioSystem system;
    EXPECT_EQ(MessageOf([&] { system.Update(0.1); }), "AUDIO ERROR: The audio system is not initialised.");
    EXPECT_EQ(MessageOf([&] { system.LoadBankFile("x.bank"); }), "AUDIO ERROR: The audio system is not initialised.");
    // A refused Initialize must leave the system uninitialised, or the valid call that follows
    // would fail as a second one.
    EXPECT_EQ(MessageOf([&] { system.Initialize(0, AudioOutputChoice::Silent); }),
              "AUDIO ERROR: The audio system needs at least one channel, not 0.");

    system.Initialize(32, AudioOutputChoice::Silent);
    EXPECT_TRUE(system.IsInitialized());
    EXPECT_TRUE(system.IsOutputSilent());
    EXPECT_EQ(system.GetChannelCount(), 32);
    EXPECT_EQ(MessageOf([&] { system.Initialize(32, AudioOutputChoice::Silent); }),
              "AUDIO ERROR: The audio system is already initialised.");

    system.Release();
    // The repeated call must do nothing, neither throw nor release twice.
    system.Release();
    EXPECT_FALSE(system.IsInitialized());
    // And it can start again.
    system.Initialize(8, AudioOutputChoice::Silent);
    // The count comes from the new call; 32 would mean that state outlived the release.
    EXPECT_EQ(system.GetChannelCount(), 8);
}

class LoadedAudioSystem : public ::testing::Test
{
protected:
    LoadedAudioSystem() { system.Initialize(32, AudioOutputChoice::Silent); }

    TinyAudioRoot root;
    // Declared after root and so destroyed first: the system is gone before the folder holding its
    // sound files.
    AudioSystem system;
};

TEST_F(LoadedAudioSystem, ABankMakesItsEventsFindableByPathInFileOrder)
{
    const AudioBank& bank = system.LoadBankFile(root.BankPath());
    ASSERT_EQ(bank.GetEvents().size(), 4u);
    EXPECT_EQ(bank.GetEvents()[0]->GetPath(), "event:/music/test_theme");
    EXPECT_EQ(bank.GetEvents()[3]->GetPath(), "event:/ambience/test_wind");

    const AudioEventDescription& theme = system.GetEvent("event:/music/test_theme");
    EXPECT_EQ(theme.GetLayers().size(), 2u);
    EXPECT_TRUE(theme.IsLooping());
    EXPECT_DOUBLE_EQ(theme.GetLength(), TinyAudioRoot::kLayerSeconds);
    EXPECT_NE(theme.FindParameter("glitch"), nullptr);
    // Events naming the same file share one sample.
    EXPECT_EQ(system.GetEvent("event:/SFX/test_hum").GetLayers()[0],
              system.GetEvent("event:/ambience/test_wind").GetLayers()[0]);

    EXPECT_EQ(MessageOf([&] { system.GetEvent("event:/SFX/missing"); }),
              "AUDIO ERROR: The event 'event:/SFX/missing' is not in any loaded bank.");
    // Lookup needs the full path with "event:/" in front, although the bank file itself declares
    // events without it.
    EXPECT_FALSE(system.HasEvent("music/test_theme"));
}

TEST_F(LoadedAudioSystem, UpdateMovesEveryInstanceOn)
{
    system.LoadBankFile(root.BankPath());
    AudioEventInstance* blip = system.GetEvent("event:/SFX/test_blip").CreateInstance();
    AudioEventInstance* wind = system.GetEvent("event:/ambience/test_wind").CreateInstance();
    blip->Start();
    wind->Start();
    system.Update(0.4);
    EXPECT_DOUBLE_EQ(wind->GetTimelinePosition(), 0.4);
    // Brings both to 0.6 s: past the 0.5 s blip, which ends, while the looping wind plays on.
    system.Update(0.2);
    EXPECT_EQ(blip->GetPlaybackState(), AudioPlaybackState::Stopped);
    EXPECT_EQ(wind->GetPlaybackState(), AudioPlaybackState::Playing);
}

TEST_F(LoadedAudioSystem, ASoundStartedAfterALongFrameMovesOnFromItsStart)
{
    double clock = 100.0;
    // Update without an argument takes its time from this clock. The lambda reads the local
    // variable by reference, so adding to it is how the test lets time pass.
    system.SetClock([&clock] { return clock; });
    system.LoadBankFile(root.BankPath());
    AudioEventInstance* blip = system.GetEvent("event:/SFX/test_blip").CreateInstance();
    AudioEventInstance* wind = system.GetEvent("event:/ambience/test_wind").CreateInstance();
    wind->Start();
    // Sets the time the next frame is measured from, 100.0; the following Update then spans 5.016
    // s.
    system.Update();
    // A long frame (a state load): the 0.5 s blip starts at its very end.
    clock += 5.0;
    blip->Start();
    clock += 0.016;
    // At 105.016 the blip is 0.016 s old. Moved on by the whole 5.016 s frame, it would be over
    // before it was heard.
    system.Update();
    EXPECT_EQ(blip->GetPlaybackState(), AudioPlaybackState::Playing) << "cut by the frame before it started";
    EXPECT_NEAR(blip->GetTimelinePosition(), 0.016, 1e-9);
    EXPECT_NEAR(wind->GetTimelinePosition(), std::fmod(5.016, TinyAudioRoot::kLoopSeconds), 1e-9)
        << "an instance already playing moves on by the whole frame";
    // From then on it moves with the clock, and ends at its length.
    clock += 0.3;
    system.Update();
    EXPECT_NEAR(blip->GetTimelinePosition(), 0.316, 1e-9);
    // 0.316 + 0.2 = 0.516 s, just past the length of 0.5 s.
    clock += 0.2;
    system.Update();
    EXPECT_EQ(blip->GetPlaybackState(), AudioPlaybackState::Stopped);
    // A restart counts from the restart, not from the first start.
    clock += 3.0;
    blip->Start();
    // The clock has not moved since the restart, so the position must be 0. Counting the 3 s
    // before it would end the blip at once.
    system.Update();
    EXPECT_EQ(blip->GetPlaybackState(), AudioPlaybackState::Playing);
    EXPECT_NEAR(blip->GetTimelinePosition(), 0.0, 1e-9);
}

TEST_F(LoadedAudioSystem, ACutShortSoundFileIsRefusedWithoutADeviceToo)
{
    // A compressed file cut in half still declares its full length in its header; only decoding
    // finds the end early (a device decodes to upload, the silent output must do the same).
    const std::string sound = root.SoundPath("cut.flac");
    {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 1;
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(sound.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        // One second of mono sound at 44100 samples a second.
        std::vector<float> samples(44100);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * std::sin(0.06f * static_cast<float>(i));
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
        // Closing finishes the file on disk; its size must not be measured and halved before that.
        sf_close(file);
    }
    std::filesystem::resize_file(sound, std::filesystem::file_size(sound) / 2);
    const std::string bank = root.Path() + "Global/Banks/Cut.bank";
    // The stream is a temporary, closed at the end of this statement, so the bank is completely
    // written before it is loaded.
    std::ofstream(bank) << "event SFX/cut\n sample ../Sounds/cut.flac\nend\n";
    const std::string message = MessageOf([&] { system.LoadBankFile(bank); });
    // Only the start of the reason is compared, since how many frames survive the cut depends on
    // how the encoder packed them.
    EXPECT_NE(message.find("/cut.flac' ended after"), std::string::npos) << message;
    EXPECT_TRUE(system.GetBanks().empty());
    EXPECT_FALSE(system.HasEvent("event:/SFX/cut"));
}

TEST_F(LoadedAudioSystem, AFailedBankNamesItsLineAndAddsNothing)
{
    system.LoadBankFile(root.BankPath());
    const std::string clash = root.Path() + "Global/Banks/Clash.bank";
    const std::string missing = root.Path() + "Global/Banks/Missing.bank";
    std::ofstream(clash) << "event SFX/fresh\n sample ../Sounds/tone_short.wav\nend\n"
                            "event SFX/test_blip\n sample ../Sounds/tone_short.wav\nend\n";
    std::ofstream(missing) << "event SFX/other\n sample ../Sounds/tone_short.wav\n"
                              " sample ../Sounds/nowhere.wav\nend\n";

    EXPECT_EQ(MessageOf([&] { system.LoadBankFile(clash); }),
              "AUDIO ERROR: Bad bank file '" + clash +
                  "' line 4: the event 'SFX/test_blip' is already declared by the bank '" + root.BankPath() + "'.");
    // The sound path is the bank's folder with the relative path appended, and the ".." stays in
    // the message unresolved.
    const std::string sound = root.Path() + "Global/Banks/../Sounds/nowhere.wav";
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The rest of the message, after the file name, is left open.
    EXPECT_EQ(MessageOf([&] { system.LoadBankFile(missing); }).rfind(
                  "AUDIO ERROR: Bad bank file '" + missing + "' line 3: Could not open the sound file '" + sound + "'", 0),
              0u);
    EXPECT_FALSE(system.HasEvent("event:/SFX/fresh"));
    EXPECT_FALSE(system.HasEvent("event:/SFX/other"));
    // The bank loaded first is still there, untouched by the two failures.
    EXPECT_EQ(system.GetBanks().size(), 1u);
}
}  // namespace
