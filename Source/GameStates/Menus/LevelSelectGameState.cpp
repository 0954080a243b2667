/*
 * Builds a window of three level buttons and a back button, with pad pictures beside them when a
 * pad is connected, and checks the matching shortcuts each frame. Buttons and shortcuts lead to
 * the same requests: a level goes inside a loading screen that replaces this state, and back pops
 * it. OnInitialize creates the window that OnUpdate and DrawUI use.
 */
#include "GameStates/Menus/LevelSelectGameState.h"

#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Levels/W1_L1GameState.h"
#include "GameStates/Levels/W1_L2GameState.h"
#include "GameStates/Levels/W1_L3GameState.h"
#include "GameStates/Menus/LoadingScreenGameState.h"
#include "GameStates/Menus/ScreenFunctors.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/UI_C_ClassButton.h"

namespace
{
constexpr glm::vec2 kPadScale{0.074074075f, 0.11111111f};

// A level button: the level's fresh instance behind a loading screen, replacing the level select.
void StartBehindLoadingScreen(GameState* level) { ::SetGameState(new LoadingScreenGameState(level)); }
}  // namespace

LevelSelectGameState::LevelSelectGameState() : GameState(kStateMenu, new GameStateBaseData(true)) {}

LevelSelectGameState::~LevelSelectGameState() = default;

void LevelSelectGameState::OnLoad()
{
    GetData()->CreateDefaultCamera();
    // The menu's key and pad shortcut pushes this screen without stopping the menu's music, so the
    // stop has to happen here.
    screen::StopSound(screen::kMenuMusic);
}

void LevelSelectGameState::OnInitialize()
{
    using screen::StateFunctor;
    const glm::vec2 size = screen::WindowSize();
    const float w = size.x;
    const float h = size.y;
    m_window = std::make_unique<UI_Window>(glm::vec2(-1.0f, -1.0f), size, 0.0f, "LevelSelectWindow",
                                           UI_Window::kScreenFlags);
    // Pictures of an earlier build go first; if the pad has since been unplugged, none are shown
    // again.
    m_pad.HideAll();
    if (screen::PadConnected())
    {
        const float x = screen::PadColumn(350.0f);
        m_pad.Show("A_Button", "XboxOne_A.png", {x, 350.0f / w}, kPadScale);
        m_pad.Show("Y_Button", "XboxOne_Y.png", {x, 175.0f / w}, kPadScale);
        m_pad.Show("X_Button", "XboxOne_X.png", {x, 0.0f}, kPadScale);
        m_pad.Show("B_Button", "XboxOne_B.png", {x, -900.0f / w}, kPadScale);
    }
    // Takes ownership of the level it is given and places the button from the window's middle: in
    // a 1280 by 720 window, y = -150 gives the position (540, 210).
    auto levelButton = [&](const char* name, const char* label, GameState* level, float y) {
        m_window->AddComponent(name, new UI_C_ClassButton<StateFunctor>(
                                         {w * 0.5f - 100.0f, h * 0.5f + y},
                                         StateFunctor{std::unique_ptr<GameState>(level), &StartBehindLoadingScreen},
                                         label, screen::kButtonSize, screen::kBodyFont, screen::kVisibleGrey));
    };
    m_window->AddComponent("BackButton", new UI_C_ClassButton<screen::PopStateFunctor>(
                                             {w * 0.5f - 100.0f, h * 0.5f + 200.0f}, screen::PopStateFunctor{},
                                             "Back", screen::kButtonSize, screen::kBodyFont, screen::kVisibleGrey));
    levelButton("LevelOneButton", "World 1: Level 1", new W1_L1GameState(), -150.0f);
    levelButton("LevelTwoButton", "World 1: Level 2", new W1_L2GameState(), -100.0f);
    levelButton("LevelThreeButton", "World 1: Level 3", new W1_L3GameState(), -50.0f);
}

// The window stays until the next initialise or the screen's end: a request that a button
// makes can shut the screen down while that button is being drawn.
void LevelSelectGameState::OnShutdown() { m_pad.HideAll(); }

void LevelSelectGameState::OnUpdate(float* /*dt*/)
{
    using namespace screen;
    // Comes before the shortcuts because its result says whether Enter already pressed a focused
    // button; without that test, Enter on level 2 would also request level 1.
    const bool enterUsed = NavigateWithKeys(m_window.get());
    if (PadTriggered(kPadA) || (KeyTriggered(kKeyEnter) && !enterUsed) || KeyTriggered(kKey1))
        ::SetGameState(new LoadingScreenGameState(new W1_L1GameState()));
    if (PadTriggered(kPadY) || KeyTriggered(kKey2))
        ::SetGameState(new LoadingScreenGameState(new W1_L2GameState()));
    if (PadTriggered(kPadX) || KeyTriggered(kKey3))
        ::SetGameState(new LoadingScreenGameState(new W1_L3GameState()));
    if (PadTriggered(kPadB) || KeyTriggered(kKeyEscape))
        ::PopGameState();
    // Stays last: the pad checks above must run before the pad state is stored.
    StorePadState();
}

void LevelSelectGameState::DrawUI()
{
    // No window exists before the first initialise.
    if (m_window)
        m_window->Draw();
}

GameState* LevelSelectGameState::NewInstance() { return new LevelSelectGameState(); }
