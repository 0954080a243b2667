/*
 * Drives a real engine in tests with controlled time and input. The constructor hands the engine a
 * clock and an input device to own, and keeps plain pointers to both for the test to steer. Replay
 * changes the device's keys before each logic frame; the player box gathers action signals in
 * flags, and its next Update turns them into a velocity and clears them. Whole and logic frames
 * share one counter, which stops once the engine no longer runs.
 */
#include "LevelTestSupport.h"

#include <algorithm>

#include <imgui.h>

#include "Engine/Core/EventSystem.h"
#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/BlankGameState.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Gameplay/Input/InputSystem.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"
#include "Scenes/GlDriverPin.h"

GenerateClassData(StandInPlayerController)

namespace
{
// What the engine's pacing makes of a 1/60 s target on the sleep-only clock: 16 whole ms.
constexpr float kPacedFrame = 0.016f;
}  // namespace

StandInPlayerController::StandInPlayerController() : UpdateComponent(TypeInfo()) {}

// Only the base part is copied: the listener id starts at 0 and the flags at false, so a clone
// hears no signals until its own Initialize and does not cancel the original's subscription.
StandInPlayerController::StandInPlayerController(const StandInPlayerController& other) : UpdateComponent(other) {}

StandInPlayerController::~StandInPlayerController()
{
    EventSystem<ActionSignal>::Unsubscribe(m_listener);
}

BaseComponent* StandInPlayerController::Clone() const
{
    return new StandInPlayerController(*this);
}

void StandInPlayerController::Initialize()
{
    // Drops a previous subscription first, so a second Initialize can't leave two listeners
    // behind.
    EventSystem<ActionSignal>::Unsubscribe(m_listener);
    m_listener = EventSystem<ActionSignal>::Subscribe([this](ActionSignal signal) { OnSignal(signal); });
}

void StandInPlayerController::Shutdown()
{
    EventSystem<ActionSignal>::Unsubscribe(m_listener);
    m_listener = 0;
}

void StandInPlayerController::OnSignal(ActionSignal signal)
{
    m_right = m_right || signal == ActionSignal::MoveRight;
    m_left = m_left || signal == ActionSignal::MoveLeft;
    m_jump = m_jump || signal == ActionSignal::Jump;
}

// Needs an owner with a RigidBody and a BoxCollider under "Default". From rest, signalling right
// at each update gives 150, 300, 450, 600, then 750 and no more; right wins over left. With no
// direction the speed loses a tenth per update on the ground, 750 to 675, but is kept in the air.
void StandInPlayerController::Update(float* /*dt*/)
{
    RigidBody* body = GetOwner()->GetComponent<RigidBody>("Default");
    const bool grounded = GetOwner()->GetComponent<BoxCollider>("Default")->IsGrounded();
    glm::vec2 velocity = body->GetVelocity();
    if (m_right)
        velocity.x = std::min(velocity.x + kAcceleration, kTopSpeed);
    else if (m_left)
        velocity.x = std::max(velocity.x - kAcceleration, -kTopSpeed);
    else if (grounded)
        velocity.x *= 0.9f;
    if (m_jump && grounded)
        velocity.y = kJumpSpeed;
    body->SetVelocity(velocity);
    // A jump signalled in mid-air is dropped here too, not saved for the landing, and a direction
    // must be signalled again before each update.
    m_right = m_left = m_jump = false;
}

// Only slot 0 can hold a pad; on false the caller's state is left as it was.
bool ScriptedInputDevice::ReadPad(int slot, PadState& state) const
{
    if (!m_padConnected || slot != 0)
        return false;
    state = m_pad;
    return true;
}

void ScriptedInputDevice::SetPad(bool connected, const PadState& state)
{
    m_padConnected = connected;
    m_pad = state;
}

LevelEngine::LevelEngine() : m_engine(std::make_unique<Engine>()), m_logicFrameTime(kPacedFrame)
{
    SetEngine(m_engine.get());
    m_engine->Init(new BlankGameState());
    PinGlDriverLibraries();
    auto clock = std::make_unique<SleepOnlyClock>();
    m_clock = clock.get();
    m_engine->SetClock(std::move(clock));
    auto device = std::make_unique<ScriptedInputDevice>();
    m_device = device.get();
    m_engine->GetInputSystem().SetDevice(std::move(device));

    auto& table = m_engine->GetArchetypeTable();
    if (table.count("Player") == 0)
    {
        std::vector<ArchetypeFileEntry> read;
        ReadArchetypeFile(ORBRISK_TEST_DATA_DIR "/GameStates/Fixtures/StandInPlayer.archetype", read);
        FileArchetypes(read, table);
        m_standIn = true;
    }
}

LevelEngine::~LevelEngine()
{
    m_engine->Quit();
    m_engine.reset();
    SetEngine(nullptr);
}

GameState* LevelEngine::Current()
{
    return m_engine->GetGameStateManager()->GetGameState();
}

GameObjectManager& LevelEngine::Objects()
{
    return Current()->GetData()->GetObjectManager();
}

// Allows up to three frames for the switch to take effect, then runs one more.
void LevelEngine::Start(GameState* level)
{
    m_engine->GetGameStateManager()->SetGameState(level);
    for (int i = 0; i < 3 && Current() != level; ++i)
        Run();
    Run();
}

void LevelEngine::Run(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        if (!m_engine->IsRunning())
            return;
        m_engine->Update();
        m_engine->Draw();
        ++m_frame;
    }
}

void LevelEngine::RunLogic(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        if (!m_engine->IsRunning())
            return;
        m_engine->Update();
        ImGui::EndFrame();
        m_engine->GetGameStateManager()->WaitForSnapshot();
        // The pacing's result: no time while the level waits for its first input, else one
        // paced frame (16 ms of sleep on this clock, unless the test chose another).
        m_engine->GetFrameTime() = m_engine->IsTimeFrozen() ? 0.0f : m_logicFrameTime * static_cast<float>(m_clock->GetSpeedUp());
        m_engine->GetTotalTime() += m_engine->GetFrameTime();
        ++m_frame;
    }
}

// Step frames count from the start of this call, not from GetFrame(). Keys change before the frame
// runs, so down at 10 and up at 25 holds the key for frames 10 to 24. Keys still down at the end
// stay held for the next run.
void LevelEngine::Replay(const std::vector<InputStep>& steps, int frames)
{
    for (int f = 0; f < frames; ++f)
    {
        for (const InputStep& step : steps)
            if (step.frame == f)
            {
                if (step.down)
                    m_device->Press(step.key);
                else
                    m_device->Release(step.key);
            }
        RunLogic();
    }
}
