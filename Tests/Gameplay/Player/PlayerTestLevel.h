// A small level for the player's and the time control's tests: a long floor, a platform, a wall
// and the Player from its archetype, loaded by a level state that records every 1/60 s. The
// engine runs real frames (input, state update, timed actions, events, physics, recorder) on a
// clock that moves 1/60 s per frame; keys and pads come from a fake device through the real
// input system, and every sound request is logged.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Engine.h"
#include "Engine/EngineClock.h"
#include "Engine/States/GameState.h"
#include "Platform/InputDevice.h"
#include "Platform/PadState.h"

class AbilityDash;
class AbilityPound;
class BoxCollider;
class C_SpineAnimation;
class GameObject;
class PlayerController;
class RigidBody;
class Transformation;

namespace PlayerTest
{
// Floor top at y = 0, platform top at y = 192 (x 512 .. 768), wall face at x = 1568.
constexpr float kFloorTop = 0.0f;
constexpr float kPlatformTop = 192.0f;
constexpr float kPlatformLeft = 512.0f;
constexpr float kPlatformRight = 768.0f;
constexpr float kWallFace = 1568.0f;

std::string FixturePath(const std::string& file);

class FakeDevice : public InputDevice
{
public:
    bool IsKeyPressed(int key) const override { return keys.count(key) != 0; }
    bool ReadPad(int slot, PadState& state) const override;

    std::set<int> keys;
    std::array<std::optional<PadState>, kPadSlotCount> pads;
};

// Moves only when slept, by the slept time and the millisecond the sleep's rounding dropped: every
// paced frame lasts 17 ms, a little over the record interval, as the game's own frames do, so
// that every frame records a snapshot.
class StepClock : public EngineClock
{
public:
    std::int64_t NowNanoseconds() override { return m_now; }
    void SleepMilliseconds(std::int64_t milliseconds) override { m_now += (milliseconds + 1) * 1'000'000; }

private:
    std::int64_t m_now = 1'000'000'000;
};

class LevelState : public GameState
{
public:
    explicit LevelState(std::string levelFile, float recordInterval = 1.0f / 60.0f);
    void OnLoad() override;
    void OnUpdate(float* /*dt*/) override {}
    void DrawUI() override {}
    GameState* NewInstance() override { return new LevelState(m_levelFile, GetRecordInterval()); }

private:
    std::string m_levelFile;
};

// A frame as drawn, read back from the window.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows bottom first, as GL reads them

    // y counts from the bottom, as GL's window coordinates do.
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    // Writes the picture (top row first) as a PNG, for people to look at.
    void Save(const std::string& path) const;
};

// The pixels whose colour lies within tolerance of (r, g, b), counted, and their bounding box.
struct ColourArea
{
    int count = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    float CentreX() const { return 0.5f * (minX + maxX); }
};
ColourArea FindColour(const Picture& picture, int r, int g, int b, int tolerance);
// The mean difference between the largest and the smallest channel: 0 for a grey picture.
float MeanSaturation(const Picture& picture);

class Level
{
public:
    // withWindow: the engine opens its real window (the test needs a display) and draws.
    explicit Level(bool withWindow = false, const std::string& levelFile = FixturePath("PlayerTest.level"),
                   float recordInterval = 1.0f / 60.0f);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // One whole engine frame.
    void Frame();
    void Frames(int count);
    // A whole frame whose drawing is also read back (a window is needed).
    Picture FrameAndRead();
    // Frames until the predicate holds (at most limit); true when it did.
    template <class Predicate>
    bool FramesUntil(Predicate predicate, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (predicate())
                return true;
            Frame();
        }
        return predicate();
    }
    // Holds the keys for one frame, then lets them go.
    void Tap(std::initializer_list<int> keys);
    void Hold(int key) { device->keys.insert(key); }
    void Release(int key) { device->keys.erase(key); }

    Engine& GetEngine() { return *engine; }
    GameState* GetLevelState() const;
    GameObject& Player() const;
    PlayerController& Controller() const;
    RigidBody& Body() const;
    BoxCollider& Collider() const;
    Transformation& PlayerTransform() const;
    C_SpineAnimation& Animation() const;
    AbilityDash& Dash() const;
    AbilityPound& Pound() const;
    GameObject* Find(const std::string& name) const;
    // An initialised object with a "Default" transform and box collider of the group (a static
    // body unless dynamic), filed in the level now.
    GameObject* SpawnBox(const std::string& name, float x, float y, float width, float height, unsigned group,
                         bool dynamic = false);
    // Puts the player at rest on the floor at x.
    void SettleOnFloor(float x = 0.0f);

    // Holds pad slot 0 in this state (connected) until ReleasePad.
    void SetPad(const PadState& pad) { device->pads[0] = pad; }
    void ReleasePad() { device->pads[0].reset(); }

    // Where a world point shows in the window (pixels from the bottom left): the camera shows one
    // world unit per pixel around its position.
    glm::vec2 ToWindow(const glm::vec2& world) const;

    // Sound events requested since the last TakeSounds.
    std::vector<std::string> TakeSounds();
    int CountSounds(const std::string& event) const;

    std::unique_ptr<Engine> engine;
    FakeDevice* device = nullptr;
    std::vector<std::string> sounds;

private:
    int m_soundListener = 0;
};
}  // namespace PlayerTest
