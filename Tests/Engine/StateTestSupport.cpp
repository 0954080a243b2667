/*
 * Runs real engine objects while leaving a trace that tests can compare. An engine is made current
 * and given a camera archetype before a state starts; states then append each hook to a log owned
 * by the test, and may run one extra action inside a chosen hook. The clock's time moves by
 * explicit calls alone, so frame lengths are exact.
 */
#include "StateTestSupport.h"

#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/CameraComponent.h"

ScopedEngine::ScopedEngine() : m_engine(std::make_unique<Engine>())
{
    SetEngine(m_engine.get());
    // Every state loads a default camera from this archetype.
    m_engine->GetArchetypeTable()["Camera"].prototypes = {new TransformComponent(), new CameraComponent()};
}

ScopedEngine::~ScopedEngine() { Destroy(); }

void ScopedEngine::Destroy()
{
    // The engine is deleted while it is still the current one, so destructors that look it up
    // still find it. A second call, as from the destructor after a test's own, finds nothing left
    // to delete.
    m_engine.reset();
    SetEngine(nullptr);
}

LoggingState::LoggingState(std::string name, HookLog& log, int kind, float recordInterval)
    : GameState(kind, new GameStateBaseData(false), recordInterval), m_name(std::move(name)), m_log(log)
{
}

LoggingState::~LoggingState() { m_log.push_back("~" + m_name); }

void LoggingState::OnLoad() { Log("OnLoad"); }
void LoggingState::OnInitialize() { Log("OnInitialize"); }
void LoggingState::OnShutdown() { Log("OnShutdown"); }
void LoggingState::OnUnload() { Log("OnUnload"); }
void LoggingState::OnUpdate(float*) { Log("OnUpdate"); }
void LoggingState::OnUpdateAlways(float*) { Log("OnUpdateAlways"); }
void LoggingState::DrawUI() { Log("DrawUI"); }

GameState* LoggingState::NewInstance() { return new LoggingState(m_name, m_log, GetKind(), GetRecordInterval()); }

void LoggingState::SetHookAction(const std::string& hook, std::function<void()> action)
{
    m_actionHook = hook;
    m_action = std::move(action);
}

void LoggingState::Log(const std::string& hook)
{
    m_log.push_back(m_name + "." + hook);
    if (m_action && hook == m_actionHook)
        m_action();
}

void ScriptedClock::SleepMilliseconds(std::int64_t milliseconds)
{
    m_sleeps.push_back(milliseconds);
    // Zero and negative sleeps are recorded but leave the time alone; 3 ms adds 3,000,000 ns.
    if (milliseconds > 0)
        m_now += milliseconds * 1'000'000;
}

void ScriptedClock::AdvanceMilliseconds(double milliseconds)
{
    m_now += static_cast<std::int64_t>(milliseconds * 1e6);
}

StepMover::StepMover() : UpdateComponent(TypeInfo()) {}

BaseComponent* StepMover::Clone() const { return new StepMover(*this); }

void StepMover::Update(float* /*dt*/)
{
    TransformComponent* transform = GetOwner()->GetComponent<TransformComponent>();
    transform->SetTranslation(transform->GetTranslation().x + kStep, 0.0f);
}
