/*
 * Builds a small level inside its own Engine and steps it by hand. The constructor makes that
 * engine the global one, fills in the archetypes and starts a bare level; tests then add boxes,
 * start them and run frames. Queued events are delivered after each start and inside each frame,
 * so what a test reads afterwards already reflects them. Levels made here write victories and
 * defeats into one shared HookCounts, which must outlive them.
 */
#include "LevelTestWorld.h"

#include "Engine/Core/ActionSystem.h"
#include "Engine/Core/EventRegistry.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Graphics/CameraComponent.h"
#include "Physics/BoxCollider.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"

namespace
{
class PlayerData : public GameStateBaseData
{
public:
    GameObject* GetPlayer() const override
    {
        // Looked up by name on each call, so the player is whatever object a test made as
        // "Player", and null before that. The cast is there because the method is const and the
        // object manager is asked for on a non-const object.
        return const_cast<PlayerData*>(this)->GetObjectManager().FindObjectOrNull("Player");
    }
};

class PlainLevel : public GameState
{
public:
    explicit PlainLevel(LevelTestWorld::HookCounts& counts) : GameState(kStateLevel, new PlayerData()), m_counts(counts) {}
    void OnUpdate(float*) override {}
    void DrawUI() override {}
    GameState* NewInstance() override { return new PlainLevel(m_counts); }
    void OnVictory() override { ++m_counts.victories; }
    void OnDefeat() override { ++m_counts.defeats; }

private:
    LevelTestWorld::HookCounts& m_counts;
};
}  // namespace

LevelTestWorld::LevelTestWorld() : m_previousEngine(::GetEngine()), m_engine(std::make_unique<Engine>())
{
    SetEngine(m_engine.get());
    auto& table = m_engine->GetArchetypeTable();
    table["Camera"].prototypes = {new TransformComponent(), new CameraComponent()};
    // The crumble dust: its life is what the tests look at, not its particles.
    table["CrumbleParticleObject"].prototypes = {new TransformComponent()};
    m_engine->StartGameStates(new PlainLevel(m_counts));
    DispatchAllEvents();
}

LevelTestWorld::~LevelTestWorld()
{
    // The engine goes while it is still the global one, so that shutdown code calling GetEngine()
    // finds it; only then does the earlier engine come back.
    m_engine.reset();
    SetEngine(m_previousEngine);
}

GameObjectManager& LevelTestWorld::Objects()
{
    return m_engine->GetGameStateManager()->GetGameState()->GetData()->GetObjectManager();
}

GameObject* LevelTestWorld::AddBox(const BoxSpec& spec)
{
    GameObject* object =
        Objects().CreateObject(spec.name, 6, Transformation(spec.position, 0.0f, spec.size));
    auto* box = new BoxCollider();
    box->SetWidth(spec.size.x);
    box->SetHeight(spec.size.y);
    box->SetCollisionGroup(spec.group);
    if (spec.physType != 0)
    {
        auto* body = new RigidBody();
        body->SetPhysType(spec.physType);
        body->SetUsesGravity(spec.gravity);
        object->AddComponent(body, "Default");
    }
    object->AddComponent(box, "Default");
    return object;
}

void LevelTestWorld::Start(GameObject* object)
{
    object->Initialize();
    DispatchAllEvents();
}

void LevelTestWorld::Run(int count, float dt)
{
    for (int i = 0; i < count; ++i)
    {
        // Update takes a pointer, so each frame hands it a fresh copy and the later steps keep the
        // unchanged dt.
        float frame = dt;
        Objects().Update(&frame);
        m_engine->GetActionSystem().Update(dt);
        DispatchAllEvents();
        m_engine->GetPhysicsWorld().Update(dt);
        // A second dispatch hands out what the physics step queued within this frame rather than
        // in the next one.
        DispatchAllEvents();
    }
}

GameState* LevelTestWorld::NewLevel()
{
    return new PlainLevel(m_counts);
}

int LevelTestWorld::CountLive(const std::string& name)
{
    int live = 0;
    for (const auto& entry : Objects().GetObjectsNamed(name))
        live += entry.second->IsDestroyed() ? 0 : 1;
    return live;
}
