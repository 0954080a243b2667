// One real engine for the screen tests: a full-screen window on the test display, the game's
// archetypes, textures, GUI and sound, driven frame by frame with a fake keyboard and pad and a
// fake clock (every frame lasts 16 ms), with a temporary user-data folder. Quitting and the
// full-screen toggle are counted instead of done, so that one engine serves every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Platform/InputDevice.h"

class Engine;
class GameStateManager;

// A bare level: what the overlays of a level sit over.
class TestLevelState : public GameState
{
public:
    TestLevelState() : GameState(kStateLevel, new GameStateBaseData(false), 1.0f / 60.0f) {}
    void OnUpdate(float*) override {}
    void DrawUI() override {}
    GameState* NewInstance() override { return new TestLevelState(); }
};

class ScreenRig;

// The fixture of every screen test: one engine serves the whole suite and goes after it, so
// that the other tests of the program (which make engines of their own) run without it.
class ScreenTest : public ::testing::Test
{
public:
    static void TearDownTestSuite();
};

class ScreenRig
{
public:
    static ScreenRig& Get();

    // A new game-state manager with the state as its first, loaded and initialised; every
    // key and button up, the pad connected or not, the counters at 0.
    void Start(GameState* first, bool padConnected = false);
    // The menu with a level pushed over it and the state set as that level's overlay.
    void StartOverlayOverLevel(GameState* overlay, bool padConnected = false);

    void Frame(int count = 1);
    // Down for one frame, then up for one frame (the request of the first runs in the second).
    void TapKey(int key);
    void TapPad(unsigned mask);
    void SetPadConnected(bool connected);
    // The key held or not from the next input read on.
    void SetKeyDown(int key, bool down);

    Engine& GetEngine() { return *m_engine; }
    GameStateManager& States();
    GameState* Current();
    GameState* Overlay();
    int Quits() const { return m_quits; }
    int FullScreenToggles() const { return m_toggles; }
    const std::string& UserFolder() const { return m_userFolder; }

    ScreenRig();
    ~ScreenRig();
    // The engine goes (at the end of the screen tests).
    static void Release();
    // Whether frames are drawn: off unless a test reads pictures.
    void SetDrawing(bool draw) { m_draw = draw; }

private:

    class FakeDevice : public InputDevice
    {
    public:
        bool IsKeyPressed(int key) const override { return keys.count(key) != 0; }
        bool ReadPad(int slot, PadState& state) const override
        {
            if (!connected || slot != 0)
                return false;
            state = pad;
            return true;
        }
        std::set<int> keys;
        PadState pad;
        bool connected = false;
    };

    std::unique_ptr<Engine> m_engine;
    FakeDevice* m_device = nullptr;
    std::string m_userFolder;
    bool m_draw = false;
    int m_quits = 0;
    int m_toggles = 0;
};
