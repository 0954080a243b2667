// The sound manager on the silent output with the tiny test bank: how each SoundAction is
// carried out, the music and effect switches, volumes, parameters and the manager's life cycle.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "Audio/AudioEventInstance.h"
#include "Audio/AudioException.h"
#include "Audio/AudioSystem.h"
#include "Audio/SoundEvent.h"
#include "Audio/SoundCore.h"
#include "Audio/SoundManager.h"
#include "Engine/Core/EventSystem.h"

namespace
{
const char* const kTheme = "music/test_theme";  // music, fade 1 s, "glitch"
const char* const kBlip = "SFX/test_blip";      // effect, one-shot of 0.5 s, "distance"
const char* const kHum = "SFX/test_hum";        // effect, loop, no fade, "distance"
const char* const kWind = "ambience/test_wind";  // neither
// Audio time that passes after each request of a case, in seconds.
constexpr double kStep = 0.25;
// A result the manager has not written.
constexpr float kUntouched = -5.0f;

// Fixture that gives each test a running manager on the silent output, loaded from its own
// temporary tree. The manager is static, so what a test changes in it would reach the next one
// unless the destructor undoes it.
class SoundManagerTest : public ::testing::Test
{
protected:
    // Members are initialized before the constructor body runs, so root already has its folder
    // when its path is handed over, although it is declared further down.
    SoundManagerTest() { SoundManager::Initialize(AudioOutputChoice::Silent, root.Path()); }
    ~SoundManagerTest() override
    {
        // This body runs before root is destroyed, so the manager lets go of its banks while their
        // folder still exists. Tests that have already called Shutdown reach this as a second
        // call, which must do nothing.
        SoundManager::Shutdown();
        // The settings outlive the manager: put them back for the next test.
        SoundManager::EnableMusic();
        SoundManager::EnableSFX();
        SoundManager::SetMusicVolume(1.0f);
        SoundManager::SetSFXVolume(1.0f);
    }

    // Sends each request and delivers it, letting kStep of audio time pass after each.
    void Run(const std::vector<SoundEvent>& requests)
    {
        // Requests are delivered one at a time, not as a batch, so that audio time passes between
        // them. The last request also gets its step: after n requests, an event started by the
        // first stands at n * 0.25 s, if it is still running and was neither paused nor restarted.
        for (const SoundEvent& request : requests)
        {
            EventSystem<SoundEvent>::Send(request);
            SoundEventRecorder::Dispatch();
            // The time is handed in instead of measured, so positions come out as exact multiples
            // of 0.25 and can be compared without a tolerance. GetAudioSystem is null after
            // Shutdown, so Run needs an initialized manager.
            SoundManager::GetAudioSystem()->Update(kStep);
        }
    }

    // Null when the path has no instance. Callers look the instance up again for each check
    // instead of keeping the pointer.
    static const AudioEventInstance* Instance(const char* name) { return SoundManager::FindInstance(name); }

    TinyAudioRoot root;
    // Target for the answers of requests. It is a member so that it outlives the delivery, which
    // happens after the request was built.
    float result = kUntouched;
};

SoundEvent Play(const char* name) { return SoundEvent(SoundAction::Play, name); }
SoundEvent Stop(const char* name, bool immediately) { return SoundEvent(SoundAction::Stop, name, immediately); }
SoundEvent Pause(const char* name) { return SoundEvent(SoundAction::Pause, name); }
// A request that does nothing: lets kStep of audio time pass.
SoundEvent Wait() { return SoundEvent(SoundAction::NoAction, kWind); }
// The answer is written through the pointer during Dispatch, not when the request is built, so the
// float must still exist then. A null pointer is allowed and means that no answer is wanted.
SoundEvent Ask(SoundAction action, const char* name, float* into, const char* parameter = "")
{
    // The false and kNoValue only fill the stop flag and value slots that come before the
    // parameter name.
    return SoundEvent(action, name, false, into, SoundEvent::kNoValue, parameter);
}
SoundEvent SetVolume(const char* name, float volume)
{
    return SoundEvent(SoundAction::SetVolume, name, false, nullptr, volume);
}
SoundEvent SetParameter(const char* name, const char* parameter, float value)
{
    return SoundEvent(SoundAction::SetParameter, name, false, nullptr, value, parameter);
}
// The second path has a slot of its own after the parameter name, which stays empty here.
SoundEvent Swap(const char* first, const char* second)
{
    return SoundEvent(SoundAction::SwapVolumes, first, false, nullptr, SoundEvent::kNoValue, "", second);
}

// Table test: each row prepares the switches or volumes, sends its requests through Run and then
// checks the instances or the shared result. Every row starts from a newly initialized manager, so
// rows can be added or reordered freely.
TEST_F(SoundManagerTest, EachActionIsRoutedToItsInstance)
{
    struct Case
    {
        const char* what;
        // Runs after the settings have been reset and before the first request; an empty function
        // means the row needs no preparation.
        std::function<void()> before;
        std::vector<SoundEvent> requests;
        std::function<void()> check;
    };
    // Dereferences without a null check, so a row may use it only for a path that has been played.
    auto state = [](const char* name) { return Instance(name)->GetPlaybackState(); };
    const Case cases[] = {
        {"Play creates the path's instance and starts it", {}, {Play(kBlip)},
         [&] {
             // A fatal assertion leaves only this lambda, not the whole test. That is enough to
             // keep the next lines from dereferencing null, and the loop goes on with the next
             // row.
             ASSERT_NE(Instance(kBlip), nullptr);
             EXPECT_EQ(state(kBlip), AudioPlaybackState::Playing);
             // One request means one step: 0.25 s, half of the blip's 0.5 s, which is why it is
             // still playing above.
             EXPECT_DOUBLE_EQ(Instance(kBlip)->GetTimelinePosition(), kStep);
         }},
        {"Play of music while music is off plays nothing", [] { SoundManager::DisableMusic(); }, {Play(kTheme)},
         [&] { EXPECT_EQ(Instance(kTheme), nullptr); }},
        {"Play of an effect while effects are off plays nothing", [] { SoundManager::DisableSFX(); }, {Play(kBlip)},
         [&] { EXPECT_EQ(Instance(kBlip), nullptr); }},
        {"Play of a playing event starts it over", {}, {Play(kHum), Play(kHum)},
         [&] { EXPECT_DOUBLE_EQ(Instance(kHum)->GetTimelinePosition(), kStep); }},
        {"Play of a paused event resumes it without starting over", {}, {Play(kTheme), Pause(kTheme), Play(kTheme)},
         [&] {
             EXPECT_FALSE(Instance(kTheme)->GetPaused());
             // The play adds 0.25 s, the pause nothing and the resume another 0.25 s, giving 0.5.
             // A restart would have given 0.25.
             EXPECT_DOUBLE_EQ(Instance(kTheme)->GetTimelinePosition(), 2 * kStep);
         }},
        {"Pause keeps the event's place", {}, {Play(kTheme), Pause(kTheme)},
         [&] {
             EXPECT_TRUE(Instance(kTheme)->GetPaused());
             EXPECT_DOUBLE_EQ(Instance(kTheme)->GetTimelinePosition(), kStep);
         }},
        {"Stop with the stop flag off fades out", {}, {Play(kTheme), Stop(kTheme, false)},
         [&] { EXPECT_EQ(state(kTheme), AudioPlaybackState::Stopping); }},
        {"Stop with the stop flag on cuts at once", {}, {Play(kTheme), Stop(kTheme, true)},
         [&] { EXPECT_EQ(state(kTheme), AudioPlaybackState::Stopped); }},
        {"Requests for a path never played do nothing", {},
         {Stop(kTheme, true), Pause(kTheme), SetVolume(kTheme, 0.5f), SetParameter(kTheme, "glitch", 1.0f),
          Ask(SoundAction::GetVolume, kTheme, &result), Ask(SoundAction::GetParameter, kTheme, &result, "glitch")},
         [&] {
             EXPECT_EQ(Instance(kTheme), nullptr);
             // Both reads leave the float alone when there is no instance, so it still holds -5.
             // CheckPlaying differs: it writes 0 for such a path.
             EXPECT_EQ(result, kUntouched);
         }},
        {"Music plays at the music volume", [] { SoundManager::SetMusicVolume(0.5f); },
         {Play(kTheme), Ask(SoundAction::GetVolume, kTheme, &result)}, [&] { EXPECT_EQ(result, 0.5f); }},
        {"Effects play at the effects volume", [] { SoundManager::SetSFXVolume(0.25f); }, {Play(kHum)},
         [&] { EXPECT_EQ(Instance(kHum)->GetVolume(), 0.25f); }},
        {"An event neither music nor effect plays at the volume it last had, whatever the switches",
         [] {
             SoundManager::DisableMusic();
             SoundManager::DisableSFX();
         },
         {Play(kWind), SetVolume(kWind, 0.3f), Play(kWind)},
         [&] {
             EXPECT_EQ(state(kWind), AudioPlaybackState::Playing);
             // The second play restarts the wind but keeps the 0.3 set between the two; neither
             // the music nor the effects volume is applied to it.
             EXPECT_EQ(Instance(kWind)->GetVolume(), 0.3f);
         }},
        {"SwapVolumes swaps the volumes of two playing events", [] { SoundManager::SetMusicVolume(0.5f); },
         {Play(kTheme), Play(kHum), SetVolume(kHum, 0.25f), Swap(kTheme, kHum)},
         [&] {
             // Before the swap the theme has 0.5 from the music volume and the hum 0.25 from its
             // own request.
             EXPECT_EQ(Instance(kTheme)->GetVolume(), 0.25f);
             EXPECT_EQ(Instance(kHum)->GetVolume(), 0.5f);
         }},
        {"SwapVolumes with one event not playing changes nothing", [] { SoundManager::SetMusicVolume(0.5f); },
         {Play(kTheme), Play(kHum), Stop(kHum, true), Swap(kTheme, kHum)},
         [&] {
             EXPECT_EQ(Instance(kTheme)->GetVolume(), 0.5f);
             // The hum was started at the effects volume of 1.0 and keeps it after the stop, so an
             // exchange would show up in both values.
             EXPECT_EQ(Instance(kHum)->GetVolume(), 1.0f);
         }},
        {"CheckPlaying writes 1 for a playing event", {}, {Play(kHum), Ask(SoundAction::CheckPlaying, kHum, &result)},
         [&] { EXPECT_EQ(result, 1.0f); }},
        {"CheckPlaying writes 0 for a path never played", {}, {Ask(SoundAction::CheckPlaying, kHum, &result)},
         [&] { EXPECT_EQ(result, 0.0f); }},
        {"CheckPlaying writes 0 once a one-shot has ended", {},
         {Play(kBlip), Wait(), Wait(), Ask(SoundAction::CheckPlaying, kBlip, &result)},
         [&] { EXPECT_EQ(result, 0.0f); }},
        {"SetParameter sets a playing event's parameter", {},
         {Play(kHum), SetParameter(kHum, "distance", 12.0f), Ask(SoundAction::GetParameter, kHum, &result, "distance")},
         [&] { EXPECT_EQ(result, 12.0f); }},
        {"SetParameter on a stopped event has no effect", {},
         {Play(kHum), Stop(kHum, false), SetParameter(kHum, "distance", 12.0f)},
         [&] {
             // The hum has no fade, so even a stop with the flag off has ended it before the
             // parameter request arrives.
             EXPECT_EQ(state(kHum), AudioPlaybackState::Stopped);
             // Read from the instance itself, which still has the parameter's starting value of 0
             // and not the 12 that was sent.
             EXPECT_EQ(Instance(kHum)->GetParameterValue("distance"), 0.0f);
         }},
        {"Requests without a result pointer write nothing", {},
         {Play(kHum), Ask(SoundAction::GetVolume, kHum, nullptr), Ask(SoundAction::CheckPlaying, kHum, nullptr),
          Ask(SoundAction::GetParameter, kHum, nullptr, "distance")},
         [&] { EXPECT_EQ(state(kHum), AudioPlaybackState::Playing); }},
        {"NO_ACTION and unknown actions do nothing", {},
         {SoundEvent(SoundAction::NoAction, kHum), SoundEvent(static_cast<SoundAction>(42), kHum)},
         [&] { EXPECT_EQ(Instance(kHum), nullptr); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Initializing again drops the instances of the previous row. Without it, the row that
        // expects no blip while effects are off would find the one the first row played.
        SoundManager::Initialize(AudioOutputChoice::Silent, root.Path());
        // The switches and volumes survive Initialize, so what an earlier row's preparation
        // changed has to be put back by hand.
        SoundManager::EnableMusic();
        SoundManager::EnableSFX();
        SoundManager::SetMusicVolume(1.0f);
        SoundManager::SetSFXVolume(1.0f);
        // The table is built once and its requests all hold the address of this same float, so an
        // answer from an earlier row would otherwise pass for a new one.
        result = kUntouched;
        if (c.before)
            c.before();
        Run(c.requests);
        c.check();
    }
}

TEST_F(SoundManagerTest, PlayingAPathNoBankHoldsRaisesTheAudioError)
{
    // Sent by hand instead of through Run, so that the exception can only come from the dispatch.
    EventSystem<SoundEvent>::Send(Play("SFX/missing"));
    try
    {
        SoundEventRecorder::Dispatch();
        FAIL() << "an unknown event played";
    }
    catch (const AudioException& error)
    {
        // The message has the full path: the manager puts "event:/" before the name given in the
        // request.
        EXPECT_STREQ(error.what(), "AUDIO ERROR: The event 'event:/SFX/missing' is not in any loaded bank.");
    }
    // The request stays queued after the error; with no listener the next dispatch drops it.
    SoundManager::Shutdown();
    SoundEventRecorder::Dispatch();
    // The queue belongs to the event type and not to this test, so a request left in it could be
    // delivered in a later one.
    EXPECT_EQ(EventSystem<SoundEvent>::GetQueuedCount(), 0u);
}

TEST_F(SoundManagerTest, VolumesAreStoredClampedToZeroToOne)
{
    // One value above the range, one below and one inside, which must come back unchanged: 1.5
    // gives 1, -0.2 gives 0 and 0.4 stays 0.4.
    const std::pair<float, float> cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}};
    for (const auto& [set, stored] : cases)
    {
        SoundManager::SetMusicVolume(set);
        SoundManager::SetSFXVolume(set);
        EXPECT_EQ(SoundManager::GetMusicVolume(), stored) << "set " << set;
        EXPECT_EQ(SoundManager::GetSFXVolume(), stored) << "set " << set;
    }
}

TEST_F(SoundManagerTest, TogglesStopOnlyTheirOwnKindAndTurningOnStartsNothing)
{
    Run({Play(kTheme), Play(kHum), Play(kWind)});

    SoundManager::ToggleMusic();
    EXPECT_FALSE(SoundManager::IsMusicEnabled());
    // Switching off uses the normal stop, so the theme enters its 1 s fade; no time has passed
    // since the toggle, so it cannot have finished.
    EXPECT_EQ(Instance(kTheme)->GetPlaybackState(), AudioPlaybackState::Stopping);
    EXPECT_EQ(Instance(kHum)->GetPlaybackState(), AudioPlaybackState::Playing);
    EXPECT_EQ(Instance(kWind)->GetPlaybackState(), AudioPlaybackState::Playing);

    // Switched on again in the middle of the fade: the theme must not be revived, and the 2 s that
    // follow carry it past the end of its fade.
    SoundManager::ToggleMusic();
    EXPECT_TRUE(SoundManager::IsMusicEnabled());
    SoundManager::GetAudioSystem()->Update(2.0);
    EXPECT_EQ(Instance(kTheme)->GetPlaybackState(), AudioPlaybackState::Stopped);

    SoundManager::ToggleSFX();
    EXPECT_FALSE(SoundManager::IsSFXEnabled());
    // Stopped without any update in between, because the hum has no fade to run through.
    EXPECT_EQ(Instance(kHum)->GetPlaybackState(), AudioPlaybackState::Stopped);
    EXPECT_EQ(Instance(kWind)->GetPlaybackState(), AudioPlaybackState::Playing);
    SoundManager::ToggleSFX();
    EXPECT_EQ(Instance(kHum)->GetPlaybackState(), AudioPlaybackState::Stopped);
}

TEST_F(SoundManagerTest, ParametersSetAndReadBack)
{
    Run({Play(kTheme), SetParameter(kTheme, "glitch", 1.0f)});
    float glitch = kUntouched;
    SoundManager::GetParameter(kTheme, "glitch", &glitch);
    EXPECT_EQ(glitch, 1.0f);

    // Values are clamped to the declared range.
    Run({Play(kHum), SetParameter(kHum, "distance", 99.0f)});
    float distance = kUntouched;
    SoundManager::GetParameter(kHum, "distance", &distance);
    // The hum's distance ends at 30, so the 99 that was sent is stored as 30.
    EXPECT_EQ(distance, 30.0f);

    // The direct read also reads a stopped instance.
    SoundManager::StopEvent(kTheme, AudioStopMode::Immediate);
    glitch = kUntouched;
    SoundManager::GetParameter(kTheme, "glitch", &glitch);
    EXPECT_EQ(glitch, 1.0f);

    // A path without instance reads 0.
    float none = kUntouched;
    // Unlike a GetParameter request, which leaves the result alone when there is no instance, the
    // direct call overwrites the -5 with 0.
    SoundManager::GetParameter(kBlip, "distance", &none);
    EXPECT_EQ(none, 0.0f);

    try
    {
        SoundManager::GetParameter(kHum, "pitch", &none);
        FAIL() << "an unknown parameter was read";
    }
    catch (const AudioException& error)
    {
        EXPECT_STREQ(error.what(), "AUDIO ERROR: The event 'event:/SFX/test_hum' has no parameter named 'pitch'.");
    }
}

TEST_F(SoundManagerTest, ShutdownReleasesOnceAndLeavesRequestsHarmless)
{
    Run({Play(kHum)});
    SoundManager::Shutdown();
    // The second call finds nothing to release and must be harmless; the fixture's destructor
    // relies on this too.
    SoundManager::Shutdown();
    EXPECT_FALSE(SoundManager::IsInitialized());
    EXPECT_EQ(SoundManager::GetAudioSystem(), nullptr);
    EXPECT_EQ(SoundManager::FindInstance(kHum), nullptr);

    // No listener is left: a request is simply dropped; direct calls do nothing.
    EventSystem<SoundEvent>::Send(Play(kHum));
    SoundEventRecorder::Dispatch();
    SoundManager::PlayEvent(kHum);
    SoundManager::StopEvent(kHum, AudioStopMode::Immediate);
    SoundManager::Update();
    float value = kUntouched;
    // Even without a manager the direct read writes its 0, so a caller never goes on with an unset
    // value.
    SoundManager::GetParameter(kHum, "distance", &value);
    EXPECT_EQ(value, 0.0f);

    SoundManager::Initialize(AudioOutputChoice::Silent, root.Path());
    EXPECT_TRUE(SoundManager::IsInitialized());
    // A new start brings back neither the hum that played before the shutdown nor the request
    // dropped in between.
    EXPECT_EQ(SoundManager::FindInstance(kHum), nullptr);
}

TEST_F(SoundManagerTest, ABadBankLeavesTheManagerShutDown)
{
    TempFolder other;
    // The volume is a word where a number belongs, so loading the bank fails.
    other.WriteText("Global/Banks/Bad.bank", "event SFX/x\n volume loud\nend\n");
    EXPECT_THROW(SoundManager::Initialize(AudioOutputChoice::Silent, other.Path()), AudioException);
    // The fixture had already started the manager with a good bank. The failed start does not fall
    // back to it: no manager is left, and the request below finds no listener.
    EXPECT_FALSE(SoundManager::IsInitialized());
    EventSystem<SoundEvent>::Send(Play(kHum));
    SoundEventRecorder::Dispatch();
    EXPECT_EQ(SoundManager::FindInstance(kHum), nullptr);
}

TEST_F(SoundManagerTest, AFolderWithoutBanksLoadsNothing)
{
    TempFolder empty;
    SoundManager::Initialize(AudioOutputChoice::Silent, empty.Path());
    EXPECT_TRUE(SoundManager::IsInitialized());
    // Empty also means that the bank loaded by the fixture is gone: initializing again replaces
    // the banks instead of adding to them.
    EXPECT_TRUE(SoundManager::GetAudioSystem()->GetBanks().empty());
}

TEST_F(SoundManagerTest, WithoutADeviceItRunsSilentlyAndSaysSoOnce)
{
    // The fixture's silent manager is closed before the capture begins, so the captured text
    // starts with the attempt to open a device.
    SoundManager::Shutdown();
    ::testing::internal::CaptureStderr();
    SoundManager::Initialize(AudioOutputChoice::Device, root.Path());
    // Several plays, a stop and updates follow the start, each a chance for the notice to be
    // repeated if it were not limited to one.
    Run({Play(kTheme), Play(kHum), Stop(kHum, false)});
    SoundManager::Update();
    // Fetching the text also ends the capture, so it has to happen before the test can be skipped.
    const std::string written = ::testing::internal::GetCapturedStderr();
    if (!SoundManager::GetAudioSystem()->IsOutputSilent())
        GTEST_SKIP() << "a sound device could be opened here, so there is no silent fallback to see";

    const std::string notice = std::string("WARNING! ") + AudioSystem::kSilentNotice;
    std::size_t count = 0;
    // Each search starts one character after the last hit, so every occurrence is counted until
    // find returns npos.
    for (std::size_t at = written.find(notice); at != std::string::npos; at = written.find(notice, at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << written;
    // The same state machine runs without a device.
    EXPECT_EQ(Instance(kTheme)->GetPlaybackState(), AudioPlaybackState::Playing);
    EXPECT_EQ(Instance(kHum)->GetPlaybackState(), AudioPlaybackState::Stopped);
}
}  // namespace

namespace
{
SoundEvent GroupRequest(SoundAction action, const char* name, std::int32_t group, bool immediately = false)
{
    return SoundEvent(action, name, immediately, nullptr, SoundEvent::kNoValue, "", "", group);
}

// Plays sounds into numbered groups, sends one request per case to a group and checks who reacted.
// The manager is not initialized again between cases, so each case has to end with its sounds
// stopped and its groups emptied.
TEST_F(SoundManagerTest, AGroupRequestReachesEverySoundPlayedIntoTheGroupAndEmptiesIt)
{
    struct Case
    {
        const char* label;
        SoundAction action;
        bool immediately;
        AudioPlaybackState theme;  // the members after the request (the hum has no fade)
        AudioPlaybackState hum;
        // Kept apart from the states because a paused event still reports Playing.
        bool paused;
    };
    const Case cases[] = {
        {"pause", SoundAction::Pause, false, AudioPlaybackState::Playing, AudioPlaybackState::Playing, true},
        {"stop at once", SoundAction::Stop, true, AudioPlaybackState::Stopped, AudioPlaybackState::Stopped, false},
        {"stop with fade", SoundAction::Stop, false, AudioPlaybackState::Stopping, AudioPlaybackState::Stopped, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        SoundManager::PlayEventInGroup(kTheme, 7);
        SoundManager::PlayEventInGroup(kHum, 7);
        SoundManager::PlayEventInGroup(kHum, 7);  // filed once
        SoundManager::PlayEventInGroup(kWind, 3);
        SoundManager::PlayEvent(kBlip);            // in no group
        // The request names another path: the group alone reaches the two members.
        Run({GroupRequest(c.action, kWind, 0), GroupRequest(c.action, "SFX/never_played", 7, c.immediately)});
        EXPECT_EQ(Instance(kTheme)->GetPlaybackState(), c.theme);
        EXPECT_EQ(Instance(kHum)->GetPlaybackState(), c.hum);
        EXPECT_EQ(Instance(kTheme)->GetPaused(), c.paused);
        EXPECT_EQ(Instance(kHum)->GetPaused(), c.paused);
        EXPECT_EQ(Instance(kBlip)->GetPaused(), false) << "in no group";
        // Two conditions, because the action differs: the pause case leaves the wind paused but in
        // state Playing, while the stop cases leave it in another state.
        EXPECT_TRUE(Instance(kWind)->GetPaused() || Instance(kWind)->GetPlaybackState() != AudioPlaybackState::Playing)
            << "a request naming the path still acts on it";
        // The group was emptied: resumed, its members do not answer the same group again.
        SoundManager::PlayEvent(kTheme);
        SoundManager::PlayEvent(kHum);
        Run({GroupRequest(SoundAction::Stop, kWind, 7, true)});
        EXPECT_EQ(Instance(kTheme)->GetPlaybackState(), AudioPlaybackState::Playing);
        EXPECT_EQ(Instance(kHum)->GetPlaybackState(), AudioPlaybackState::Playing);
        // Group 3 still holds the wind; stopping it empties the table.
        Run({GroupRequest(SoundAction::Stop, kBlip, 3, true), Stop(kTheme, true), Stop(kHum, true)});
        EXPECT_EQ(Instance(kWind)->GetPlaybackState(), AudioPlaybackState::Stopped);
    }
    // A play refused because its kind is off files nothing.
    SoundManager::DisableMusic();
    // The theme still has an instance from the cases above, so a wrongly filed entry in group 9
    // would have something to stop.
    SoundManager::PlayEventInGroup(kTheme, 9);
    SoundManager::EnableMusic();
    SoundManager::PlayEvent(kTheme);
    // Stops at once, so a theme filed by the refused play would already be Stopped at the check
    // instead of Playing.
    Run({GroupRequest(SoundAction::Stop, kWind, 9, true)});
    EXPECT_EQ(Instance(kTheme)->GetPlaybackState(), AudioPlaybackState::Playing);
    // Independent of the groups: only the text of the exception is checked, with the sound's name
    // set in quotes.
    EXPECT_STREQ(SoundCore::LoadException("sfx_missing").what(), "COULD NOT LOAD/UNLOAD SOUND 'sfx_missing'");
}
}  // namespace
