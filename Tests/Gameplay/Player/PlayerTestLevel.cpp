/*
 * Runs a real Engine on a stepped clock and a fake input device, so tests can drive the player
 * frame by frame. The Level constructor installs the engine globally, starts a LevelState and runs
 * one frame; from then on each Frame call is one Update and one Draw. Keys and pads set on the
 * device are read during those frames, and Play requests collect in the sounds list through a
 * subscription that lasts as long as the Level. With a window, FrameAndRead also copies the drawn
 * pixels into a Picture, which FindColour and MeanSaturation measure.
 */
#include "Gameplay/Player/PlayerTestLevel.h"

#include <GL/glew.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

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
#include "Graphics/CameraComponent.h"
#include "Graphics/Gpu/TextureLoader.h"
#include "Graphics/GraphicsSystem.h"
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
    // An empty slot counts as an unconnected pad: the result is false and the caller's state stays
    // untouched. The slot must be below kPadSlotCount, as it indexes the array directly.
    if (!pad)
        return false;
    state = *pad;
    return true;
}

LevelState::LevelState(std::string levelFile, float recordInterval)
    : GameState(kStateLevel, new GameStateBaseData(false), recordInterval), m_levelFile(std::move(levelFile))
{
}

void LevelState::OnLoad()
{
    // With a window: the skeleton pages and the HUD pictures.
    if (TextureLoader* textures = ::GetEngine()->GetGraphicsSystem().GetTextureLoader())
    {
        for (const char* folder : {"LevelOne-3", "LevelOne-2"})
        {
            textures->LoadFolder(folder);
            textures->FinishLoads();
        }
    }
    GetData()->GetObjectManager().LoadLevelObjects(m_levelFile);
}

Level::Level(bool withWindow, const std::string& levelFile, float recordInterval)
    : engine(std::make_unique<Engine>())
{
    // Set before the state starts, because LevelState::OnLoad reaches the engine through the
    // global GetEngine.
    SetEngine(engine.get());
    PlayerController::SetTraceEnabled(false);
    // Requests left by an earlier test are not this test's.
    EventSystem<ActionSignal>::Instance().Dispatch();
    // Dispatched before the subscription below, so that leftover requests never enter this level's
    // log.
    EventSystem<SoundEvent>::Instance().Dispatch();
    // The callback captures this, so it must be unsubscribed before the Level goes away.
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
        // Init is not called on this path, so the archetype table is filled here, before the
        // level's objects are loaded.
        LoadArchetypeTable(engine->GetArchetypeTable());
        engine->StartGameStates(state);
    }
    engine->SetClock(std::make_unique<StepClock>());
    auto fake = std::make_unique<FakeDevice>();
    // The raw pointer is kept because the input system takes ownership on the next line; it is
    // valid only while that system holds the device.
    device = fake.get();
    engine->GetInputSystem().SetDevice(std::move(fake));
    // The first frame runs the level's initialisation.
    Frame();
}

Level::~Level()
{
    EventSystem<SoundEvent>::Unsubscribe(m_soundListener);
    // The action system is reached through the engine, so it has to be cleared before the engine
    // is destroyed.
    engine->GetActionSystem().Clear(false);
    engine.reset();
    // Cleared only after the reset, so code that runs during the engine's teardown can still find
    // it through the global pointer.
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

void Picture::Save(const std::string& path) const
{
    // PNG rows run from the top and GL's from the bottom, so the rows are copied in reverse: at
    // height 720, output row 0 comes from row 719.
    std::vector<std::uint8_t> flipped(rgba.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rgba[static_cast<std::size_t>(height - 1 - y) * row], row, &flipped[static_cast<std::size_t>(y) * row]);
    stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row));
}

// Each channel is compared on its own: a red of 58 with tolerance 40 accepts 18 to 98. Without a
// match the count is 0 and the box keeps its inverted start values, so check the count before
// using the box.
ColourArea FindColour(const Picture& picture, int r, int g, int b, int tolerance)
{
    ColourArea area;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const std::uint8_t* c = picture.At(x, y);
            if (std::abs(c[0] - r) > tolerance || std::abs(c[1] - g) > tolerance || std::abs(c[2] - b) > tolerance)
                continue;
            ++area.count;
            area.minX = std::min(area.minX, x);
            area.maxX = std::max(area.maxX, x);
            area.minY = std::min(area.minY, y);
            area.maxY = std::max(area.maxY, y);
        }
    return area;
}

float MeanSaturation(const Picture& picture)
{
    double sum = 0.0;
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height;
    for (std::size_t i = 0; i < pixels; ++i)
    {
        const std::uint8_t* c = &picture.rgba[i * 4];
        // A pixel of (200, 150, 120) adds 80; alpha is ignored. The picture must hold at least one
        // pixel, since the sum is divided by their number.
        sum += std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
    }
    return static_cast<float>(sum / static_cast<double>(pixels));
}

// The pixels are read between Render and Draw because GL leaves a back buffer's contents undefined
// once it has been swapped. A stopped engine gives an empty picture of size 0 by 0.
Picture Level::FrameAndRead()
{
    Picture picture;
    if (!engine->IsRunning())
        return picture;
    engine->Update();
    engine->GetGraphicsSystem().Render();
    picture.width = static_cast<int>(engine->GetWindowSize().first);
    picture.height = static_cast<int>(engine->GetWindowSize().second);
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    // The buffer has no padding between rows, so GL must pack them tightly whatever alignment was
    // set before; at 8, a row of 801 pixels would take 3208 bytes instead of 3204.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    engine->Draw();
    return picture;
}

void Level::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

// All keys go down before the frame runs, so they arrive as one combination. The release reaches
// the engine in the next frame, and it also ends an earlier Hold of the same key.
void Level::Tap(std::initializer_list<int> keys)
{
    for (int key : keys)
        device->keys.insert(key);
    Frame();
    for (int key : keys)
        device->keys.erase(key);
}

GameState* Level::GetLevelState() const { return engine->GetGameStateManager()->GetGameState(); }

// Looked up afresh on each call, so no pointer is kept between frames. The accessors below
// dereference their component directly and need it to be present on the player.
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
    // Comes after the components are added, so that they are all in place when the object is
    // initialised.
    object->Initialize();
    return object;
}

void Level::SettleOnFloor(float x)
{
    // Only x changes; the player keeps its height and drops onto whatever lies below. The wait
    // ends after 120 frames at most, and the ten extra frames run either way.
    PlayerTransform().SetTranslation(x, PlayerTransform().GetTranslation().y);
    FramesUntil([this] { return Collider().IsGrounded() && std::abs(Body().GetVelocity().y) < 1.0f; }, 120);
    Frames(10);
}

glm::vec2 Level::ToWindow(const glm::vec2& world) const
{
    const CameraComponent& camera = *engine->GetGameStateManager()->GetCamera()->GetComponent<CameraComponent>();
    const glm::vec2 window(engine->GetWindowSize().first, engine->GetWindowSize().second);
    const glm::vec2 scale = window / camera.GetViewportSize();
    // With a 1280 wide window and viewport the scale is 1, so a camera at x = 100 shows world x =
    // 300 at 200 + 640 = 840. Rows count upwards, as in Picture::At.
    return (world - camera.GetPosition()) * scale + window * 0.5f;
}

std::vector<std::string> Level::TakeSounds()
{
    std::vector<std::string> taken;
    // The swap leaves the log empty, so later counts start from zero.
    taken.swap(sounds);
    return taken;
}

// Counts exact name matches and leaves the log as it is.
int Level::CountSounds(const std::string& event) const
{
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), event));
}
}  // namespace PlayerTest
