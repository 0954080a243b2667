// The game's own banks and sounds, as the build lays them out in the run folder: every event the
// game plays is there with the parameters its senders drive, and every generated sound file
// decodes into real sound.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Audio/AudioEventDescription.h"
#include "Audio/AudioSample.h"
#include "Audio/AudioSystem.h"
#include "Audio/SoundManager.h"
#include "Platform/FileSystem.h"

namespace
{
const std::string kAudioRoot = std::string(ORBRISK_RUN_DIR) + "/Assets/Audio/";
// Built from kAudioRoot, so it has to stay below it: constants of one source file are initialised
// in order of definition.
const std::string kSoundFolder = kAudioRoot + "Global/Sounds/";

// GoogleTest builds a new fixture for each test, so the sound manager is started on the real banks
// and shut down again around every one of them.
class ShippedBanks : public ::testing::Test
{
protected:
    ShippedBanks() { SoundManager::Initialize(AudioOutputChoice::Silent, kAudioRoot); }
    ~ShippedBanks() override { SoundManager::Shutdown(); }

    // Adds the event prefix, so the tests can use the names as they stand in the bank files.
    static const AudioEventDescription& Event(const std::string& name)
    {
        return SoundManager::GetAudioSystem()->GetEvent(AudioSystem::kEventPrefix + name);
    }
};

TEST_F(ShippedBanks, HoldEveryEventTheGamePlays)
{
    const char* const events[] = {
        "music/music_menu_prototype", "music/music_level1", "music/music_credits",
        "SFX/Menus/sfx_menu_forward", "SFX/Menus/sfx_menu_back", "SFX/Menus/sfx_menu_hover",
        "SFX/Player/sfx_player_jump", "SFX/Player/sfx_player_land", "SFX/Player/sfx_player_dash",
        "SFX/Player/sfx_ability_groundpound", "SFX/Player/sfx_rewind_trigger", "SFX/Player/sfx_unwind",
        "SFX/Player/sfx_player_rewind", "SFX/Player/sfx_ghost_death", "SFX/Enemies/sfx_enemy_death",
        "SFX/Enemies/sfx_swarmer_idle", "SFX/Misc/stinger_level_complete", "SFX/Misc/splashscreen_tamberlind",
        "SFX/Misc/splashscreen_varrowen",
        // The other sounds that level data can attach to sound components.
        "SFX/Enemies/sfx_turret_fire", "SFX/Enemies/sfx_turret_death", "SFX/Enemies/sfx_thwomper_landing",
        "SFX/Player/sfx_player_footstep", "SFX/Player/sfx_ghost_spawn", "SFX/Player/sfx_vortex",
    };
    // An expectation rather than an assertion, so one run lists all the missing events.
    for (const char* name : events)
        EXPECT_TRUE(SoundManager::GetAudioSystem()->HasEvent(AudioSystem::kEventPrefix + std::string(name))) << name;
}

TEST_F(ShippedBanks, DeclareTheParametersTheirSendersDrive)
{
    const AudioParameterDefinition* glitch = Event("music/music_menu_prototype").FindParameter("glitch");
    // Must end the test on null, as the lines below dereference the pointer.
    ASSERT_NE(glitch, nullptr);
    EXPECT_EQ(glitch->effect, AudioParameterEffect::Glitch);
    // A glitch parameter switches between two samples, so the event needs exactly two layers.
    EXPECT_EQ(Event("music/music_menu_prototype").GetLayers().size(), 2u);
    // The menu flips the value between 0 and 1.
    EXPECT_EQ(glitch->minimum, 0.0f);
    EXPECT_EQ(glitch->maximum, 1.0f);

    // The sound components send 0 .. 30 for the sounds they place by distance.
    for (const char* name : {"SFX/Enemies/sfx_swarmer_idle", "SFX/Enemies/sfx_turret_fire", "SFX/Enemies/sfx_turret_death",
                             "SFX/Enemies/sfx_thwomper_landing", "SFX/Enemies/sfx_enemy_death"})
    {
        const AudioParameterDefinition* distance = Event(name).FindParameter("distance");
        // A missing parameter ends the whole test here, not just this name, because the pointer is
        // used next.
        ASSERT_NE(distance, nullptr) << name;
        EXPECT_EQ(distance->effect, AudioParameterEffect::Distance) << name;
        EXPECT_EQ(distance->minimum, 0.0f) << name;
        // The range has to match what the components send: a smaller maximum would not cover the
        // far end of their scale.
        EXPECT_EQ(distance->maximum, 30.0f) << name;
    }
}

TEST_F(ShippedBanks, MusicLoopsForTensOfSecondsAndItsLayersKeepStep)
{
    for (const char* name : {"music/music_menu_prototype", "music/music_level1", "music/music_credits"})
    {
        const AudioEventDescription& music = Event(name);
        EXPECT_TRUE(music.IsLooping()) << name;
        EXPECT_GE(music.GetLength(), 30.0) << name;
        EXPECT_GT(music.GetFadeOutSeconds(), 0.0f) << name;
        // Layers of unequal length would reach their loop points at different frames and drift
        // apart. An event with one layer is compared with itself and passes.
        for (const AudioSample* layer : music.GetLayers())
            EXPECT_EQ(layer->GetFrameCount(), music.GetLayers()[0]->GetFrameCount()) << name;
    }
    for (const char* name : {"SFX/Player/sfx_player_rewind", "SFX/Enemies/sfx_swarmer_idle"})
        EXPECT_TRUE(Event(name).IsLooping()) << name;
}

// Every generated file: decoded in full, it is sound (not silence, not clipped flat), and each is
// named by a bank event, so nothing is made that the game cannot play.
TEST_F(ShippedBanks, EveryGeneratedSoundDecodesIntoSound)
{
    // Bare file names, since the folder listing below is compared by name without its path.
    std::set<std::string> named;
    for (const auto& bank : SoundManager::GetAudioSystem()->GetBanks())
    {
        for (const auto& event : bank->GetEvents())
        {
            // Takes what follows the last slash: "x/y/tone.wav" gives "tone.wav". Without a slash,
            // find_last_of returns npos, and adding 1 wraps to 0, which keeps the whole string.
            for (const AudioSample* layer : event->GetLayers())
                named.insert(layer->GetPath().substr(layer->GetPath().find_last_of('/') + 1));
        }
    }
    std::vector<std::string> files;
    for (const char* extension : {".wav", ".flac"})
    {
        for (const std::string& file : FileSystem::ListFiles(kSoundFolder, extension))
            files.push_back(file);
    }
    // Guards against an empty or half-filled folder, where the loop below would pass without
    // checking much.
    ASSERT_GE(files.size(), 25u);
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(named.count(file), 1u) << "no bank plays it";
        const std::unique_ptr<AudioSample> sample = AudioSample::Open(kSoundFolder + file);
        // The samples are decoded here, before GetData is read.
        sample->LoadData();
        const std::vector<std::int16_t>& data = sample->GetData();
        // The data holds one value per channel in each frame, so a stereo file of 1000 frames
        // needs 2000 values. A shorter result means that decoding stopped early.
        ASSERT_EQ(data.size(), static_cast<std::size_t>(sample->GetFrameCount() * sample->GetChannelCount()));
        double sum = 0.0;
        int peak = 0;
        for (const std::int16_t value : data)
        {
            // Summed as double: the square of -32768 is 1073741824, and two of those already
            // overflow a 32-bit int.
            sum += static_cast<double>(value) * value;
            // Widened to int first, so that -32768 has a positive counterpart.
            peak = std::max(peak, std::abs(static_cast<int>(value)));
        }
        // Dividing by 32768 turns the level into a fraction of full scale; a sine at half
        // amplitude gives about 0.35.
        const double rms = std::sqrt(sum / static_cast<double>(data.size())) / 32768.0;
        // About 655 in 16-bit units, which rules out silence and near silence.
        EXPECT_GT(rms, 0.02);
        // The loudest sample has to come near half of full scale, 16000 of 32768.
        EXPECT_GT(peak, 16000);
        // Strictly below the largest 16-bit value, so a single sample at either limit fails the
        // file.
        EXPECT_LT(peak, 32767);
    }
}
}  // namespace
