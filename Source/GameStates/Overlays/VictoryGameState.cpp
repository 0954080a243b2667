/*
 * Shows the score of a won level, records it once, and leads on to the next level, the main menu
 * or, after the last level, the credits. There are two ways out: Leave runs a given exit at once,
 * while Advance only sets a flag that OnUpdate acts on at its end. Both respect m_left, so the
 * overlay is left a single time whichever inputs coincide. m_lastLevel decides the buttons, the
 * pad pictures, the bloom setting and whether the picture animation runs. Bloom is saved at
 * initialise and put back at shutdown.
 */
#include "GameStates/Overlays/VictoryGameState.h"

#include <string>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/CreditsGameState.h"
#include "GameStates/Menus/HighScores.h"
#include "GameStates/Menus/LoadingScreenGameState.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/ScreenObjects.h"
#include "GameStates/UI/UI_C_ClassButton.h"
#include "GameStates/UI/UI_C_Text.h"
#include "Graphics/CreatePicture.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/SpriteComponent.h"

namespace
{
// The score's gold.
constexpr glm::vec3 kScoreColour{1.0f, 223.0f / 255.0f, 0.0f};

// Only requests the change, unlike the two functors below, which leave during the press itself.
struct StateFunctor
{
    VictoryGameState* victory;
    void operator()() const { victory->Advance(); }
};

struct Functor
{
    VictoryGameState* victory;
    void operator()() const { victory->Leave(&VictoryGameState::BackToMenu); }
};

struct CreditsFunctor
{
    VictoryGameState* victory;
    void operator()() const { victory->Leave(&VictoryGameState::ToCredits); }
};

GameStateManager& States() { return *GetEngine()->GetGameStateManager(); }
}  // namespace

// nextLevel may be null; advancing then pops the state instead of loading a level.
VictoryGameState::VictoryGameState(GameState* nextLevel, int score, bool lastLevel)
    : GameState(kStateMenu, new GameStateBaseData(true)), m_nextLevel(nextLevel), m_score(score),
      m_lastLevel(lastLevel)
{
}

VictoryGameState::VictoryGameState() : VictoryGameState(nullptr, 0, false) {}

VictoryGameState::~VictoryGameState() = default;

// Static, like ToCredits, so that Leave can take it as a plain function pointer.
void VictoryGameState::BackToMenu()
{
    ::PopGameState();
    States().Unpause();
}

void VictoryGameState::ToCredits()
{
    ::SetGameState(new LoadingScreenGameState(new CreditsGameState()));
    States().Unpause();
}

// A button can be pressed while its window is being drawn. Setting a flag moves the change of
// state out of that draw and into an update.
void VictoryGameState::Advance() { m_advanceRequested = true; }

void VictoryGameState::Leave(void (*how)())
{
    if (m_left)
        return;
    // Set before the call, so that anything the exit triggers cannot leave a second time.
    m_left = true;
    how();
}

// Drops a request left from before, which would otherwise skip the screen in its first update.
void VictoryGameState::OnLoad() { m_advanceRequested = false; }

void VictoryGameState::OnInitialize()
{
    Engine& engine = *GetEngine();
    // The level may have ended with input suspended, and the keys of this screen need it.
    engine.SetInputSuspended(false);
    const glm::vec2 size = screen::WindowSize();
    const float w = size.x;
    const float h = size.y;
    m_window = std::make_unique<UI_Window>(glm::vec2(-1.0f, -1.0f), size, 0.0f, " ", UI_Window::kScreenFlags);

    m_pad.HideAll();
    if (screen::PadConnected())
    {
        const float x = screen::PadColumn(275.0f) + 1200.0f / w;
        if (!m_lastLevel)
        {
            m_pad.Show("Accept_button", "XboxOne_A.png", {x, -975.0f / w}, screen::kPadPictureScale);
            m_pad.Show("Cancel_Button", "XboxOne_B.png", {x, -1150.0f / w}, screen::kPadPictureScale);
        }
        else
        {
            // Without a Next Level button there is no A picture, and B moves up to the place A has
            // otherwise.
            m_pad.Show("Cancel_Button", "XboxOne_B.png", {x, -975.0f / w}, screen::kPadPictureScale);
        }
    }

    // Centres a column 200 wide: at 1920 by 1080 it starts at x = 860, with the score at y = 440
    // and the buttons at 490 and 540.
    const float left = w * 0.5f - 100.0f;
    if (!m_lastLevel)
    {
        m_window->AddComponent("NextLevel", new UI_C_ClassButton<StateFunctor>(
                                                {left, h * 0.5f - 50.0f}, StateFunctor{this}, "Next Level",
                                                screen::kButtonSize, screen::kBodyFont, screen::kVictoryBlue));
        m_window->AddComponent("QuitButton", new UI_C_ClassButton<Functor>({left, h * 0.5f}, Functor{this},
                                                                           "Back to Main Menu", screen::kButtonSize,
                                                                           screen::kBodyFont, screen::kVictoryBlue));
    }
    else
    {
        // The last level has this one button, and it leads to the credits.
        m_window->AddComponent("Victory!", new UI_C_ClassButton<CreditsFunctor>(
                                               {left, h * 0.5f - 50.0f}, CreditsFunctor{this}, "Victory!",
                                               screen::kButtonSize, screen::kBodyFont, screen::kVictoryBlue));
    }

    // Once per victory, whatever builds the overlay again.
    if (!m_recorded)
    {
        // Set before the attempt, so a failure is reported once and not tried again when the
        // overlay is rebuilt.
        m_recorded = true;
        try
        {
            RecordHighScore(m_score);
        }
        catch (const std::exception& error)
        {
            // The player's run goes on; the list stays as it was.
            engine.GetTracer().SetKindForLine(Tracer::kKindError)
                << "The score " << m_score << " could not be recorded: " << error.what() << std::endl;
        }
    }

    m_window->AddComponent("Score", new UI_C_Text({left, h * 0.5f - 100.0f}, "Score: " + std::to_string(m_score),
                                                  screen::kTitleFont, kScoreColour));
    GraphicsSystem& graphics = engine.GetGraphicsSystem();
    // Read before either branch below changes the setting; OnShutdown puts this value back.
    m_bloomOnLeave = graphics.IsBloomEnabled();
    if (m_lastLevel)
    {
        graphics.SetBloomEnabled(false);
        // Only the last level has a picture. An earlier one is retired first, so that initialising
        // again does not leave two.
        RetireScreenObject(GetData()->GetObjectManager(), m_picture);
        m_picture = CreatePicture(this, "winscreen_01.png", Transformation({0.0f, 0.0f}, 0.0f, size), true);
    }
    else
    {
        graphics.SetBloomEnabled(true);
    }
    ClearCamera();
}

// Steps through the pictures: the first stays for kFirstFrameTime, the later ones for kFrameTime.
// The time restarts from zero at each change, so a long frame moves on by one picture and skips
// none.
void VictoryGameState::UpdateAnimation(float dt)
{
    m_elapsed += dt;
    if (!m_animationStarted)
    {
        if (m_elapsed > kFirstFrameTime)
        {
            m_elapsed = 0.0f;
            m_animationStarted = true;
            if (m_picture != nullptr)
                m_picture->GetComponent<SpriteComponent>("Default")->SetTexture("winscreen_02.png");
        }
    }
    else if (m_frameNumber <= kLastFrame)
    {
        if (m_elapsed > kFrameTime)
        {
            m_elapsed = 0.0f;
            // m_frameNumber names the picture to show next and is raised afterwards; the fixed "0"
            // in the name fits single digits only.
            if (m_picture != nullptr)
                m_picture->GetComponent<SpriteComponent>("Default")->SetTexture(
                    "winscreen_0" + std::to_string(m_frameNumber) + ".png");
            ++m_frameNumber;
        }
    }
    else
    {
        using namespace screen;
        if (KeyTriggered(kKeyEnter) || KeyTriggered(kKeyEscape) || PadTriggered(kPadB) || PadTriggered(kPadA))
            Leave(&BackToMenu);
    }
}

void VictoryGameState::OnUpdate(float* dt)
{
    using namespace screen;
    // Tells whether Enter went to the focused button, so that the same press is not used again
    // below.
    const bool enterUsed = NavigateWithKeys(m_window.get());
    const bool back = KeyTriggered(kKeyEscape) || PadTriggered(kPadB);
    if (m_lastLevel)
    {
        if (back)
            Leave(&ToCredits);
    }
    else
    {
        if (back)
            Leave(&BackToMenu);
        // With the focus on "Back to Main Menu", Enter must not ask for the next level as well.
        if ((KeyTriggered(kKeyEnter) && !enterUsed) || PadTriggered(kPadA))
            Advance();
    }
    StorePadState();

    // Comes after the input, so a request made above is carried out in the same update, and one
    // made by a button during the draw in the next.
    if (m_advanceRequested)
    {
        // If Escape and Enter arrive in one frame, Leave has already set m_left and the way back
        // wins over the next level.
        if (!m_left)
        {
            m_left = true;
            States().Unpause();
            // A new instance goes to the loading screen, so the held level remains untouched.
            if (m_nextLevel)
                ::SetGameState(new LoadingScreenGameState(m_nextLevel->NewInstance()));
            else
                ::PopGameState();
        }
        // The flag stays set, so later updates also stop here until OnLoad clears it.
        return;
    }
    if (m_lastLevel)
        UpdateAnimation(*dt);
}

void VictoryGameState::OnShutdown()
{
    m_pad.HideAll();
    GetEngine()->GetGraphicsSystem().SetBloomEnabled(m_bloomOnLeave);
}

// Forgets the picture with the unloaded state, so a later initialise does not hand an old pointer
// to RetireScreenObject; null is also what UpdateAnimation tests for.
void VictoryGameState::OnUnload() { m_picture = nullptr; }

void VictoryGameState::DrawUI()
{
    if (m_window)
        m_window->Draw();
}

GameState* VictoryGameState::NewInstance()
{
    // Copies the next level instead of sharing it, so the new overlay has an instance of its own.
    return new VictoryGameState(m_nextLevel ? m_nextLevel->NewInstance() : nullptr, m_score, m_lastLevel);
}
