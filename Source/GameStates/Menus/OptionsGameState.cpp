/*
 * Runs one options screen in two forms, chosen by m_openedFromMenu: a short list pushed over the
 * main menu, or the pause list over a level. OnInitialize builds the matching window and pad
 * pictures, and OnUpdate calls the matching handler. The menu form pushes its sub-screens and pops
 * itself, while the pause form overlays them and closes with Unpause. Leaving a level and quitting
 * ask first through the shared m_confirmation. When the pad opens that question, a confirm-mode
 * flag gives A and B their meaning as accept and cancel until the screen is rebuilt.
 */
#include "GameStates/Menus/OptionsGameState.h"

#include <string>

#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Engine.h"
#include "GameStates/Menus/AudioOptionsState.h"
#include "GameStates/Menus/CheatsGameState.h"
#include "GameStates/Menus/ControlOptionsState.h"
#include "GameStates/Menus/ScreenFunctors.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/UI_C_ClassButton.h"

namespace
{
constexpr glm::vec2 kConfirmPadScale{0.0952381f, 0.16666667f};
// In a level the pause list's seven entries are centred a little above the window's middle (45 %
// of its height from the top), so that "Quit Game" stays clear of the HUD's clock at the bottom;
// the pad pictures beside them move up as much (in device units, twice the share of the height).
constexpr float kPauseMiddle = 0.45f;
constexpr float kPausePadLift = 2.0f * (0.5f - kPauseMiddle);

// "Back to Menu" from the menu; "Resume" in a level.
struct ResumeFunctor
{
    bool openedFromMenu;
    void operator()() const
    {
        if (openedFromMenu)
            ::PopGameState();
        else
            GetEngine()->GetGameStateManager()->Unpause();
    }
};

struct FSFunctor
{
    // Only asks for the toggle; OnUpdate carries it out at its start, outside the drawing of this
    // button.
    void operator()() const { screen::RequestFullScreenToggle(); }
};

// "Return to Menu" and "Quit Game": a confirmation whose "Yes" does the deed.
struct ConfirmFunctor
{
    Confirmation* confirmation;
    const char* message;
    // A plain function pointer, so an action cannot capture the screen: ReturnToMenu and QuitGame
    // work without an instance.
    void (*action)();
    void operator()() const { confirmation->Open(message, action); }
};

void PushRequest(GameState* state) { ::PushGameState(state); }
// The pause list's counterpart of PushRequest: its sub-screens go over the paused level as
// overlays, not as ordinary stacked states.
void PushOverlayRequest(GameState* state) { ::PushOverlayState(state); }
void QuitGame() { screen::Quit(); }
}  // namespace

OptionsGameState::OptionsGameState(bool openedFromMenu)
    : GameState(kStateMenu, new GameStateBaseData(true)), m_openedFromMenu(openedFromMenu)
{
}

OptionsGameState::~OptionsGameState() = default;

// Unpause alone closes the pause screen, as "Resume" shows, so the pop before it is what takes the
// level away and leaves the menu stacked below it.
void OptionsGameState::ReturnToMenu()
{
    ::PopGameState();
    GetEngine()->GetGameStateManager()->Unpause();
}

void OptionsGameState::OnInitialize()
{
    // Both flags go down on every build; LeavePadConfirmation relies on this to end the confirm
    // mode.
    m_returnConfirmMode = false;
    m_quitConfirmMode = false;
    // A rebuild closes a confirmation that is still open.
    m_confirmation.Close();
    m_pad.HideAll();
    const glm::vec2 size = screen::WindowSize();
    m_width = size.x;
    m_height = size.y;
    // Kept, like the width, because OpenPadConfirmation places its pictures from it later.
    m_padColumn = screen::PadColumn(300.0f);
    if (m_openedFromMenu)
        BuildMenuLayout(size.x, size.y);
    else
        BuildPauseLayout(size.x, size.y);
}

void OptionsGameState::BuildMenuLayout(float w, float h)
{
    using screen::StateFunctor;
    m_window = std::make_unique<UI_Window>(glm::vec2(-1.0f, -1.0f), glm::vec2(w, h), 0.0f, "OptionsWindow",
                                           UI_Window::kScreenFlags);
    if (screen::PadConnected())
    {
        const float x = m_padColumn;
        // These follow the buttons from top to bottom, so A belongs to fullscreen, Y to audio, X
        // to controls and B to back; UpdateFromMenu must keep the same pairing.
        m_pad.Show("A_Button", "XboxOne_A.png", {x, 175.0f / w}, screen::kPadPictureScale);
        m_pad.Show("Y_Button", "XboxOne_Y.png", {x, 0.0f}, screen::kPadPictureScale);
        m_pad.Show("X_button", "XboxOne_X.png", {x, -180.0f / w}, screen::kPadPictureScale);
        m_pad.Show("B_Button", "XboxOne_B.png", {x, -350.0f / w}, screen::kPadPictureScale);
    }
    // The rows are 50 pixels apart. At 1280 by 720, x is 540, and fullscreen, audio, controls and
    // back lie at y 260, 310, 360 and 410, which is not the order they are added in.
    const float left = w * 0.5f - 100.0f;
    const float middle = h * 0.5f;
    m_window->AddComponent("ResumeButton",
                           new UI_C_ClassButton<ResumeFunctor>({left, middle + 50.0f}, ResumeFunctor{true},
                                                               "Back to Menu", screen::kButtonSize, screen::kBodyFont,
                                                               screen::kInvisibleGrey));
    m_window->AddComponent("ControlsButton", new UI_C_ClassButton<StateFunctor>(
                                                 {left, middle},
                                                 StateFunctor{std::make_unique<ControlOptionsState>(true), &PushRequest},
                                                 "Controls", screen::kButtonSize, screen::kBodyFont,
                                                 screen::kInvisibleGrey));
    m_window->AddComponent("ToggleFS", new UI_C_ClassButton<FSFunctor>({left, middle - 100.0f}, FSFunctor{},
                                                                       "Toggle Fullscreen", screen::kButtonSize,
                                                                       screen::kBodyFont, screen::kInvisibleGrey));
    m_window->AddComponent("AudioButton", new UI_C_ClassButton<StateFunctor>(
                                              {left, middle - 50.0f},
                                              StateFunctor{std::make_unique<AudioOptionsState>(true), &PushRequest},
                                              "Audio", screen::kButtonSize, screen::kBodyFont,
                                              screen::kInvisibleGrey));
}

void OptionsGameState::BuildPauseLayout(float w, float h)
{
    using screen::StateFunctor;
    m_window = std::make_unique<UI_Window>(glm::vec2(-1.0f, -1.0f), glm::vec2(w, h), 0.5f, "OptionsWindow",
                                           UI_Window::kScreenFlags);
    if (screen::PadConnected())
    {
        // Beside the seven entries, top to bottom: the pad's picture and its height in pixels.
        struct PadPicture
        {
            const char* name;
            const char* picture;
            float y;
        };
        // Same order as the buttons below, and the same pairing as the presses in UpdateAsPause: A
        // resume, Y controls, X fullscreen, left audio, right cheats, B return, back quit. A
        // change to one must be made in all three.
        static const PadPicture kPictures[] = {
            {"A_Button", "XboxOne_A.png", 350.0f},           {"Y_Button", "XboxOne_Y.png", 175.0f},
            {"X_button", "XboxOne_X.png", -5.0f},            {"Dleft_Button", "XboxOne_Dpad_Left.png", -185.0f},
            {"Dright_Button", "XboxOne_Dpad_Right.png", -370.0f}, {"B_Button", "XboxOne_B.png", -550.0f},
            {"Select_Button", "XboxOne_Windows.png", -715.0f},
        };
        // At a width of 1920 the top picture lies at 350 / 1920 + 0.1, about 0.282, and the lowest
        // at about -0.272.
        for (const PadPicture& pad : kPictures)
            m_pad.Show(pad.name, pad.picture, {m_padColumn, pad.y / w + kPausePadLift}, screen::kPadPictureScale);
    }
    const float left = w * 0.5f - 100.0f;
    // At a height of 720 this is 324, and the seven rows run from 174 to 474.
    const float middle = h * kPauseMiddle;
    auto add = [&](const char* name, UI_C_Base* button) { m_window->AddComponent(name, button); };
    add("ResumeButton", new UI_C_ClassButton<ResumeFunctor>({left, middle - 150.0f}, ResumeFunctor{false}, "Resume",
                                                            screen::kButtonSize, screen::kBodyFont,
                                                            screen::kInvisibleGrey));
    add("ControlsButton", new UI_C_ClassButton<StateFunctor>(
                              {left, middle - 100.0f},
                              StateFunctor{std::make_unique<ControlOptionsState>(false), &PushOverlayRequest},
                              "Controls", screen::kButtonSize, screen::kBodyFont, screen::kInvisibleGrey));
    add("ToggleFS", new UI_C_ClassButton<FSFunctor>({left, middle - 50.0f}, FSFunctor{}, "Toggle Fullscreen",
                                                    screen::kButtonSize, screen::kBodyFont, screen::kInvisibleGrey));
    add("AudioButton", new UI_C_ClassButton<StateFunctor>(
                           {left, middle},
                           StateFunctor{std::make_unique<AudioOptionsState>(false), &PushOverlayRequest}, "Audio",
                           screen::kButtonSize, screen::kBodyFont, screen::kInvisibleGrey));
    add("CheatsButton", new UI_C_ClassButton<StateFunctor>(
                            {left, middle + 50.0f}, StateFunctor{std::make_unique<CheatsGameState>(), &PushOverlayRequest},
                            "Cheats", screen::kButtonSize, screen::kBodyFont, screen::kInvisibleGrey));
    add("ReturnButton", new UI_C_ClassButton<ConfirmFunctor>(
                            {left, middle + 100.0f}, ConfirmFunctor{&m_confirmation, kReturnMessage, &ReturnToMenu},
                            "Return to Menu", screen::kButtonSize, screen::kBodyFont, screen::kInvisibleGrey));
    add("QuitButton", new UI_C_ClassButton<ConfirmFunctor>(
                          {left, middle + 150.0f}, ConfirmFunctor{&m_confirmation, kQuitMessage, &QuitGame},
                          "Quit Game", screen::kButtonSize, screen::kBodyFont, screen::kInvisibleGrey));
    ClearCamera();
}

void OptionsGameState::OnShutdown()
{
    m_pad.HideAll();
    // The windows stay until the next initialise or the screen's end: a request that a button
    // makes can shut the screen down while that button is being drawn.
    m_confirmation.Close();
}

// Serves the pad presses: besides opening the question, it swaps the list's pictures for accept
// and cancel and sets the flag that UpdateAsPause reads. The flag and the opening belong together,
// since a set flag with a closed confirmation is taken as a "No".
void OptionsGameState::OpenPadConfirmation(PadConfirm which)
{
    m_pad.HideAll();
    if (screen::PadConnected())
    {
        m_pad.Show("Accept_button", "XboxOne_A.png", {m_padColumn - 90.0f / m_width, -600.0f / m_width},
                   kConfirmPadScale);
        m_pad.Show("Cancel_Button", "XboxOne_B.png", {m_padColumn + 515.0f / m_width, -600.0f / m_width},
                   kConfirmPadScale);
    }
    if (which == PadConfirm::Return)
    {
        m_returnConfirmMode = true;
        m_confirmation.Open(kPadReturnMessage, &ReturnToMenu);
    }
    else
    {
        m_quitConfirmMode = true;
        m_confirmation.Open(kPadQuitMessage, &QuitGame);
    }
}

// Restores the list by a full rebuild, which clears both flags, closes the confirmation and shows
// the entries' pictures again. It replaces m_window, so it is called from the update and not from
// a button.
void OptionsGameState::LeavePadConfirmation()
{
    m_pad.Hide("Accept_button");
    m_pad.Hide("Cancel_Button");
    OnInitialize();
}

void OptionsGameState::UpdateFromMenu()
{
    using namespace screen;
    if (PadTriggered(kPadB) || KeyTriggered(kKeyEscape))
    {
        ::PopGameState();
        PlaySound(kBackSound);
    }
    if (PadTriggered(kPadA))
        RequestFullScreenToggle();
    if (PadTriggered(kPadY))
        ::PushGameState(new AudioOptionsState(true));
    if (PadTriggered(kPadX))
        ::PushGameState(new ControlOptionsState(true));
}

void OptionsGameState::UpdateAsPause()
{
    using namespace screen;
    GameStateManager& states = *GetEngine()->GetGameStateManager();
    // A confirmation opened from the pad but closed with its "No" button ends the confirm mode.
    if ((m_returnConfirmMode || m_quitConfirmMode) && !m_confirmation.IsOpen())
        LeavePadConfirmation();

    // After a "No", both flags are already down here, so the list's shortcuts work again in the
    // same frame. In confirm mode they are blocked, and of the pad buttons just A and B below are
    // read.
    if (!m_returnConfirmMode && !m_quitConfirmMode)
    {
        if (PadTriggered(kPadY))
            ::PushOverlayState(new ControlOptionsState(false));
        if (PadTriggered(kPadX))
            RequestFullScreenToggle();
        if (PadTriggered(kPadLeft))
            ::PushOverlayState(new AudioOptionsState(false));
        if (PadTriggered(kPadRight))
            ::PushOverlayState(new CheatsGameState());
        if (PadTriggered(kPadStart) || KeyTriggered(kKeyEscape))
            states.Unpause();
        if (PadTriggered(kPadBack))
            OpenPadConfirmation(PadConfirm::Quit);
    }
    if (PadTriggered(kPadA))
    {
        // Accepting a return with A does the same as the confirmation's "Yes": the pop here and
        // the Unpause at the end match ReturnToMenu.
        if (m_returnConfirmMode)
        {
            m_pad.Hide("Accept_button");
            m_pad.Hide("Cancel_Button");
            ::PopGameState();
            PlaySound(kBackSound);
        }
        else if (m_quitConfirmMode)
        {
            m_pad.Hide("Accept_button");
            m_pad.Hide("Cancel_Button");
            Quit();
            PlaySound(kBackSound);
        }
        // Runs for each A press; with no confirm mode set, it is the plain "Resume".
        states.Unpause();
    }
    if (PadTriggered(kPadB))
    {
        PlaySound(kBackSound);
        if (m_quitConfirmMode || m_returnConfirmMode)
            LeavePadConfirmation();
        else
            OpenPadConfirmation(PadConfirm::Return);
    }
}

void OptionsGameState::OnUpdate(float* /*dt*/)
{
    // Comes first, so a toggle asked for during the last update or draw happens before the window
    // is used for navigation.
    screen::RunPendingFullScreenToggle();
    // Comes before the handlers, so a "No" pressed with Enter has closed the confirmation by the
    // time UpdateAsPause looks, and the mode ends in this update.
    screen::NavigateWithKeys(m_confirmation.IsOpen() ? m_confirmation.GetWindow() : m_window.get());
    if (m_openedFromMenu)
        UpdateFromMenu();
    else
        UpdateAsPause();
    screen::StorePadState();
}

void OptionsGameState::DrawUI() { m_confirmation.DrawInsteadOf(m_window.get()); }

// The new instance must keep the flag, or a pause screen would come back as the menu's list.
GameState* OptionsGameState::NewInstance() { return new OptionsGameState(m_openedFromMenu); }
