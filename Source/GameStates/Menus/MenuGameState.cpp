/*
 * Builds the main menu's scene, window and music, keeps them moving each frame and turns presses
 * into requests for other screens. Release and ReleasePictures undo what OnInitialize makes, so it
 * can run again after a pushed screen pops or a confirmation is declined. Buttons push a loading
 * screen that carries the target, while keys and pad push the target directly. m_confirmMode, set
 * when the keys or pad open the quit confirmation, switches OnUpdate to the accept and cancel
 * presses. Sparks keep themselves going: each SpawnSparks schedules the next, which runs only
 * while its chain number is current.
 */
#include "GameStates/Menus/MenuGameState.h"

#include <string>
#include <utility>

#include <glm/vec4.hpp>

#include "Audio/DynamicSoundComponent.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/CreditsGameState.h"
#include "GameStates/Menus/GlobalScores.h"
#include "GameStates/Menus/LevelSelectGameState.h"
#include "GameStates/Menus/LoadingScreenGameState.h"
#include "GameStates/Menus/OptionsGameState.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/ScreenObjects.h"
#include "GameStates/UI/UI_C_ClassButton.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/Curves.h"
#include "Graphics/EffectHelpers.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Gpu/TextureLoader.h"
#include "Graphics/SpriteComponent.h"

namespace
{
// The pad pictures beside the menu entries are larger than elsewhere.
constexpr glm::vec2 kMenuPadScale{0.11111111f, 0.16666667f};

// A menu button: a fresh instance of the held screen behind a loading screen, handed to the
// request; the menu music stops first.
struct StateFunctor
{
    // Stays with the button as a pattern: each press passes on NewInstance(), not this object, so
    // a second press still has something to copy.
    std::unique_ptr<GameState> state;
    std::function<void(GameState*)> request;
    void operator()() const
    {
        screen::StopSound(screen::kMenuMusic);
        request(new LoadingScreenGameState(state->NewInstance()));
    }
};

// "QuitGameButton": the quit confirmation; its "Yes" quits, its "No" closes it.
struct ConfirmFunctor
{
    // Points into the menu itself. The class declares the confirmation before the window, so the
    // window is destroyed first.
    Confirmation* confirmation;
    void operator()() const { confirmation->Open(MenuGameState::kQuitMessage, [] { screen::Quit(); }); }
};

void PushRequest(GameState* state) { ::PushGameState(state); }

GameObject* CreateSpriteObject(GameState& state, const char* name, const char* texture, int layer,
                               const glm::vec2& translation, const glm::vec2& scale)
{
    GameObject* const object =
        state.GetData()->GetObjectManager().CreateObject(name, 2, Transformation(translation, 0.0f, scale));
    object->AddComponent(new SpriteComponent(texture, layer, glm::vec4(1.0f), "Default"), "Default");
    return object;
}
}  // namespace

MenuGameState::MenuGameState() : GameState(kStateMenu, new GameStateBaseData(true)) {}

MenuGameState::~MenuGameState() = default;

void MenuGameState::OnLoad()
{
    const glm::vec2 size = screen::WindowSize();
    if (GameObject* camera = GetCamera())
    {
        camera->GetComponent<CameraComponent>("Default")->SetViewportSize(size.x, size.y);
        camera->GetComponent<TransformComponent>("Default")->SetScale(size);
    }
    Engine& engine = *GetEngine();
    // Input stays suspended while textures load. The resume below stands outside the loader test,
    // so it runs even when there is no loader.
    engine.SetInputSuspended(true);
    if (TextureLoader* textures = engine.GetGraphicsSystem().GetTextureLoader())
    {
        textures->FinishLoads();
        textures->LoadFolder("LevelOne");
    }
    engine.SetInputSuspended(false);
}

void MenuGameState::RetireObject(GameObject*& object) { RetireScreenObject(GetData()->GetObjectManager(), object); }

void MenuGameState::ReleasePictures()
{
    RetireObject(m_background);
    RetireObject(m_logo);
    RetireObject(m_mirrel);
    for (Spark& spark : m_sparks)
        RetireObject(spark.object);
    m_sparks.clear();
    m_pad.HideAll();
    m_confirmation.Close();
    // A spawn still scheduled belongs to the chain of the build just released.
    ++m_sparkChain;
}

void MenuGameState::Release()
{
    // Clears more than OnShutdown does: the window and the music player go too, so this must not
    // run from inside one of the window's own buttons.
    ReleasePictures();
    m_window.reset();
    if (m_music)
    {
        m_music->Shutdown();
        m_music.reset();
    }
}

void MenuGameState::OnInitialize()
{
    // Needed on every build, not just after a shutdown: LeaveConfirmMode calls this method while
    // the menu is still up.
    Release();
    const glm::vec2 size = screen::WindowSize();
    m_width = size.x;
    m_height = size.y;
    const float w = m_width;
    const float h = m_height;
    m_confirmMode = false;

    m_background = CreateSpriteObject(*this, "Background", "MenuBackground.jpg", 8, {0.0f, 0.0f}, size);
    m_logo = CreateSpriteObject(*this, "Orbrik_logo", "QX_Logo_frame_1.png", 15, {-0.6f, 0.6f}, {0.6f, 0.6f});
    m_mirrel = CreateSpriteObject(*this, "Mirrel", "mirrel.jpg", 13, {-10.0f, 52.0f}, {130.0f, 240.0f});
    m_logoTimer = 0.0f;
    m_logoFrame = 0;

    m_music = std::make_unique<DynamicSoundComponent>(screen::kMenuMusic, false);
    GraphicsSystem& graphics = GetEngine()->GetGraphicsSystem();
    graphics.SetBloomEnabled(true);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectTapeRewind, 0.25f, GraphicsSystem::kAllLayers);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectVignette, 0.5f, GraphicsSystem::kAllLayers);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectBlackAndWhite, 0.0f, GraphicsSystem::kAllLayers);
    m_music->Initialize();

    m_window = std::make_unique<UI_Window>(glm::vec2(w * 0.33333334f, h * 0.25f), size, 0.0f, " ",
                                           UI_Window::kUnsavedScreenFlags);

    if (screen::PadConnected())
    {
        // Kept in a member because the confirmation's pictures are placed from it. In a 1920 by
        // 1080 window: (120 + 384 - 775) / 2 + 600 = 464.5, and 464.5 / 1920 is about 0.242.
        m_padColumn = ((h * 0.11111111f + w * 0.2f - 775.0f) * 0.5f + w * 0.3125f) / w;
        m_pad.Show("A_Button", "XboxOne_A.png", {m_padColumn, 625.0f / w}, kMenuPadScale);
        m_pad.Show("Y_Button", "XboxOne_Y.png", {m_padColumn, 200.0f / w}, kMenuPadScale);
        m_pad.Show("Start_Button", "XboxOne_Menu.png", {m_padColumn, -225.0f / w}, kMenuPadScale);
        m_pad.Show("Select_Button", "XboxOne_Windows.png", {m_padColumn, -650.0f / w}, kMenuPadScale);
        m_pad.Show("B_Button", "XboxOne_B.png", {m_padColumn, -1100.0f / w}, kMenuPadScale);
    }

    // A third of the height; button heights are shares of it. At 1080 the buttons start at -21.6,
    // 108, 248.4, 378 and 507.6 and are 120, 120, 102.9, 100 and 120 high, so none overlaps the
    // next.
    const float row = h * 0.33333334f;
    // The labels are blank because the words are drawn in the background picture; each has a
    // different number of spaces, five down to one, so no two buttons share a label.
    m_window->AddComponent("LevelSelectButton",
                           new UI_C_ClassButton<StateFunctor>(
                               {w * 0.3125f, h * -0.02f},
                               StateFunctor{std::make_unique<LevelSelectGameState>(), &PushGameStateAndStopMusic},
                               "     ", {w * 0.2f, row * 0.33333334f}, screen::kBodyFont, screen::kInvisibleGrey));
    m_window->AddComponent("HighscoreButton", new UI_C_ClassButton<StateFunctor>(
                                                  {w * 0.3174603f, h * 0.1f},
                                                  StateFunctor{std::make_unique<GlobalScores>(), &PushRequest},
                                                  "    ", {w * 0.18181819f, row * 0.33333334f}, screen::kBodyFont,
                                                  screen::kInvisibleGrey));
    m_window->AddComponent("OptionsButton", new UI_C_ClassButton<StateFunctor>(
                                                {w * 0.33333334f, h * 0.23f},
                                                StateFunctor{std::make_unique<OptionsGameState>(true), &PushRequest},
                                                "   ", {w * 0.15384616f, row * 0.2857143f}, screen::kBodyFont,
                                                screen::kInvisibleGrey));
    m_window->AddComponent("CreditsButton",
                           new UI_C_ClassButton<StateFunctor>(
                               {w * 0.33333334f, h * 0.35f},
                               StateFunctor{std::make_unique<CreditsGameState>(), &PushGameStateAndStopMusic}, "  ",
                               {w * 0.14285715f, row * 0.2777778f}, screen::kBodyFont, screen::kInvisibleGrey));
    m_window->AddComponent("QuitGameButton", new UI_C_ClassButton<ConfirmFunctor>(
                                                 {w * 0.3125f, h * 0.47f}, ConfirmFunctor{&m_confirmation}, " ",
                                                 {w * 0.2f, row * 0.33333334f}, screen::kBodyFont,
                                                 screen::kInvisibleGrey));
    SpawnSparks();
}

// The window stays until the next initialise or the menu's end (a request that a button makes
// can shut the menu down while that button is being drawn), and so does the music player: music
// the menu started plays on in the screens that keys push over it.
void MenuGameState::OnShutdown()
{
    ReleasePictures();
    GraphicsSystem& graphics = GetEngine()->GetGraphicsSystem();
    graphics.SetEffectIntensity(GraphicsSystem::kEffectVignette, 0.5f, GraphicsSystem::kAllLayers);
    graphics.SetEffectEnabled(GraphicsSystem::kEffectTapeRewind, false, GraphicsSystem::kAllLayers);
}

void MenuGameState::UpdateLogo(float dt)
{
    m_logoTimer += dt;
    // With frames of 0.06 s the timer reaches 0.24 on the fourth, and the picture changes then.
    // The excess over 0.2 is dropped, not carried over.
    if (m_logoTimer <= kLogoFrameTime || m_logo == nullptr)
        return;
    m_logoFrame = m_logoFrame >= kLogoFrames ? 1 : m_logoFrame + 1;
    m_logoTimer = 0.0f;
    m_logo->GetComponent<SpriteComponent>("Default")->SetTexture("QX_Logo_frame_" + std::to_string(m_logoFrame) +
                                                                 ".png");
}

void MenuGameState::UpdateSparks(float dt)
{
    for (auto it = m_sparks.begin(); it != m_sparks.end();)
    {
        it->age += dt;
        if (it->age < kSparkLife)
        {
            ++it;
            continue;
        }
        RetireObject(it->object);
        it = m_sparks.erase(it);
    }
}

void MenuGameState::OpenQuitConfirmation()
{
    m_pad.HideAll();
    if (screen::PadConnected())
    {
        m_pad.Show("Accept_button", "XboxOne_A.png", {m_padColumn - 760.0f / m_width, -600.0f / m_width},
                   kMenuPadScale);
        m_pad.Show("Cancel_Button", "XboxOne_B.png", {m_padColumn - 160.0f / m_width, -600.0f / m_width},
                   kMenuPadScale);
    }
    // Set together with the opening below: OnUpdate takes this flag with a closed confirmation as
    // a "No" and leaves the mode.
    m_confirmMode = true;
    ConfirmFunctor{&m_confirmation}();
}

// Ends confirm mode by building the whole menu again, which brings back the entries' pad pictures
// and makes a new music player. It is called from OnUpdate and not from a button, since the
// rebuild destroys the window.
void MenuGameState::LeaveConfirmMode()
{
    m_pad.Hide("Accept_button");
    m_pad.Hide("Cancel_Button");
    OnInitialize();
}

void MenuGameState::OnUpdate(float* dt)
{
    UpdateLogo(*dt);
    UpdateSparks(*dt);
    if (m_music)
        m_music->Update(dt);

    // A confirmation opened from the keys but closed with its "No" button ends confirm mode too.
    if (m_confirmMode && !m_confirmation.IsOpen())
        LeaveConfirmMode();

    using namespace screen;
    // Read after the possible rebuild above, which replaces the window. The result keeps Enter on
    // a focused answer or entry from also counting as the plain Enter shortcut: Enter on "No" must
    // not quit.
    const bool enterUsed =
        NavigateWithKeys(m_confirmation.IsOpen() ? m_confirmation.GetWindow() : m_window.get());
    if (m_confirmMode)
    {
        if (PadTriggered(kPadA) || (KeyTriggered(kKeyEnter) && !enterUsed) || KeyTriggered(kKeyY))
        {
            m_pad.Hide("Accept_button");
            m_pad.Hide("Cancel_Button");
            Quit();
        }
        if (m_confirmMode && (PadTriggered(kPadB) || KeyTriggered(kKeyEscape) || KeyTriggered(kKeyN)))
            LeaveConfirmMode();
    }
    else
    {
        if (PadTriggered(kPadA) || (KeyTriggered(kKeyEnter) && !enterUsed))
            ::PushGameState(new LevelSelectGameState());
        if (PadTriggered(kPadY))
            ::PushGameState(new GlobalScores());
        if (PadTriggered(kPadStart))
            ::PushGameState(new OptionsGameState(true));
        if (PadTriggered(kPadBack))
            ::PushGameState(new CreditsGameState());
        if (PadTriggered(kPadB) || KeyTriggered(kKeyEscape))
            OpenQuitConfirmation();
    }
    StorePadState();
}

void MenuGameState::DrawUI() { m_confirmation.DrawInsteadOf(m_window.get()); }

GameState* MenuGameState::NewInstance() { return new MenuGameState(); }

void MenuGameState::SpawnSparks()
{
    const unsigned width = screen::WindowWidth();
    const unsigned height = screen::WindowHeight();
    GameObjectManager& objects = GetData()->GetObjectManager();
    // The limit is drawn anew at each test. With RandomUnit from 0 to below 1 it is 1 or 2: the
    // first spark always comes, a second one when the second draw is at least 0.5.
    for (int i = 0; i < static_cast<int>(2.0f * RandomUnit() + 1.0f); ++i)
    {
        const glm::vec2 v = RandomVec2({0.53f, -0.6f}, {1.35f, 0.55f});
        ArchetypeObjectRequest request;
        request.archetype = "sparkEffect";
        request.name = "spark2";
        // At 1920 by 1080 the sparks spread from about 254 to 648 in x and from -324 to 297 in y.
        // The divisions are on whole numbers, so a remainder is dropped before the scaling.
        request.position = {static_cast<float>(width / 4) * v.x, static_cast<float>(height / 2) * v.y};
        request.initialize = true;
        m_sparks.push_back({objects.CreateArchetypeObject(request), 0.0f});
    }
    // The spawn runs only for this menu's latest chain, and only while the menu is the current
    // state: a menu put aside or deleted spawns nothing.
    const unsigned chain = m_sparkChain;
    // The next spawn comes 0.1 to 0.3 s later, again through this method, so the sparks recur
    // until a check below fails.
    DelayBySeconds(0.1f + 0.20000002f * RandomUnit(), [this, chain] {
        GameStateManager* const states = GetEngine()->GetGameStateManager();
        // The order matters: the pointer comparison uses only the address, and m_sparkChain is
        // read only once this menu is known to be the current state. Swapped, the read could touch
        // a deleted menu.
        if (states != nullptr && states->GetGameState() == this && chain == m_sparkChain)
            SpawnSparks();
    });
}

void MenuGameState::StopMusic()
{
    // The player object stays until the next Release, which calls Shutdown on it again, so
    // Shutdown can run twice on one player.
    if (m_music)
        m_music->Shutdown();
}

void PushGameStateAndStopMusic(GameState* state)
{
    ::PushGameState(state);
    GameStateManager* const states = GetEngine()->GetGameStateManager();
    // The cast gives null when the state the manager reports after the push is not a menu, and
    // then nothing is stopped.
    if (auto* menu = dynamic_cast<MenuGameState*>(states->GetGameState()))
        menu->StopMusic();
}
