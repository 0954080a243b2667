// The event state machine of our audio layer, driven by hand against an output that records
// what the instance asks of it.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "Audio/AudioEventDescription.h"
#include "Audio/AudioEventInstance.h"
#include "Audio/AudioException.h"
#include "Audio/AudioOutput.h"
#include "Audio/AudioSample.h"

namespace
{
// Writes each call as a line: "start 1 loop", "pause 1", "resume 1", "stop 1"; gains are kept per
// voice rather than logged, as they change every update.
class RecordingOutput final : public AudioOutput
{
public:
    // Claims to be silent because nothing here reaches a device; the tests judge the instance by
    // the log and the gains alone.
    bool IsSilent() const override { return true; }
    void PrepareSample(AudioSample&) override {}
    void ReleaseSample(AudioSample&) override {}
    VoiceHandle StartVoice(const AudioSample&, bool loop, float gain) override
    {
        // Handles count up from 1 and are not reused after a stop, so a restarted event shows up
        // in the log under a new number.
        const VoiceHandle voice = ++m_lastVoice;
        log.push_back("start " + std::to_string(voice) + (loop ? " loop" : " once"));
        // The list is indexed by the handle itself, so it needs one entry more than the highest
        // handle: voice 1 makes it two long and is read as gains[1], while entry 0 belongs to no
        // voice.
        gains.resize(static_cast<std::size_t>(voice) + 1);
        gains[static_cast<std::size_t>(voice)] = gain;
        return voice;
    }
    // There is no range check: the voice must be one that StartVoice returned. A stopped voice
    // keeps its entry, so its last gain can still be read.
    void SetVoiceGain(VoiceHandle voice, float gain) override { gains[static_cast<std::size_t>(voice)] = gain; }
    void SetVoicePaused(VoiceHandle voice, bool paused) override
    {
        log.push_back((paused ? "pause " : "resume ") + std::to_string(voice));
    }
    void StopVoice(VoiceHandle voice) override { log.push_back("stop " + std::to_string(voice)); }

    std::vector<std::string> log;
    std::vector<float> gains;

private:
    VoiceHandle m_lastVoice = 0;
};

// With a fade of exactly one second, the seconds advanced are also the share of the gain lost:
// 0.25 s leaves 0.75 of it.
constexpr float kFadeSeconds = 1.0f;
// Differs from 1, so a gain computed without the event's base volume would fail the checks below.
constexpr float kBaseVolume = 0.8f;

// Builds events directly from samples, without a bank or an audio system, so time passes for an
// instance only when a test calls Advance.
class AudioEventInstanceTest : public ::testing::Test
{
protected:
    AudioEventInstanceTest()
    {
        m_short = AudioSample::Open(m_root.SoundPath("tone_short.wav"));
        m_loop = AudioSample::Open(m_root.SoundPath("tone_loop.wav"));
        m_layerA = AudioSample::Open(m_root.SoundPath("layer_clean.wav"));
        m_layerB = AudioSample::Open(m_root.SoundPath("layer_glitch.wav"));
    }

    // A one-shot of 0.5 s, optionally with a fade.
    AudioEventInstance& OneShot(float fadeOut = 0.0f)
    {
        return Make("event:/SFX/shot", {m_short.get()}, false, fadeOut, {});
    }
    // A 1 s loop with the fade and a "distance" parameter.
    AudioEventInstance& Loop()
    {
        return Make("event:/SFX/loop", {m_loop.get()}, true, kFadeSeconds,
                    {{"distance", 0.0f, 30.0f, 0.0f, AudioParameterEffect::Distance}});
    }
    // Two 2 s layers switched by "glitch".
    AudioEventInstance& Layered()
    {
        return Make("event:/music/layered", {m_layerA.get(), m_layerB.get()}, true, kFadeSeconds,
                    {{"glitch", 0.0f, 1.0f, 0.0f, AudioParameterEffect::Glitch}});
    }

    // Keeps each description in m_events for the whole test. The vector holds pointers, so its
    // growth does not move earlier descriptions, and a test may make several events and go on
    // using the references it already has.
    AudioEventInstance& Make(const std::string& path, std::vector<AudioSample*> layers, bool loop, float fadeOut,
                             std::vector<AudioParameterDefinition> parameters)
    {
        m_events.push_back(std::make_unique<AudioEventDescription>(path, std::move(layers), loop, kBaseVolume,
                                                                   fadeOut, std::move(parameters), output));
        return *m_events.back()->CreateInstance();
    }

    // Members are destroyed in reverse order, and the descriptions are given this output and raw
    // sample pointers. It must therefore stay above m_events, as must the samples.
    RecordingOutput output;

private:
    TinyAudioRoot m_root;
    std::unique_ptr<AudioSample> m_short;
    std::unique_ptr<AudioSample> m_loop;
    std::unique_ptr<AudioSample> m_layerA;
    std::unique_ptr<AudioSample> m_layerB;
    std::vector<std::unique_ptr<AudioEventDescription>> m_events;
};

TEST_F(AudioEventInstanceTest, OneShotPlaysToItsEndThenStopsItsVoice)
{
    AudioEventInstance& shot = OneShot();
    EXPECT_EQ(shot.GetPlaybackState(), AudioPlaybackState::Stopped);
    shot.Start();
    EXPECT_EQ(shot.GetPlaybackState(), AudioPlaybackState::Playing);
    shot.Advance(0.3);
    EXPECT_EQ(shot.GetPlaybackState(), AudioPlaybackState::Playing);
    EXPECT_DOUBLE_EQ(shot.GetTimelinePosition(), 0.3);
    // 0.3 + 0.3 = 0.6 s passes the 0.5 s length, so this step has to end the event without any
    // call to Stop.
    shot.Advance(0.3);
    EXPECT_EQ(shot.GetPlaybackState(), AudioPlaybackState::Stopped);
    EXPECT_EQ(shot.GetLayerGain(0), 0.0f);
    // The instance stops its voice itself at the end; it does not leave a finished voice for the
    // output to clean up.
    EXPECT_THAT(output.log, ::testing::ElementsAre("start 1 once", "stop 1"));
}

TEST_F(AudioEventInstanceTest, LoopWrapsAroundAndKeepsPlaying)
{
    AudioEventInstance& loop = Loop();
    loop.Start();
    // One step spanning more than two rounds of the 1 s loop: the position must drop both whole
    // rounds and keep 0.25, not subtract the length just once.
    loop.Advance(2.25);
    EXPECT_EQ(loop.GetPlaybackState(), AudioPlaybackState::Playing);
    EXPECT_NEAR(loop.GetTimelinePosition(), 0.25, 1e-9);
    // The voice was started as looping, so wrapping the position sends nothing to the output. A
    // stop or a second start here would be heard as a break.
    EXPECT_THAT(output.log, ::testing::ElementsAre("start 1 loop"));
}

TEST_F(AudioEventInstanceTest, StartWhilePlayingStartsOverWithAFreshVoice)
{
    AudioEventInstance& loop = Loop();
    loop.Start();
    loop.Advance(0.4);
    loop.Start();
    EXPECT_EQ(loop.GetTimelinePosition(), 0.0);
    // The old voice is stopped before the new one starts, so a restart never holds two channels
    // for one layer.
    EXPECT_THAT(output.log, ::testing::ElementsAre("start 1 loop", "stop 1", "start 2 loop"));
}

TEST_F(AudioEventInstanceTest, FadingStopLowersTheGainOverTheFadeTimeThenStops)
{
    AudioEventInstance& loop = Loop();
    loop.Start();
    // The log numbers voices from 1 and this event has one layer, so gains[1] is its gain.
    EXPECT_FLOAT_EQ(output.gains[1], kBaseVolume);
    loop.Stop(AudioStopMode::AllowFadeOut);
    EXPECT_EQ(loop.GetPlaybackState(), AudioPlaybackState::Stopping);
    loop.Advance(0.25);
    // A quarter of the one-second fade has passed: 0.8 * 0.75 = 0.6.
    EXPECT_FLOAT_EQ(output.gains[1], kBaseVolume * 0.75f);
    // A second fading stop does not start the fade again.
    loop.Stop(AudioStopMode::AllowFadeOut);
    loop.Advance(0.5);
    // 0.75 s of fade have passed in total, leaving 0.8 * 0.25 = 0.2. Had the second stop restarted
    // the fade, half the gain would remain, 0.4.
    EXPECT_FLOAT_EQ(output.gains[1], kBaseVolume * 0.25f);
    // Brings the total to 1.05 s, past the end of the fade, which is when the voice is really
    // stopped.
    loop.Advance(0.3);
    EXPECT_EQ(loop.GetPlaybackState(), AudioPlaybackState::Stopped);
    EXPECT_EQ(output.log.back(), "stop 1");
}

TEST_F(AudioEventInstanceTest, StopModes)
{
    struct Case
    {
        const char* what;
        float fadeOut;
        AudioStopMode mode;
        AudioPlaybackState after;
    };
    // Only a fading stop with a fade time passes through Stopping; with a fade time of zero there
    // is nothing to wait for, and the instance is Stopped before any Advance.
    const Case cases[] = {
        {"a fading stop of an event with a fade", kFadeSeconds, AudioStopMode::AllowFadeOut, AudioPlaybackState::Stopping},
        {"an immediate stop of an event with a fade", kFadeSeconds, AudioStopMode::Immediate, AudioPlaybackState::Stopped},
        {"a fading stop of an event without fade", 0.0f, AudioStopMode::AllowFadeOut, AudioPlaybackState::Stopped},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AudioEventInstance& shot = OneShot(c.fadeOut);
        shot.Start();
        shot.Stop(c.mode);
        EXPECT_EQ(shot.GetPlaybackState(), c.after);
    }
}

TEST_F(AudioEventInstanceTest, PauseFreezesThePositionAndResumeGoesOnFromIt)
{
    AudioEventInstance& shot = OneShot();
    shot.Start();
    shot.Advance(0.2);
    shot.SetPaused(true);
    // Twice the length of the one-shot, so a pause that let time through would end the event here.
    shot.Advance(1.0);
    EXPECT_TRUE(shot.GetPaused());
    // Pause is kept apart from the playback state: a paused instance still reports Playing.
    EXPECT_EQ(shot.GetPlaybackState(), AudioPlaybackState::Playing);
    EXPECT_DOUBLE_EQ(shot.GetTimelinePosition(), 0.2);
    shot.SetPaused(false);
    shot.Advance(0.1);
    EXPECT_NEAR(shot.GetTimelinePosition(), 0.3, 1e-9);
    // The same voice is paused and resumed; a new start would play the sound from its beginning
    // instead of from 0.2 s.
    EXPECT_THAT(output.log, ::testing::ElementsAre("start 1 once", "pause 1", "resume 1"));
}

TEST_F(AudioEventInstanceTest, AStopEndsThePauseSoTheNextStartIsHeard)
{
    AudioEventInstance& shot = OneShot();
    shot.Start();
    shot.SetPaused(true);
    // The stop lifts the pause first, which is why "resume 1" comes before "stop 1" in the log
    // below.
    shot.Stop(AudioStopMode::Immediate);
    EXPECT_FALSE(shot.GetPaused());
    // Pausing a stopped instance keeps nothing to resume.
    shot.SetPaused(true);
    EXPECT_FALSE(shot.GetPaused());
    shot.Start();
    // The second SetPaused left no line, and voice 2 starts without a pause after it. A leftover
    // pause flag would leave the new sound mute.
    EXPECT_THAT(output.log, ::testing::ElementsAre("start 1 once", "pause 1", "resume 1", "stop 1", "start 2 once"));
}

TEST_F(AudioEventInstanceTest, VolumeScalesTheBaseVolumeAndNeverGoesBelowZero)
{
    AudioEventInstance& loop = Loop();
    loop.Start();
    loop.SetVolume(0.5f);
    // 0.8 * 0.5 = 0.4 reaches the voice at once, with no Advance between.
    EXPECT_FLOAT_EQ(output.gains[1], kBaseVolume * 0.5f);
    loop.SetVolume(-2.0f);
    EXPECT_EQ(loop.GetVolume(), 0.0f);
    EXPECT_EQ(output.gains[1], 0.0f);
}

TEST_F(AudioEventInstanceTest, ParametersStartAtTheirDefaultAndClampToTheirRange)
{
    AudioEventInstance& loop = Loop();
    EXPECT_EQ(loop.GetParameterValue("distance"), 0.0f);
    // Pairs of the value set and the value read back, for a range of 0 to 30: one inside, one
    // below and one above.
    const std::pair<float, float> cases[] = {{12.5f, 12.5f}, {-4.0f, 0.0f}, {99.0f, 30.0f}};
    for (const auto& [set, read] : cases)
    {
        loop.SetParameterValue("distance", set);
        EXPECT_EQ(loop.GetParameterValue("distance"), read) << "set " << set;
    }
    try
    {
        loop.SetParameterValue("pitch", 1.0f);
        // Reached only if the call did not throw. The catch is written out because the text of the
        // error is checked too.
        FAIL() << "an unknown parameter was accepted";
    }
    catch (const AudioException& error)
    {
        EXPECT_STREQ(error.what(), "AUDIO ERROR: The event 'event:/SFX/loop' has no parameter named 'pitch'.");
    }
}

TEST_F(AudioEventInstanceTest, DistanceFadesTheGainTowardsTheFarEndOfItsRange)
{
    AudioEventInstance& loop = Loop();
    loop.Start();
    // The factor is not linear: halfway, at 15 of 30, it is 0.25, the square of the remaining
    // half, giving a gain of 0.8 * 0.25 = 0.2.
    const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {15.0f, 0.25f}, {30.0f, 0.0f}};
    for (const auto& [distance, factor] : cases)
    {
        loop.SetParameterValue("distance", distance);
        EXPECT_FLOAT_EQ(loop.GetLayerGain(0), kBaseVolume * factor) << "distance " << distance;
    }
}

TEST_F(AudioEventInstanceTest, GlitchSwitchesBetweenTheTwoLayersWhileBothKeepRunning)
{
    AudioEventInstance& music = Layered();
    // Starts a voice for both layers, the second with gain 0.
    music.Start();
    EXPECT_FLOAT_EQ(music.GetLayerGain(0), kBaseVolume);
    EXPECT_EQ(music.GetLayerGain(1), 0.0f);

    music.Advance(1.0);
    music.SetParameterValue("glitch", 1.0f);
    // The switch crossfades: halfway after 25 ms, done after 50 ms.
    music.Advance(0.025);
    EXPECT_NEAR(music.GetLayerGain(0), kBaseVolume * 0.5f, 1e-4);
    // 25 ms + 50 ms = 75 ms, beyond the 50 ms crossfade, so the gains must rest exactly at their
    // ends and not overshoot.
    music.Advance(0.05);
    EXPECT_EQ(music.GetLayerGain(0), 0.0f);
    EXPECT_FLOAT_EQ(music.GetLayerGain(1), kBaseVolume);
    EXPECT_NEAR(music.GetTimelinePosition(), 1.075, 1e-9);
    // No stop for the muted layer: both voices run on from the same start, so a switch back finds
    // them still in step.
    EXPECT_THAT(output.log, ::testing::ElementsAre("start 1 loop", "start 2 loop"));
}
}  // namespace
