// What the screens build and release over their lives, the intro's timeline and the credits'
// ending.
#include <gtest/gtest.h>

#include <imgui.h>

#include <filesystem>
#include <string>

#include "Audio/AudioEventInstance.h"
#include "Audio/AudioTypes.h"
#include "Audio/SoundManager.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/AudioOptionsState.h"
#include "GameStates/Menus/CreditsGameState.h"
#include "GameStates/Menus/GlobalScores.h"
#include "GameStates/Menus/HighScores.h"
#include "GameStates/Menus/IntroGameState.h"
#include "GameStates/Menus/MenuGameState.h"
#include "GameStates/Menus/OptionsGameState.h"
#include "GameStates/Menus/PauseGameState.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/UI_C_Text.h"
#include "Gameplay/Input/InputSystem.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/SpriteComponent.h"
#include "GameStates/ScreenRig.h"

using namespace screen;

namespace
{
// Objects of the name in the current state that are up (initialised, not shut down) with
// something to show (a retired object is an empty shell).
std::size_t LiveObjects(ScreenRig& rig, const std::string& name)
{
    std::size_t live = 0;
    for (const auto& entry : rig.Current()->GetData()->GetObjectManager().GetObjectsNamed(name))
        live += entry.second->GetLifeState() == 1 && entry.second->HasComponent<TransformComponent>("Default") ? 1 : 0;
    return live;
}

std::string Texture(GameObject* object) { return object->GetComponent<SpriteComponent>("Default")->GetTexture(); }
}  // namespace

// Every rebuild of the menu (Escape, then 'N'; a screen pushed and popped) releases what the
// one before built: one background, one logo, one Mirrel, one music player, one spark chain.
TEST_F(ScreenTest, MenuRebuildsWithoutGrowing)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new MenuGameState(), true);
    for (int i = 0; i < 4; ++i)
    {
        rig.TapKey(kKeyEscape);
        rig.TapKey(kKeyN);
    }
    rig.TapPad(kPadY);
    rig.TapKey(kKeyEscape);
    auto* menu = dynamic_cast<MenuGameState*>(rig.Current());
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"Background", "Orbrik_logo", "Mirrel", "A_Button", "B_Button"})
        EXPECT_EQ(LiveObjects(rig, name), 1u) << name;
    EXPECT_EQ(menu->GetLogoFrame(), 0) << "the logo starts over";

    // One chain spawns one or two sparks every 0.1 to 0.3 s, each living 1.7 s: at most 34 are
    // ever up; several chains, or sparks never destroyed, would pass that soon.
    rig.Frame(240);
    EXPECT_LE(LiveObjects(rig, "spark2"), 34u);
    EXPECT_EQ(LiveObjects(rig, "spark2"), menu->GetLiveSparkCount());
    EXPECT_GT(rig.Current()->GetData()->GetObjectManager().GetObjectsNamed("spark2").size(),
              menu->GetLiveSparkCount())
        << "old sparks were destroyed";
    EXPECT_GE(menu->GetLogoFrame(), 1);
}

// The intro's timeline, one 0.05 s update at a time: the publisher's splash, the team's splash
// after 3 s, the controller picture after 6 s, the menu after 9 s.
TEST_F(ScreenTest, IntroTimeline)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new IntroGameState());
    auto* intro = dynamic_cast<IntroGameState*>(rig.Current());
    ASSERT_NE(intro, nullptr);
    struct Moment
    {
        float at;
        const char* picture;
        bool menu;
    };
    const Moment moments[] = {{1.0f, "TamberlindLogo.png", false},
                              {2.99f, "TamberlindLogo.png", false},
                              {3.2f, "TeamLogo.jpg", false},
                              {6.2f, "ControllerRecommended.jpg", false},
                              {8.9f, "ControllerRecommended.jpg", false},
                              {9.2f, "ControllerRecommended.jpg", true}};
    float dt = 0.05f;
    for (const Moment& moment : moments)
    {
        SCOPED_TRACE(moment.at);
        while (intro->GetElapsed() < moment.at)
            intro->OnUpdate(&dt);
        EXPECT_EQ(Texture(intro->GetPicture()), moment.picture);
        EXPECT_EQ(intro->HasRequestedMenu(), moment.menu);
    }
    EXPECT_EQ(LiveObjects(rig, "TamberlindLogo.png"), 0u);
    EXPECT_EQ(LiveObjects(rig, "TeamLogo.jpg"), 0u);
    rig.Frame();
    EXPECT_NE(dynamic_cast<MenuGameState*>(rig.Current()), nullptr);
}

// A slow machine's long frames count 0.1 s each: the intro still moves on.
TEST_F(ScreenTest, IntroCountsLongFramesAsATenth)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new IntroGameState());
    auto* intro = dynamic_cast<IntroGameState*>(rig.Current());
    float dt = 0.5f;
    const float before = intro->GetElapsed();
    intro->OnUpdate(&dt);
    EXPECT_FLOAT_EQ(intro->GetElapsed(), before + 0.1f);
    for (int i = 0; i < 95; ++i)
        intro->OnUpdate(&dt);
    EXPECT_TRUE(intro->HasRequestedMenu());
}

// The credits pop once: a skip key in the very frame in which the flourish ends asks for
// nothing more (a second pop would find no stacked state).
TEST_F(ScreenTest, CreditsPopOnceWhenSkippedAsTheyEnd)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new MenuGameState());
    ::PushGameState(new CreditsGameState());
    rig.Frame();
    auto* credits = dynamic_cast<CreditsGameState*>(rig.Current());
    ASSERT_NE(credits, nullptr);
    InputSystem& input = rig.GetEngine().GetInputSystem();
    float dt = 1.0f / 60.0f;
    const float end = -8.0f * static_cast<float>(WindowHeight());
    bool skipped = false;
    for (int updates = 0; !credits->HasLeft() && updates < 100000; ++updates)
    {
        const float y = credits->GetTeamLogo()->GetComponent<TransformComponent>("Default")->GetTranslation().y;
        const float nextSpeed = credits->GetSpeed() * CreditsGameState::kShakeGrowth;
        if (credits->HasTurnedAround() && y + nextSpeed < end)
        {
            // This update ends the flourish: Escape goes down in it as well.
            rig.SetKeyDown(kKeyEscape, false);
            input.Update();
            rig.SetKeyDown(kKeyEscape, true);
            input.Update();
            skipped = true;
        }
        EXPECT_NO_THROW(credits->OnUpdate(&dt));
    }
    rig.SetKeyDown(kKeyEscape, false);
    EXPECT_TRUE(skipped);
    EXPECT_TRUE(credits->HasLeft());
    EXPECT_TRUE(credits->HasTurnedAround());
    rig.Frame();
    EXPECT_NE(dynamic_cast<MenuGameState*>(rig.Current()), nullptr);
}

// The credits scroll 4.5 units a frame after a still second, and turn around when the team
// picture reaches the top.
TEST_F(ScreenTest, CreditsScrollAndTurnAround)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new MenuGameState());
    ::PushGameState(new CreditsGameState());
    rig.Frame();
    auto* credits = dynamic_cast<CreditsGameState*>(rig.Current());
    float dt = 0.5f;
    credits->OnUpdate(&dt);
    credits->OnUpdate(&dt);
    EXPECT_FLOAT_EQ(credits->GetScrollOffset(), 0.0f) << "nothing moves in the first second";
    credits->OnUpdate(&dt);
    EXPECT_FLOAT_EQ(credits->GetScrollOffset(), CreditsGameState::kStartSpeed);
    dt = 1.0f / 60.0f;
    const int frames = static_cast<int>(8.0f * static_cast<float>(WindowHeight()) / CreditsGameState::kStartSpeed);
    for (int i = 1; i < frames - 1; ++i)
        credits->OnUpdate(&dt);
    EXPECT_FALSE(credits->HasTurnedAround());
    credits->OnUpdate(&dt);
    EXPECT_TRUE(credits->HasTurnedAround());
}

// The high-score screen shows the file, largest first, under the title.
TEST_F(ScreenTest, HighScoreScreenShowsTheList)
{
    ScreenRig& rig = ScreenRig::Get();
    std::filesystem::remove(HighScoreFilePath());
    RecordHighScore(8000);
    rig.Start(new MenuGameState());
    ::PushGameState(new GlobalScores());
    rig.Frame();
    auto* scores = dynamic_cast<GlobalScores*>(rig.Current());
    ASSERT_NE(scores, nullptr);
    const UI_Window& window = scores->GetWindow();
    EXPECT_EQ(window.GetComponentCount(), 12u) << "the title, ten scores and the back button";
    EXPECT_EQ(window.Find<UI_C_Text>("Score##152")->GetText(), "45000");
    EXPECT_EQ(window.Find<UI_C_Text>("Score##412")->GetText(), "8000");
    EXPECT_EQ(window.Find<UI_C_Text>("Score##620")->GetText(), "5000");
}

// A volume change reaches the music that is already playing.
TEST_F(ScreenTest, VolumeChangesReachPlayingSounds)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new MenuGameState());
    rig.Frame(2);
    const AudioEventInstance* music = SoundManager::FindInstance(kMenuMusic);
    ASSERT_NE(music, nullptr);
    AudioOptionsState::ChangeMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.3f);
    SoundManager::SetMusicVolume(1.0f);
    EXPECT_FLOAT_EQ(music->GetVolume(), 1.0f);

    // The pad's step stops at 0.
    ::PushGameState(new AudioOptionsState(true));
    rig.Frame();
    SoundManager::SetMusicVolume(0.05f);
    rig.SetPadConnected(true);
    rig.TapPad(kPadLeft);
    EXPECT_FLOAT_EQ(SoundManager::GetMusicVolume(), 0.0f);
    SoundManager::SetMusicVolume(1.0f);
}

// The full-screen button asks; the toggle runs in the screen's next update, outside the GUI.
TEST_F(ScreenTest, FullScreenToggleWaitsForTheUpdate)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.StartOverlayOverLevel(new OptionsGameState(false));
    auto* options = dynamic_cast<OptionsGameState*>(rig.Overlay());
    options->GetWindow()->FindComponent("ToggleFS")->Press();
    EXPECT_EQ(rig.FullScreenToggles(), 0);
    EXPECT_TRUE(IsFullScreenTogglePending());
    rig.Frame();
    EXPECT_EQ(rig.FullScreenToggles(), 1);
    EXPECT_FALSE(IsFullScreenTogglePending());
}

// The timed pause switches bloom off for three seconds and restores it.
TEST_F(ScreenTest, TimedPauseRestoresBloom)
{
    ScreenRig& rig = ScreenRig::Get();
    GraphicsSystem& graphics = rig.GetEngine().GetGraphicsSystem();
    for (const bool bloom : {true, false})
    {
        SCOPED_TRACE(bloom);
        rig.Start(new TestLevelState());
        graphics.SetBloomEnabled(bloom);
        ::SetOverlayState(new PauseGameState());
        rig.Frame();
        EXPECT_FALSE(graphics.IsBloomEnabled());
        rig.Frame(180);  // 16 ms frames: 2.9 s
        EXPECT_NE(rig.Overlay(), nullptr);
        rig.Frame(10);
        EXPECT_EQ(rig.Overlay(), nullptr);
        EXPECT_EQ(graphics.IsBloomEnabled(), bloom);
    }
}

// The GUI keeps no settings file.
TEST_F(ScreenTest, GuiWritesNoSettingsFile)
{
    // Other programs' test GUIs (without the engine's start-up) may have left one behind.
    std::filesystem::remove("imgui.ini");
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new MenuGameState());
    rig.Frame(3);
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
    EXPECT_FALSE(std::filesystem::exists("imgui.ini"));
}

namespace
{
bool MenuMusicPlaying()
{
    const AudioEventInstance* music = SoundManager::FindInstance(kMenuMusic);
    return music != nullptr && music->GetPlaybackState() == AudioPlaybackState::Playing;
}
}  // namespace

// The menu music goes on into screens the keys push, and stops for those the buttons open.
TEST_F(ScreenTest, MenuMusicFollowsTheWayOut)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new MenuGameState(), true);
    rig.Frame();
    ASSERT_TRUE(MenuMusicPlaying());
    rig.TapPad(kPadBack);
    ASSERT_NE(dynamic_cast<CreditsGameState*>(rig.Current()), nullptr);
    EXPECT_TRUE(MenuMusicPlaying()) << "pad Back: the credits over the menu music";

    rig.Start(new MenuGameState(), true);
    rig.Frame();
    dynamic_cast<MenuGameState*>(rig.Current())->GetWindow()->FindComponent("CreditsButton")->Press();
    rig.Frame(3);
    ASSERT_NE(dynamic_cast<CreditsGameState*>(rig.Current()), nullptr);
    EXPECT_FALSE(MenuMusicPlaying()) << "the button stops it";
}

// Music off on the audio screen stops the music and plays no preview; on again plays it. Leaving
// the screen in a level stops a preview.
TEST_F(ScreenTest, AudioScreenMusicSwitch)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.Start(new MenuGameState(), true);
    ::PushGameState(new AudioOptionsState(true));
    rig.Frame(2);
    ASSERT_TRUE(MenuMusicPlaying());
    rig.TapPad(kPadA);
    EXPECT_FALSE(SoundManager::IsMusicEnabled());
    EXPECT_FALSE(MenuMusicPlaying());
    rig.TapPad(kPadA);
    EXPECT_TRUE(SoundManager::IsMusicEnabled());
    EXPECT_TRUE(MenuMusicPlaying());

    rig.StartOverlayOverLevel(new OptionsGameState(false), true);
    rig.TapPad(kPadLeft);
    ASSERT_NE(dynamic_cast<AudioOptionsState*>(rig.Overlay()), nullptr);
    rig.TapPad(kPadRight);  // a volume change plays the preview
    EXPECT_TRUE(MenuMusicPlaying());
    rig.TapPad(kPadB);
    EXPECT_FALSE(MenuMusicPlaying()) << "no preview goes on in the level";
}
