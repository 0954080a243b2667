/*
 * Runs a whole engine inside a test, one frame at a time on a clock the test controls. Level
 * installs its own engine as the global one, loads the archetypes, sets the frame steps and the
 * clock, and starts an empty level state. Each RunFrame then moves the clock and runs the engine's
 * update and draw. The other functions place objects in the level, read or move them, and reach
 * into the recorded history. The clock pointer is shared by the whole file, so only one Level may
 * be in use at a time.
 */
#include "Scenes/EnemyLevel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Engine/Core/EventRegistry.h"
#include "Engine/Core/ActionSystem.h"
#include "Engine/EngineClock.h"
#include "Engine/FrameSteps.h"
#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Gameplay/TimeControl/ObjectSnapshot.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/Gpu/TextureLoader.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Physics/BoxCollider.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"

namespace Scenes::Enemies
{
namespace
{
class TestLevelState : public GameState
{
public:
    explicit TestLevelState(float recordInterval)
        : GameState(kStateLevel, new GameStateBaseData(false), recordInterval), m_interval(recordInterval)
    {
    }
    void OnUpdate(float*) override {}
    void DrawUI() override {}
    // Hands the interval on, so a new instance of the level records at the same rate.
    GameState* NewInstance() override { return new TestLevelState(m_interval); }

private:
    float m_interval;
};

// Time moves only by whole frames of 1/60 s, so every frame runs with the same frame time.
class FrameClock : public EngineClock
{
public:
    std::int64_t NowNanoseconds() override { return m_now; }
    // Returns at once and moves the clock instead, so code that waits sees its time pass: 5 ms
    // adds 5,000,000 ns. Zero or negative times change nothing.
    void SleepMilliseconds(std::int64_t milliseconds) override
    {
        if (milliseconds > 0)
            m_now += milliseconds * 1'000'000;
    }
    void Advance() { m_now += 16'666'667; }

private:
    std::int64_t m_now = 1'000'000'000;
};

// The real logic steps; nothing on the drawing side but the test's own work.
class LogicSteps : public FrameSteps
{
public:
    // Keeps references only, so the engine and the work function must outlive the steps. Work set
    // later through SetDrawWork takes effect for the same reason.
    LogicSteps(Engine& engine, std::function<void()>& drawWork, bool graphics)
        : m_engine(engine), m_drawWork(drawWork), m_graphics(graphics)
    {
    }
    bool IsWindowClosing() override { return false; }
    void BeginGuiFrame() override {}
    void PollWindowEvents() override {}
    void UpdateInput() override {}
    void UpdateActions(float dt) override { m_engine.GetActionSystem().Update(dt); }
    void DispatchEvents() override { DispatchAllEvents(); }
    void UpdatePhysics(float dt) override { m_engine.GetPhysicsWorld().Update(dt); }
    bool CancelTimeStopStep() override { return true; }
    void UpdateGraphics() override
    {
        if (m_graphics)
            m_engine.GetGraphicsSystem().Update();
        // An empty function would throw when called, so the work is optional.
        if (m_drawWork)
            m_drawWork();
    }
    void UpdateSound() override {}
    void Render() override
    {
        if (m_graphics)
            m_engine.GetGraphicsSystem().Render();
    }
    void SwapBuffers() override {}
    void ResizeGraphics(int, int) override {}

private:
    Engine& m_engine;
    std::function<void()>& m_drawWork;
    bool m_graphics;
};

// The art folder the levels load: skeleton pages and tiles.
const char* const kLevelArt = "LevelOne-3";

// Borrowed from the engine, which owns the clock; valid only while a Level exists.
FrameClock* g_clock = nullptr;

// Removes the skeleton prototypes from each archetype, so objects made from the table later have
// no skeleton. The table must hold no null prototypes on entry, as each one is asked for its type.
void DropSkeletons(std::unordered_map<std::string, ArchetypeEntry>& table)
{
    for (auto& entry : table)
    {
        auto& prototypes = entry.second.prototypes;
        // Taken by reference, so that the null written below lands in the vector and the erase can
        // find it.
        for (BaseComponent*& prototype : prototypes)
        {
            if (prototype->GetTypeName() == C_SpineAnimation::TypeName())
            {
                delete prototype;
                prototype = nullptr;
            }
        }
        prototypes.erase(std::remove(prototypes.begin(), prototypes.end(), nullptr), prototypes.end());
    }
}

// The stand-in player's collision group: the one besides the tiles' 2 that level data assigns.
constexpr std::uint32_t kPlayerGroup = 8;
} // namespace

Level::Level(float recordInterval, bool skeletons) : Level(Options{recordInterval, skeletons, false}) {}

// The engine in use before is remembered first, so that the destructor can put it back.
Level::Level(const Options& options) : m_previous(::GetEngine()), m_engine(std::make_unique<Engine>())
{
    SetEngine(m_engine.get());
    auto& table = m_engine->GetArchetypeTable();
    LoadArchetypeTable(table);
    // Graphics keeps the skeletons even if the options do not ask for them.
    if (!options.skeletons && !options.graphics)
        DropSkeletons(table);
    // Fills in a camera only where the loaded table has none, so a loaded one is never replaced.
    if (table.count("Camera") == 0)
        table["Camera"].prototypes = {new TransformComponent(), new CameraComponent()};
    m_engine->SetFrameSteps(std::make_unique<LogicSteps>(*m_engine, m_drawWork, options.graphics));
    auto clock = std::make_unique<FrameClock>();
    // Taken before the move below, which leaves the unique_ptr empty.
    g_clock = clock.get();
    m_engine->SetClock(std::move(clock));
    if (options.graphics)
    {
        m_engine->GetGraphicsSystem().Initialize();
        m_engine->GetGraphicsSystem().GetTextureLoader()->LoadFolder(kLevelArt);
        // Completes the loads here, before the level starts and the first frame runs.
        m_engine->GetGraphicsSystem().GetTextureLoader()->FinishLoads();
    }
    m_engine->StartGameStates(new TestLevelState(options.recordInterval));
    // The first frame runs with a frame time of 0: get it behind us.
    RunFrame();
}

Level::~Level()
{
    // The engine is destroyed while it is still the global one, so teardown code that asks for the
    // engine does not get the previous one.
    m_engine.reset();
    g_clock = nullptr;
    SetEngine(m_previous);
}

void Level::RunFrame()
{
    // Comes first, so that the frame sees 1/60 s gone by since the last one.
    g_clock->Advance();
    // The answer is not used: the frame runs whatever it says.
    m_engine->IsRunning();
    m_engine->Update();
    m_engine->Draw();
}

void Level::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
        RunFrame();
}

// Tests the condition before each frame, so no frame runs if it already holds, and once more after
// the last. With maxFrames 0 it is only a check.
bool Level::RunUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        if (done())
            return true;
        RunFrame();
    }
    return done();
}

// Looked up through the current state at each call, so do not keep the reference across a change
// of state.
GameObjectManager& Level::Objects() { return States().GetGameState()->GetData()->GetObjectManager(); }

GameStateManager& Level::States() { return *m_engine->GetGameStateManager(); }

FrameDeque& Level::History() { return m_engine->GetFrameDeque(); }

void Level::SetDrawWork(std::function<void()> work) { m_drawWork = std::move(work); }

GameObject* Level::AddPlayer(const glm::vec2& position)
{
    GameObject* player = Objects().CreateObject("Player", 4, Transformation(position, 0.0f, glm::vec2(64.0f)));
    auto* body = new RigidBody();
    body->SetPhysType(kPhysNonRotating);
    body->SetUsesGravity(false);
    player->AddComponent(body);
    auto* box = new BoxCollider();
    box->SetWidth(48.0f);
    box->SetHeight(64.0f);
    box->SetCollisionGroup(kPlayerGroup);
    player->AddComponent(box);
    player->Initialize();
    return player;
}

// Has a collider as large as the tile itself but no rigid body.
GameObject* Level::AddTile(const glm::vec2& centre, const glm::vec2& size, const std::string& name)
{
    GameObject* tile = Objects().CreateObject(name, 4, Transformation(centre, 0.0f, size));
    auto* box = new BoxCollider();
    box->SetWidth(size.x);
    box->SetHeight(size.y);
    box->SetCollisionGroup(2);
    tile->AddComponent(box);
    tile->Initialize();
    return tile;
}

// Without a name of its own the object takes that of its archetype, so give names when spawning
// several that must be told apart.
GameObject* Level::Spawn(const std::string& archetype, const glm::vec2& position, const std::string& name)
{
    return Objects().CreateArchetypeObject({archetype, name.empty() ? archetype : name, position, true});
}

// The object must have a TransformComponent; the result is not checked for null. MoveTo needs the
// same, and VelocityOf needs a RigidBody.
glm::vec2 PositionOf(const GameObject& object)
{
    return glm::vec2(object.GetComponent<TransformComponent>()->GetTranslation());
}

void MoveTo(GameObject& object, const glm::vec2& position)
{
    object.GetComponent<TransformComponent>()->SetTranslation(position);
}

glm::vec2 VelocityOf(const GameObject& object) { return object.GetComponent<RigidBody>()->GetVelocity(); }

// Restores the components, then revives the object if it was alive in the snapshot and has been
// destroyed since. It does not handle the reverse: an object that was not yet initialized then is
// not destroyed here.
void RewindObject(const ObjectSnapshot& snapshot, GameObjectManager& objects)
{
    snapshot.RestoreComponents();
    GameObject* object = snapshot.GetObject();
    if (snapshot.GetLifeState() == kLifeInitialized && object->IsDestroyed())
        objects.ReactivateObject(object->GetName(), object->GetID());
}

// Returns null if that frame did not record the object. The result points into the history, so use
// it before running more frames.
const ObjectSnapshot* FindSnapshot(FrameDeque& history, std::size_t back, const GameObject* object)
{
    for (const ObjectSnapshot& snapshot : history.GetFrame(back).GetObjectSnapshots())
    {
        if (snapshot.GetObject() == object)
            return &snapshot;
    }
    return nullptr;
}
} // namespace Scenes::Enemies
