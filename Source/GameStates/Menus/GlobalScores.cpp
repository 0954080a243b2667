/*
 * Builds the score list as text once, in OnInitialize, and afterwards only draws it and waits for
 * a way out. The rows come from ReadHighScores, which sorts them and may itself write the default
 * file, or throw when that write fails. The window is held by value, so drawing needs no null
 * test.
 */
#include "GameStates/Menus/GlobalScores.h"

#include <string>

#include <glm/vec4.hpp>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/HighScores.h"
#include "GameStates/Menus/ScreenFunctors.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/ScreenObjects.h"
#include "GameStates/UI/UI_C_ClassButton.h"
#include "GameStates/UI/UI_C_Text.h"
#include "Graphics/SpriteComponent.h"

namespace
{
constexpr float kFirstRow = 152.0f;   // pixels from the window top
constexpr float kRowHeight = 52.0f;   // pixels: one line of the title font
// Half the width of "HIGH SCORES" in the title font.
constexpr float kTitleHalfWidth = 95.333336f;  // pixels
// The title font's digits are about this wide.
constexpr float kDigitWidth = 26.0f;  // pixels
}  // namespace

GlobalScores::GlobalScores() : GameState(kStateMenu, new GameStateBaseData(true)) {}

void GlobalScores::OnLoad() { GetData()->CreateDefaultCamera(); }

void GlobalScores::OnInitialize()
{
    const glm::vec2 size = screen::WindowSize();
    const float cx = size.x * 0.5f;
    // Assigning a fresh window drops the components of an earlier initialization, so the names
    // below are free again.
    m_window = UI_Window({0.0f, 0.0f}, size, 0.0f, "High Scores", UI_Window::kUnsavedScreenFlags);
    m_window.AddComponent("Title", new UI_C_Text({cx - kTitleHalfWidth, 100.0f}, std::string("HIGH SCORES"),
                                                 screen::kTitleFont, screen::kWhite));
    float y = kFirstRow;
    for (const std::uint32_t score : ReadHighScores())
    {
        std::string text = ScoreToString(score);
        // The division is an integer one: five digits give 2 * 26 = 52, so with the centre at 960
        // the row starts at x = 908. The size must be read before std::move takes the text.
        const float halfWidth = static_cast<float>(text.size() / 2) * kDigitWidth;
        // The row position makes the name unique: Score##152, Score##204, Score##256. Equal scores
        // therefore still get separate components.
        m_window.AddComponent("Score##" + std::to_string(static_cast<int>(y)),
                              new UI_C_Text({cx - halfWidth, y}, std::move(text), screen::kTitleFont, screen::kWhite));
        y += kRowHeight;
    }

    // A background left from an earlier initialization is retired first, so that only one remains.
    RetireScreenObject(GetData()->GetObjectManager(), m_background);
    m_background = GetData()->GetObjectManager().CreateObject("Background", 1, Transformation({0.0f, 0.0f}, 0.0f, size));
    m_background->AddComponent(new SpriteComponent("MenuBackground.jpg", 8, glm::vec4(1.0f), "Default"), "Default");

    m_pad.HideAll();
    if (screen::PadConnected())
    {
        // Offsets are fractions of the width: at 1920 wide, 70 takes about 0.036 off the column
        // and -900 becomes about -0.469.
        const float x = screen::PadColumn(275.0f);
        m_pad.Show("B_Button", "XboxOne_B.png", {x - 70.0f / size.x, -900.0f / size.x}, screen::kPadPictureScale);
    }
    m_window.AddComponent("BackButton", new UI_C_ClassButton<screen::PopStateFunctor>(
                                            {size.x * 0.5f - 100.0f, size.y * 0.5f + 200.0f},
                                            screen::PopStateFunctor{}, "Back", screen::kButtonSize,
                                            screen::kBodyFont, screen::kVisibleGrey));
}

void GlobalScores::OnShutdown()
{
    m_pad.HideAll();
    RetireScreenObject(GetData()->GetObjectManager(), m_background);
}

void GlobalScores::OnUpdate(float* /*dt*/)
{
    screen::NavigateWithKeys(&m_window);
    if (screen::PadTriggered(screen::kPadB) || screen::KeyTriggered(screen::kKeyEscape))
        ::PopGameState();
    screen::StorePadState();
}

void GlobalScores::DrawUI() { m_window.Draw(); }

GameState* GlobalScores::NewInstance() { return new GlobalScores(); }
