/*
 * Lays buttons over a full-window picture whose texture the update changes step by step. Buttons,
 * keys and pad end in Retry or QuitToMenu, and m_left lets just the first successful one of these
 * act. Both change the underlying game state and then unpause to take the overlay away. m_elapsed
 * times the current picture and m_frameNumber names the next one; once that number passes
 * kLastFrame, the update starts to listen for the direct keys.
 */
#include "GameStates/Overlays/GameOverGameState.h"

#include <string>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/LoadingScreenGameState.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/ScreenObjects.h"
#include "GameStates/UI/UI_C_ClassButton.h"
#include "Graphics/CreatePicture.h"
#include "Graphics/SpriteComponent.h"

namespace
{
// The bare pointer is enough: the button sits in a window that the overlay itself owns.
struct StateFunctor
{
    GameOverGameState* gameOver;
    void operator()() const { gameOver->Retry(); }
};

struct Functor
{
    GameOverGameState* gameOver;
    void operator()() const { gameOver->QuitToMenu(); }
};
}  // namespace

GameOverGameState::GameOverGameState(GameState* levelToRetry)
    : GameState(kStateMenu, new GameStateBaseData(true)), m_levelToRetry(levelToRetry)
{
}

GameOverGameState::GameOverGameState() : GameOverGameState(nullptr) {}

GameOverGameState::~GameOverGameState() = default;

void GameOverGameState::Retry()
{
    // With no level to retry this returns before m_left is set, so QuitToMenu still works
    // afterwards.
    if (m_left || !m_levelToRetry)
        return;
    // The loading screen gets a new instance, not the held level, which stays owned by this
    // overlay and is deleted with it.
    m_left = true;
    ::SetGameState(new LoadingScreenGameState(m_levelToRetry->NewInstance()));
    GetEngine()->GetGameStateManager()->Unpause();
}

void GameOverGameState::QuitToMenu()
{
    if (m_left)
        return;
    // Set before the pop, so that a button and a key in the same frame cannot pop two states.
    m_left = true;
    ::PopGameState();
    GetEngine()->GetGameStateManager()->Unpause();
}

void GameOverGameState::OnInitialize()
{
    // The level may have ended with the keyboard taken from the player (an ability that stops
    // input for its run was cut short by the defeat, and the paused level never gives it back):
    // this screen's keys must work, as the victory screen's do.
    GetEngine()->SetInputSuspended(false);
    const glm::vec2 size = screen::WindowSize();
    const float w = size.x;
    const float h = size.y;
    // Opacity 0 leaves the picture visible around the buttons.
    m_window = std::make_unique<UI_Window>(glm::vec2(-1.0f, -1.0f), size, 0.0f, " ", UI_Window::kScreenFlags);
    m_pad.HideAll();
    if (screen::PadConnected())
    {
        const float x = screen::PadColumn(275.0f) + 1200.0f / w;
        // The A picture follows the same condition as the Retry button, as Retry does nothing
        // without a level.
        if (m_levelToRetry)
            m_pad.Show("Accept_button", "XboxOne_A.png", {x, -975.0f / w}, screen::kPadPictureScale);
        m_pad.Show("Cancel_Button", "XboxOne_B.png", {x, -1150.0f / w}, screen::kPadPictureScale);
    }
    // Half the window less 100: at 1920 by 1080 both buttons start at x = 860, with Retry at y =
    // 490 and Quit at y = 540.
    const float left = w * 0.5f - 100.0f;
    if (m_levelToRetry)
        m_window->AddComponent("RestartLevel", new UI_C_ClassButton<StateFunctor>(
                                                   {left, h * 0.5f - 50.0f}, StateFunctor{this}, "Retry",
                                                   screen::kButtonSize, screen::kBodyFont, screen::kVisibleGrey));
    m_window->AddComponent("QuitButton", new UI_C_ClassButton<Functor>({left, h * 0.5f}, Functor{this},
                                                                       "Quit to Main Menu", screen::kButtonSize,
                                                                       screen::kBodyFont, screen::kVisibleGrey));
    // The picture of an earlier initialise is retired first, or a second one would be created
    // beside it.
    RetireScreenObject(GetData()->GetObjectManager(), m_picture);
    m_picture = CreatePicture(this, "GameOver_01.png", Transformation({0.0f, 0.0f}, 0.0f, size), true);
    ClearCamera();
}

void GameOverGameState::OnUpdate(float* dt)
{
    // The buttons work from the first frame, so their keyboard focus does too.
    const bool enterUsed = screen::NavigateWithKeys(m_window.get());
    m_elapsed += *dt;
    SpriteComponent* sprite = m_picture != nullptr ? m_picture->GetComponent<SpriteComponent>("Default") : nullptr;
    // Three phases: the first picture for kFirstFrameTime, pictures 2 to 4 for kFrameTime each,
    // then the keys. That is 0.5 + 3 * 0.2 = 1.1 seconds and a little more, because each step
    // waits for a frame past its limit and then restarts from zero.
    if (!m_animationStarted)
    {
        if (m_elapsed > kFirstFrameTime)
        {
            m_elapsed = 0.0f;
            m_animationStarted = true;
            if (sprite != nullptr)
                sprite->SetTexture("GameOver_02.png");
        }
    }
    else if (m_frameNumber <= kLastFrame)
    {
        if (m_elapsed > kFrameTime)
        {
            m_elapsed = 0.0f;
            // m_frameNumber runs from 3 to 5 here, giving GameOver_03.png to GameOver_05.png. The
            // fixed "0" fits single digits only.
            if (sprite != nullptr)
                sprite->SetTexture("GameOver_0" + std::to_string(m_frameNumber) + ".png");
            ++m_frameNumber;
        }
    }
    else
    {
        using namespace screen;
        // An Enter that already pressed the focused button must not count as Retry too, for the
        // focus may be on Quit.
        if ((KeyTriggered(kKeyEnter) && !enterUsed) || PadTriggered(kPadA))
            Retry();
        if (KeyTriggered(kKeyEscape) || PadTriggered(kPadB))
            QuitToMenu();
    }
    // Pad presses are edges against the stored state: without this a held button would act
    // again at once once the animation ends.
    screen::StorePadState();
}

void GameOverGameState::OnShutdown() { m_pad.HideAll(); }

void GameOverGameState::DrawUI()
{
    if (m_window)
        m_window->Draw();
}

GameState* GameOverGameState::NewInstance()
{
    // The level is copied as well, because each overlay deletes the one it holds; sharing it would
    // delete it twice.
    return new GameOverGameState(m_levelToRetry ? m_levelToRetry->NewInstance() : nullptr);
}
