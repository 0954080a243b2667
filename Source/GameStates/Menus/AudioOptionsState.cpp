/*
 * Runs the sound screen on two control paths that meet in the same four static change methods: the
 * ImGui check boxes and sliders in DrawSettings, and the pad and keyboard triggers in OnUpdate.
 * The settings live in SoundManager, so both paths read them afresh and this class keeps no copy.
 * OnInitialize must run first, since it measures the window and builds the Back button.
 * m_openedFromMenu tells what lies underneath, and with it how the screen is left.
 */
#include "GameStates/Menus/AudioOptionsState.h"

#include <imgui.h>

#include <algorithm>

#include "Audio/AudioTypes.h"
#include "Audio/SoundManager.h"
#include "Engine/Engine.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/ScreenFunctors.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/UI_C_ClassButton.h"

namespace
{
constexpr glm::vec2 kDpadScale{0.06349207f, 0.0952381f};
constexpr glm::vec2 kBackPadScale{0.074074075f, 0.11111111f};
const char* const kEffectSample = "SFX/Menus/sfx_menu_forward";
}  // namespace

AudioOptionsState::AudioOptionsState(bool openedFromMenu)
    : GameState(kStateMenu, new GameStateBaseData(true)), m_openedFromMenu(openedFromMenu)
{
}

AudioOptionsState::~AudioOptionsState() = default;

void AudioOptionsState::ToggleMusic()
{
    // The setting changes before the event is played, here and in the three methods below, so the
    // sample is requested under the new value.
    SoundManager::ToggleMusic();
    SoundManager::PlayEvent(screen::kMenuMusic);
}

void AudioOptionsState::ToggleEffects()
{
    SoundManager::ToggleSFX();
    SoundManager::PlayEvent(kEffectSample);
}

// Takes the volume as given. The callers in this class keep it within 0 and 1, the slider by its
// bounds and the keys by std::min and std::max.
void AudioOptionsState::ChangeMusicVolume(float volume)
{
    SoundManager::SetMusicVolume(volume);
    SoundManager::PlayEvent(screen::kMenuMusic);
}

void AudioOptionsState::ChangeEffectVolume(float volume)
{
    SoundManager::SetSFXVolume(volume);
    SoundManager::PlayEvent(kEffectSample);
}

void AudioOptionsState::OnInitialize()
{
    const glm::vec2 size = screen::WindowSize();
    m_width = size.x;
    m_height = size.y;
    const float w = size.x;
    m_window = std::make_unique<UI_Window>(glm::vec2(-1.0f, -1.0f), size, m_openedFromMenu ? 0.0f : 0.5f,
                                           "AudioOptionsWindow", UI_Window::kScreenFlags);
    // Cleared before the pad test, so that initializing again without a pad leaves no symbols from
    // the earlier time.
    m_pad.HideAll();
    if (screen::PadConnected())
    {
        // Vertical offsets are divided by the width too: at 1920 wide, 35 becomes about 0.018 and
        // -1465 about -0.763.
        const float x = screen::PadColumn(360.0f);
        m_pad.Show("A_Button", "XboxOne_A.png", {x, 35.0f / w}, kDpadScale);
        m_pad.Show("X_Button", "XboxOne_X.png", {x, -100.0f / w}, kDpadScale);
        m_pad.Show("DPadLeft_button", "XboxOne_Dpad_Left.png", {x, -240.0f / w}, kDpadScale);
        m_pad.Show("DPadRight_button", "XboxOne_Dpad_Right.png", {x + 975.0f / w, -240.0f / w}, kDpadScale);
        m_pad.Show("DPadUp_button", "XboxOne_Dpad_Up.png", {x + 975.0f / w, -390.0f / w}, kDpadScale);
        m_pad.Show("DPadDown_button", "XboxOne_Dpad_Down.png", {x, -390.0f / w}, kDpadScale);
        m_pad.Show("B_Button", "XboxOne_B.png", {x + 950.0f / w, -1465.0f / w}, kBackPadScale);
    }
    m_window->AddComponent("BackButton", new UI_C_ClassButton<screen::ResumeFunctor>(
                                             {w * 0.125f * 6.0f - 100.0f, size.y / 7.0f * 6.0f - 25.0f},
                                             screen::ResumeFunctor{m_openedFromMenu}, "Back", screen::kButtonSize,
                                             screen::kBodyFont, screen::kVisibleGrey));
    if (m_openedFromMenu)
        SoundManager::PlayEvent(screen::kMenuMusic);
    else
        ClearCamera();
}

void AudioOptionsState::DrawSettings()
{
    // ImGui edits through pointers, so it gets local copies. A widget returns true only in a frame
    // in which the user changed it, and only then does the change method run.
    bool music = SoundManager::IsMusicEnabled();
    bool effects = SoundManager::IsSFXEnabled();
    float musicVolume = SoundManager::GetMusicVolume();
    float effectVolume = SoundManager::GetSFXVolume();
    ImGui::SetNextWindowPos(ImVec2(m_width * 0.5f - 100.0f, m_height * 0.5f - 30.0f), ImGuiCond_Once);
    ImGui::SetNextWindowSize(ImVec2(500.0f, 500.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.0f);
    ImGui::Begin("MusicStuff", nullptr, UI_Window::kScreenFlags);
    if (ImGui::Checkbox("ToggleMusic", &music))
        ToggleMusic();
    if (ImGui::Checkbox("ToggleSFX", &effects))
        ToggleEffects();
    if (ImGui::SliderFloat("SlideMusic", &musicVolume, 0.0f, 1.0f, "%.2f"))
        ChangeMusicVolume(musicVolume);
    if (ImGui::SliderFloat("SlideSFX", &effectVolume, 0.0f, 1.0f, "%.2f"))
        ChangeEffectVolume(effectVolume);
    ImGui::End();
}

void AudioOptionsState::Leave()
{
    GameStateManager& states = *GetEngine()->GetGameStateManager();
    // The order matters: a pushed overlay is popped first, however the screen was opened, and that
    // path returns before the back sound. Only with no overlay does m_openedFromMenu choose
    // between popping the state and unpausing.
    if (states.GetPushedOverlayCount() != 0)
    {
        states.PopOverlayState();
        return;
    }
    if (m_openedFromMenu)
        ::PopGameState();
    else
        states.Unpause();
    screen::PlaySound(screen::kBackSound);
}

void AudioOptionsState::OnUpdate(float* /*dt*/)
{
    using namespace screen;
    if (m_window)
        m_window->Draw();
    DrawSettings();
    // The keyboard mirrors the pad: Enter and 'M' for the music switch, the arrows for the
    // volumes.
    if (PadTriggered(kPadA) || KeyTriggered(kKeyEnter))
        ToggleMusic();
    if (PadTriggered(kPadX))
        ToggleEffects();
    // Each press starts from the stored volume and is clamped: 0.95 + 0.1 gives 1.05, which
    // becomes 1.0, and 0.05 - 0.1 becomes 0.0.
    if (PadTriggered(kPadLeft) || KeyTriggered(kKeyLeft))
        ChangeMusicVolume(std::max(0.0f, SoundManager::GetMusicVolume() - kVolumeStep));
    if (PadTriggered(kPadRight) || KeyTriggered(kKeyRight))
        ChangeMusicVolume(std::min(1.0f, SoundManager::GetMusicVolume() + kVolumeStep));
    if (PadTriggered(kPadUp) || KeyTriggered(kKeyUp))
        ChangeEffectVolume(std::min(1.0f, SoundManager::GetSFXVolume() + kVolumeStep));
    if (PadTriggered(kPadDown) || KeyTriggered(kKeyDown))
        ChangeEffectVolume(std::max(0.0f, SoundManager::GetSFXVolume() - kVolumeStep));
    if (PadTriggered(kPadB) || KeyTriggered(kKeyEscape))
        Leave();
    StorePadState();
}

void AudioOptionsState::OnShutdown()
{
    GameStateManager* const states = GetEngine()->GetGameStateManager();
    // A missing manager counts as not being in a level, so then the music setting alone decides.
    // Outside a level with the music on, the menu music is left playing.
    const bool inLevel = states != nullptr && states->GetGameStateKind() == kStateLevel;
    if (!SoundManager::IsMusicEnabled() || inLevel)
        SoundManager::StopEvent(screen::kMenuMusic, AudioStopMode::AllowFadeOut);
    m_pad.HideAll();
}

GameState* AudioOptionsState::NewInstance() { return new AudioOptionsState(m_openedFromMenu); }
