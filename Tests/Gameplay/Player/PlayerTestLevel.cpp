#include "Gameplay/Player/PlayerTestLevel.h"

#include <algorithm>

#include "Audio/SoundEvent.h"
#include "Engine/Core/ActionSystem.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Objects/ArchetypeFiles.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Gameplay/Input/ActionSignal.h"
#include "Gameplay/Input/InputSystem.h"
#include "Gameplay/Player/AbilityDash.h"
#include "Gameplay/Player/AbilityPound.h"
#include "Gameplay/Player/PlayerController.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"

namespace PlayerTest
{
std::string FixturePath(const std::string& file)
{
    return std::string(ORBRISK_TEST_DATA_DIR) + "/Gameplay/Player/Fixtures/" + file;
}

bool FakeDevice::ReadPad(int slot, PadState& state) const
{
    const auto& pad = pads[static_cast<std::size_t>(slot)];
    if (!pad)
        return false;
    state = *pad;
    return true;
}

LevelState::LevelState(std::string levelFile, float recordInterval)
    : GameState(kStateLevel, new GameStateBaseData(false), recordInterval), m_levelFile(std::move(levelFile))
{
}

void LevelState::OnLoad() { GetData()->GetObjectManager().LoadLevelObjects(m_levelFile); }

Level::Level(bool withWindow, const std::string& levelFile, float recordInterval)
    : engine(std::make_unique<Engine>())
{
    SetEngine(engine.get());
    PlayerController::SetTraceEnabled(false);
    // Requests left by an earlier test are not this test's.
    EventSystem<ActionSignal>::Instance().Dispatch();
    EventSystem<SoundEvent>::Instance().Dispatch();
    m_soundListener = EventSystem<SoundEvent>::Subscribe([this](const SoundEvent& event) {
        if (event.action == SoundAction::Play)
            sounds.push_back(event.eventName);
    });
    auto* state = new LevelState(levelFile, recordInterval);
    if (withWindow)
    {
        engine->Init(state);
    }
    else
    {
        LoadArchetypeTable(engine->GetArchetypeTable());
        engine->StartGameStates(state);
    }
    engine->SetClock(std::make_unique<StepClock>());
    auto fake = std::make_unique<FakeDevice>();
    device = fake.get();
    engine->GetInputSystem().SetDevice(std::move(fake));
    // The first frame runs the level's initialisation.
    Frame();
}

Level::~Level()
{
    EventSystem<SoundEvent>::Unsubscribe(m_soundListener);
    engine->GetActionSystem().Clear(false);
    engine.reset();
    SetEngine(nullptr);
    PlayerController::SetTraceEnabled(true);
}

void Level::Frame()
{
    if (engine->IsRunning())
    {
        engine->Update();
        engine->Draw();
    }
}

void Level::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

void Level::Tap(std::initializer_list<int> keys)
{
    for (int key : keys)
        device->keys.insert(key);
    Frame();
    for (int key : keys)
        device->keys.erase(key);
}

GameState* Level::GetLevelState() const { return engine->GetGameStateManager()->GetGameState(); }

GameObject& Level::Player() const { return *GetLevelState()->GetData()->GetObjectManager().FindObject("Player"); }
PlayerController& Level::Controller() const { return *Player().GetComponent<PlayerController>(); }
RigidBody& Level::Body() const { return *Player().GetComponent<RigidBody>(); }
BoxCollider& Level::Collider() const { return *Player().GetComponent<BoxCollider>(); }
Transformation& Level::PlayerTransform() const
{
    return Player().GetComponent<TransformComponent>()->GetTransformation();
}
C_SpineAnimation& Level::Animation() const { return *Player().GetComponent<C_SpineAnimation>(); }
AbilityDash& Level::Dash() const { return *Player().GetComponent<AbilityDash>(); }
AbilityPound& Level::Pound() const { return *Player().GetComponent<AbilityPound>(); }

GameObject* Level::Find(const std::string& name) const
{
    return GetLevelState()->GetData()->GetObjectManager().FindObjectOrNull(name);
}

GameObject* Level::SpawnBox(const std::string& name, float x, float y, float width, float height, unsigned group,
                           bool dynamic)
{
    GameObjectManager& objects = GetLevelState()->GetData()->GetObjectManager();
    GameObject* object = objects.CreateObject(name, 4, Transformation(glm::vec2(x, y), 0.0f, glm::vec2(width, height)));
    if (dynamic)
    {
        auto* body = new RigidBody();
        body->SetPhysType(kPhysNonRotating);
        object->AddComponent(body);
    }
    auto* box = new BoxCollider();
    box->SetWidth(width);
    box->SetHeight(height);
    box->SetCollisionGroup(group);
    object->AddComponent(box);
    object->Initialize();
    return object;
}

void Level::SettleOnFloor(float x)
{
    PlayerTransform().SetTranslation(x, PlayerTransform().GetTranslation().y);
    FramesUntil([this] { return Collider().IsGrounded() && std::abs(Body().GetVelocity().y) < 1.0f; }, 120);
    Frames(10);
}

std::vector<std::string> Level::TakeSounds()
{
    std::vector<std::string> taken;
    taken.swap(sounds);
    return taken;
}

int Level::CountSounds(const std::string& event) const
{
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), event));
}
}  // namespace PlayerTest
