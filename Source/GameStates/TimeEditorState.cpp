/*
 * Moves a rewind cursor through the recorded frames while the level stands still, driven by held
 * input or, after a death, by itself for the first 120 frames. Building the overlay switches the
 * screen effects on and destroying it restores the normal look, with m_effectsSet tying the two
 * together. An update first copies the level's camera, then stops early during a cancel or the
 * automatic rewind, and only then reads input and passes time to the countdown. StartDeathTimeStop
 * chooses between this overlay and the game-over screen.
 */
#include "GameStates/TimeEditorState.h"

#include <cmath>

#include "Engine/Core/ActionSystem.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Levels/W1_L3GameState.h"
#include "GameStates/Overlays/GameOverGameState.h"
#include "Gameplay/Input/InputSystem.h"
#include "Gameplay/Player/PlayerController.h"
#include "Gameplay/Player/PlayerHud.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Hud/LevelTimer.h"
#include "Graphics/ParallaxComponent.h"

namespace
{
const char* const kParallaxName = "Parallax";

// The stopped look.
constexpr float kTapeIntensity = 2.0f;
constexpr float kTapeIntensityOnWorld = 0.1f;  // layer 9, the world's own objects
constexpr float kVignetteIntensity = 1.0f;
constexpr float kVignettePerBackground = 0.5f;  // deeper backgrounds darken more
constexpr float kGreyOnWorld = 0.2f;
// The normal look afterwards.
constexpr float kNormalVignette = 0.5f;
constexpr float kGhostGrey = 1.0f;
constexpr float kGhostTape = 2.0f;

constexpr int kWorldLayer = 9;
constexpr int kGhostLayer = 10;
constexpr int kForegroundLayer = 11;

// A function-local static is built on first use, so a finder can be installed at any point, even
// during static initialisation.
std::function<LevelTimer*()>& CountdownFinder()
{
    static std::function<LevelTimer*()> finder;
    return finder;
}

GameStateManager* States() { return GetEngine()->GetGameStateManager(); }
}  // namespace

// Replaces any earlier finder; an empty one switches the countdown off, since UpdateCountdown
// tests it before calling.
void TimeEditorState::SetCountdownFinder(std::function<LevelTimer*()> finder) { CountdownFinder() = std::move(finder); }

TimeEditorState::TimeEditorState(bool afterDeath)
    : GameState(kStateTimeStop, new GameStateBaseData(true), 0.0f), m_afterDeath(afterDeath)
{
    // A death with too short a history has nothing to rewind to (StartDeathTimeStop sends the
    // game to the game-over screen instead); such an overlay shows nothing.
    if (m_afterDeath && m_cursor.GetHistory().GetSize() < kDeathRewindFrames)
        return;
    SetStopEffects();
}

TimeEditorState::~TimeEditorState()
{
    // An overlay that set no effects has none to undo, and resetting here would alter a screen it
    // left alone.
    if (!m_effectsSet)
        return;
    GraphicsSystem& graphics = GetEngine()->GetGraphicsSystem();
    // The all-layer calls come first because they cover the ghosts' layer too; switching that
    // layer on again must follow them, or the ghosts would lose their look.
    graphics.SetEffectEnabled(GraphicsSystem::kEffectBlackAndWhite, false, GraphicsSystem::kAllLayers);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectVignette, kNormalVignette, GraphicsSystem::kAllLayers);
    graphics.SetEffectEnabled(GraphicsSystem::kEffectTapeRewind, false, GraphicsSystem::kAllLayers);
    graphics.SetEffectEnabled(GraphicsSystem::kEffectBlackAndWhite, true, kGhostLayer);
    graphics.SetEffectEnabled(GraphicsSystem::kEffectTapeRewind, true, kGhostLayer);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectBlackAndWhite, kGhostGrey, kGhostLayer);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectTapeRewind, kGhostTape, kGhostLayer);
}

// Sets an effect for all layers first and then overrides single layers; in the opposite order the
// all-layer value would overwrite the exceptions.
void TimeEditorState::SetStopEffects()
{
    GraphicsSystem& graphics = GetEngine()->GetGraphicsSystem();
    constexpr int all = GraphicsSystem::kAllLayers;
    graphics.SetEffectEnabled(GraphicsSystem::kEffectTapeRewind, true, all);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectTapeRewind, kTapeIntensity, all);
    graphics.SetEffectEnabled(GraphicsSystem::kEffectTapeRewind, false, kForegroundLayer);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectTapeRewind, kTapeIntensityOnWorld, kWorldLayer);
    graphics.SetEffectEnabled(GraphicsSystem::kEffectVignette, true, all);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectVignette, kVignetteIntensity, all);
    if (GameState* level = States() ? States()->GetGameState() : nullptr)
    {
        GameObject* parallax = level->GetData()->GetObjectManager().FindObjectOrNull(kParallaxName);
        if (parallax != nullptr && parallax->HasComponent<ParallaxComponent>())
        {
            const unsigned layers = parallax->GetComponent<ParallaxComponent>()->GetLayerCount();
            // Layer i gets 1.0 + 0.5 * i, so layer 0 keeps 1.0 and layer 3 gets 2.5; the parallax
            // indices serve directly as graphics layers.
            for (unsigned i = 0; i < layers; ++i)
                graphics.SetEffectIntensity(GraphicsSystem::kEffectVignette, kVignetteIntensity + kVignettePerBackground * i,
                                            static_cast<int>(i));
        }
    }
    graphics.SetEffectEnabled(GraphicsSystem::kEffectBlackAndWhite, true, all);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectBlackAndWhite, kGreyOnWorld, kWorldLayer);
    graphics.SetEffectIntensity(GraphicsSystem::kEffectBlackAndWhite, 0.0f, kForegroundLayer);
    m_effectsSet = true;
}

GameState* TimeEditorState::NewInstance() { return new TimeEditorState(false); }

bool TimeEditorState::CanEndTimeStop() const
{
    if (!m_afterDeath)
        return true;
    // A death whose history was too short has nothing to wait for.
    const bool rewindable = m_cursor.GetHistory().GetSize() >= kDeathRewindFrames;
    // With 300 frames recorded this is false at index 119 and true from 120; with 80 recorded it
    // is true at once.
    return !rewindable || m_cursor.GetIndex() >= kDeathRewindFrames;
}

bool TimeEditorState::StepBackOnce()
{
    if (m_cursor.GetHistory().IsCancelling() || !CanEndTimeStop())
        return false;
    const std::size_t before = m_cursor.GetIndex();
    m_cursor.StepBack();
    return m_cursor.GetIndex() != before;
}

bool TimeEditorState::StepForwardOnce()
{
    if (m_cursor.GetHistory().IsCancelling() || !CanEndTimeStop())
        return false;
    // From index 121 one more step to 120 is allowed; at 120 it is refused.
    if (m_afterDeath && m_cursor.GetIndex() <= kDeathRewindFrames)
        return false;
    const std::size_t before = m_cursor.GetIndex();
    m_cursor.StepForward();
    return m_cursor.GetIndex() != before;
}

void TimeEditorState::FollowLevelCamera()
{
    GameState* level = States()->GetGameState();
    GameObject* from = level != nullptr ? level->GetCamera() : nullptr;
    GameObject* to = GetCamera();
    if (from == nullptr || to == nullptr || from == to)
        return;
    if (from->HasComponent<TransformComponent>() && to->HasComponent<TransformComponent>())
        to->GetComponent<TransformComponent>()->GetTransformation().SetFrom(
            from->GetComponent<TransformComponent>()->GetTransformation());
    // Copying the transform alone would not match the level's view if the two viewport sizes
    // differed.
    if (from->HasComponent<CameraComponent>() && to->HasComponent<CameraComponent>())
    {
        const glm::vec2 viewport = from->GetComponent<CameraComponent>()->GetViewportSize();
        to->GetComponent<CameraComponent>()->SetViewportSize(viewport.x, viewport.y);
    }
}

int TimeEditorState::StepCount(float trigger) const
{
    InputSystem& input = GetEngine()->GetInputSystem();
    if (!input.IsGamepadConnected())
        return 1;
    // k = 0, 0.5, 1, ... while k < 2 x trigger: one step per half of a quarter pull, at least one.
    int steps = 0;
    // A pull of 0.3 gives the limit 0.6, so k = 0 and 0.5 count and the result is 2; a full pull
    // gives 4, the header's maximum.
    for (float k = 0.0f; k < 2.0f * trigger; k += 0.5f)
        ++steps;
    // The loop does not run for a trigger at 0, so this keeps a held action moving by one step.
    return steps > 0 ? steps : 1;
}

void TimeEditorState::UpdateCountdown(float dt)
{
    if (CountdownFinder())
    {
        if (LevelTimer* countdown = CountdownFinder()())
            countdown->UpdateAndDraw(dt);
    }
}

void TimeEditorState::OnUpdate(float* dt)
{
    // Comes before the early returns so that the view keeps matching the level during a cancel and
    // the automatic rewind.
    FollowLevelCamera();
    if (m_cursor.GetHistory().IsCancelling())
        return;
    if (m_afterDeath && m_cursor.GetIndex() < kDeathRewindFrames)
    {
        // Only a history long enough for the after-death rewind is stepped by itself.
        if (m_cursor.GetHistory().GetSize() >= kDeathRewindFrames)
            m_cursor.StepBack();
        // Held input and the countdown are skipped until the index reaches 120; with too short a
        // history the cursor does not move here at all.
        return;
    }
    InputSystem& input = GetEngine()->GetInputSystem();
    const float frameTime = dt ? *dt : 0.0f;
    // Rewind wins when both actions are held.
    if (input.IsRewindHeld())
    {
        const int steps = StepCount(input.GetLeftTrigger());
        for (int i = 0; i < steps; ++i)
            m_cursor.StepBack();
        UpdateCountdown(-frameTime);
    }
    else if (input.IsUnwindHeld())
    {
        // Returning here, rather than letting the loop below stop at once, also keeps the
        // countdown from being updated while the cursor cannot move.
        if (m_afterDeath && m_cursor.GetIndex() <= kDeathRewindFrames)
            return;
        const int steps = StepCount(input.GetRightTrigger());
        // From index 122 with 4 steps the cursor moves to 121 and 120 and the loop then breaks,
        // which is why the limit is tested before each step.
        for (int i = 0; i < steps; ++i)
        {
            // After a death the present stays 120 frames away.
            if (m_afterDeath && m_cursor.GetIndex() <= kDeathRewindFrames)
                break;
            m_cursor.StepForward();
        }
        UpdateCountdown(frameTime);
    }
}

void StartDeathTimeStop()
{
    Engine* engine = GetEngine();
    GameStateManager* states = engine->GetGameStateManager();
    if (states == nullptr)
        return;
    // The constructor tests the same limit, so an overlay started from here has enough frames: 119
    // lead to the game-over screen, 120 to the overlay.
    if (engine->GetFrameDeque().GetSize() < TimeEditorState::kDeathRewindFrames)
    {
        engine->GetActionSystem().Clear(false);
        GameState* level = states->GetGameState();
        states->SetGameState(new GameOverGameState(level != nullptr ? level->NewInstance() : nullptr));
        return;
    }
    states->SetOverlayState(new TimeEditorState(true));
}

void InstallTimeControlHooks()
{
    PlayerController::SetDeathTimeStop(StartDeathTimeStop);
    // The test runs at each call, so the answer follows level changes; a missing engine, manager
    // or level gives false, as dynamic_cast of null yields null.
    PlayerHud::SetSecondSetTest([] {
        GameStateManager* states = GetEngine() ? GetEngine()->GetGameStateManager() : nullptr;
        return states != nullptr && dynamic_cast<W1_L3GameState*>(states->GetGameState()) != nullptr;
    });
}
