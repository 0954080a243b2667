// The first level's recorded runs (Tests/Game/Runs/W1_L1_*.keys, the files the whole-game test
// plays into the real program) replayed in-process through the real input system, logic only.
// Here a run takes seconds. The pit walk is also replayed with its keys landing late (up to two
// frames after their frames); the win is timed to the frame and replayed on time, as the
// whole-game driver, which holds the game's frames to the script, presses it.
//
// Authoring: ORBRISK_RUN_TRACE=<n> prints the player's place every n frames of each replay, and
// ORBRISK_RUN_PLAN=<plan file> with ORBRISK_RUN_WRITE=<keys file> plays a plan that waits for the
// player's place rather than for frames and writes the key script it pressed (see RunPlan below).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateManager.h"
#include "Game/KeyScript.h"
#include "GameStates/Levels/LevelGameState.h"
#include "GameStates/Levels/W1_L1GameState.h"
#include "GameStates/Overlays/GameOverGameState.h"
#include "GameStates/Overlays/VictoryGameState.h"
#include "GameStates/TimeEditorState.h"
#include "Gameplay/Debug/DebugKeys.h"
#include "Gameplay/Player/PlayerController.h"
#include "Physics/BoxCollider.h"
#include "Platform/KeyCodes.h"
#include "LevelTestSupport.h"

namespace
{
const std::string kRuns = std::string(ORBRISK_TEST_DATA_DIR) + "/Game/Runs/";
// The whole-game tests give every frame exactly this much game time.
constexpr float kFixedFrame = 1.0f / 60.0f;
// Frames after a script's last key during which the level may still end (the victory's 1.5 s).
constexpr int kSettleFrames = 150;

// The key code the input system reads for an X key-symbol name, or -1.
int KeyCodeOf(const std::string& name)
{
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return Key::Digit0 + (name[0] - '0');
    if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])))
        return Key::F1 + std::atoi(name.c_str() + 1) - 1;
    static const std::pair<const char*, int> kNamed[] = {
        {"space", Key::Space},     {"Shift_L", Key::LeftShift}, {"Control_L", Key::LeftControl},
        {"Alt_L", Key::LeftAlt},   {"Escape", Key::Escape},     {"Return", Key::Enter},
        {"Tab", Key::Tab},         {"Left", Key::Left},         {"Right", Key::Right},
        {"Up", Key::Up},           {"Down", Key::Down},
    };
    for (const auto& [keyName, code] : kNamed)
        if (name == keyName)
            return code;
    return -1;
}

// Every how many frames the replays print the player's place (ORBRISK_RUN_TRACE=<n>); 0: never.
int TraceEvery()
{
    const char* trace = std::getenv("ORBRISK_RUN_TRACE");
    return trace != nullptr ? std::max(0, std::atoi(trace)) : 0;
}

GameObject* Player(LevelEngine& engine) { return engine->GetGameStateManager()->GetPlayer(); }

glm::vec3 PlayerPlace(LevelEngine& engine)
{
    GameObject* player = Player(engine);
    return player != nullptr ? player->GetComponent<TransformComponent>("Default")->GetTranslation() : glm::vec3(0.0f);
}

// The x of the moving platform nearest to the player, or a far-off value without one.
float NearestTileX(LevelEngine& engine)
{
    const float playerX = PlayerPlace(engine).x;
    float best = 1e9f;
    for (GameObject* object : engine.Objects().GetFiledObjects())
        if (object->GetName() == "MovingTile")
        {
            const float x = object->GetComponent<TransformComponent>("Default")->GetTranslation().x;
            if (std::abs(x - playerX) < std::abs(best - playerX))
                best = x;
        }
    return best;
}

std::string Where(LevelEngine& engine)
{
    const glm::vec3 place = PlayerPlace(engine);
    std::ostringstream text;
    if (const float tile = NearestTileX(engine); std::abs(tile - place.x) < 3000.0f)
        text << "[platform at " << tile << "] ";
    // The enemies close by.
    for (GameObject* object : engine.Objects().GetFiledObjects())
    {
        const std::string& name = object->GetName();
        if (name != "Jumper" && name != "Crawler" && name != "Turret" && name != "FlyPather")
            continue;
        const glm::vec3 at = object->GetComponent<TransformComponent>("Default")->GetTranslation();
        if (std::abs(at.x - place.x) < 700.0f)
            text << "[" << name << " at (" << at.x << ", " << at.y << ")] ";
    }
    text << "frame " << engine.GetFrame() << ": player at (" << place.x << ", " << place.y << "), cell " << int(place.x / 64.0f);
    if (GameObject* player = Player(engine); player != nullptr && player->HasComponent<PlayerController>())
        text << ", state " << player->GetComponent<PlayerController>()->GetStateWord();
    text
         << ", overlay " << (engine->GetGameStateManager()->GetOverlayState() != nullptr ? engine->GetGameStateManager()->GetOverlayState()->GetStateName() : "none");
    return text.str();
}

// Runs one logic frame, tracing the player's place every ten frames when asked.
void Step(LevelEngine& engine)
{
    engine.RunLogic();
    static const int every = TraceEvery();
    if (every > 0 && engine.GetFrame() % every == 0)
        std::cout << Where(engine) << std::endl;
}

std::vector<KeyScriptEvent> ReadEvents(const std::string& file)
{
    std::vector<KeyScriptLine> lines;
    std::string error;
    EXPECT_TRUE(ReadKeyScript(kRuns + file, lines, &error)) << error;
    return KeyScriptEvents(lines);
}

// Replays the events on a fresh first level, each key change `late(i)` frames after its frame,
// then lets the level settle. Returns the level, still current in the engine.
template <class Lateness>
LevelGameState* Replay(LevelEngine& engine, const std::vector<KeyScriptEvent>& events, Lateness late,
                       bool* timeStopped = nullptr)
{
    if (timeStopped)
        *timeStopped = false;
    engine.SetLogicFrameTime(kFixedFrame);
    engine.Start(new W1_L1GameState());
    auto* level = dynamic_cast<LevelGameState*>(engine.Current());
    for (int i = 0; i < kKeyScriptLeadInFrames; ++i)
        Step(engine);
    std::vector<std::pair<long, const KeyScriptEvent*>> due;
    // A late key still goes down before it comes up, at least a frame apart, as a window sends it.
    std::map<std::string, long> lastOfKey;
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        long frame = events[i].frame + late(i);
        if (const auto last = lastOfKey.find(events[i].key); last != lastOfKey.end())
            frame = std::max(frame, last->second + 1);
        lastOfKey[events[i].key] = frame;
        due.emplace_back(frame, &events[i]);
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const long last = due.empty() ? 0 : due.back().first;
    std::size_t next = 0;
    for (long frame = 0; frame <= last + kSettleFrames; ++frame)
    {
        for (; next < due.size() && due[next].first == frame; ++next)
        {
            const int code = KeyCodeOf(due[next].second->key);
            EXPECT_GE(code, 0) << "unknown key '" << due[next].second->key << "'";
            if (due[next].second->down)
                engine.Input().Press(code);
            else
                engine.Input().Release(code);
        }
        Step(engine);
        const GameState* overlay = engine->GetGameStateManager()->GetOverlayState();
        if (timeStopped && overlay != nullptr && overlay->GetKind() == kStateTimeStop)
            *timeStopped = true;
        if (level->IsVictoryHandled() || level->IsDefeatHandled())
            if (engine->GetGameStateManager()->GetOverlayState() != nullptr &&
                engine->GetGameStateManager()->GetOverlayState()->GetKind() != kStateTimeStop)
                break;
    }
    return level;
}
}  // namespace

namespace
{
// How late the keys land: on time, all late alike, and each late by its own amount.
struct Lateness
{
    const char* name;
    unsigned seed;  // 0: every key `maxLate` frames late
    int maxLate;
};
const Lateness kLateness[] = {{"on time", 0, 0}, {"every key two frames late", 0, 2}, {"each key late by 0-2 frames", 1, 2}};

std::vector<int> Delays(const Lateness& lateness, std::size_t count)
{
    std::vector<int> delays(count, lateness.maxLate);
    std::mt19937 random(lateness.seed);
    if (lateness.seed != 0)
        for (int& delay : delays)
            delay = std::uniform_int_distribution<int>(0, lateness.maxLate)(random);
    return delays;
}
}  // namespace

// Ordinary play wins the first level: the script runs, jumps and dashes (no developer key) over
// pits, spikes, crumbling tiles, ferries and enemies into the victory box, with no death on the
// way, and the victory overlay follows. Replayed on time only: its jumps are timed to the frame
// (the whole-game driver holds the real game's frames to the script, so keys land on time there).
TEST(LevelKeyScripts, OrdinaryPlayWinsTheFirstLevel)
{
    const std::vector<KeyScriptEvent> events = ReadEvents("W1_L1_Win.keys");
    ASSERT_FALSE(events.empty());
    for (const KeyScriptEvent& event : events)
        for (const char* developerKey : {"F8", "F9", "Control_L", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F10", "F11", "F12"})
            ASSERT_NE(event.key, developerKey) << "line " << event.lineNumber << " presses a developer key";

    LevelEngine engine;
    bool timeStopped = false;
    LevelGameState* level = Replay(engine, events, [](std::size_t) { return 0; }, &timeStopped);
    EXPECT_FALSE(timeStopped) << "an enemy caught the player; " << Where(engine);
    EXPECT_FALSE(level->IsDefeatHandled()) << Where(engine);
    EXPECT_TRUE(level->IsVictoryHandled()) << Where(engine);
    EXPECT_NE(dynamic_cast<VictoryGameState*>(engine->GetGameStateManager()->GetOverlayState()), nullptr) << Where(engine);
    DisableGodMode();
}

// Walking into the first pit loses the first level: the fall ends in the game-over overlay, also
// when the keys land late.
TEST(LevelKeyScripts, ThePitScriptLosesTheFirstLevelOnTimeAndWithLateKeys)
{
    const std::vector<KeyScriptEvent> events = ReadEvents("W1_L1_Pit.keys");
    ASSERT_FALSE(events.empty());
    for (const Lateness& lateness : kLateness)
    {
        SCOPED_TRACE(lateness.name);
        const std::vector<int> delays = Delays(lateness, events.size());
        LevelEngine engine;
        LevelGameState* level = Replay(engine, events, [&](std::size_t i) { return delays[i]; });
        EXPECT_TRUE(level->IsDefeatHandled()) << Where(engine);
        EXPECT_FALSE(level->IsVictoryHandled());
        EXPECT_NE(dynamic_cast<GameOverGameState*>(engine->GetGameStateManager()->GetOverlayState()), nullptr) << Where(engine);
    }
}

namespace
{
// A plan: one command a line, run in order, each waiting until it holds before the next.
//     down K | up K | tap K     press, release or tap key K now (X key-symbol names)
//     x>= N | x<= N            wait until the player's x is at least / at most N world units
//     cell>= N                 the same in cells of 64 units
//     tile>= N | tile<= N      wait until the moving platform nearest the player is at x >= / <= N
//     wait N                   wait N frames
//     landed                   wait until the player stands on something (neither jumping nor falling)
// The keys pressed are written as a key script, frames counted from the first key.
class RunPlan
{
public:
    static constexpr long kLandedAfterFrames = 4;

    explicit RunPlan(LevelEngine& engine) : m_engine(engine) {}

    bool Play(const std::string& planPath, std::ostream& script, std::string& error)
    {
        std::ifstream file(planPath);
        if (!file)
        {
            error = "cannot read '" + planPath + "'";
            return false;
        }
        m_engine.SetLogicFrameTime(kFixedFrame);
        m_engine.Start(new W1_L1GameState());
        auto* level = dynamic_cast<LevelGameState*>(m_engine.Current());
        for (int i = 0; i < kKeyScriptLeadInFrames; ++i)
            Frame();
        const long start = m_engine.GetFrame();
        std::string line;
        int number = 0;
        while (std::getline(file, line))
        {
            ++number;
            if (const std::size_t hash = line.find('#'); hash != std::string::npos)
                line.erase(hash);
            std::istringstream words(line);
            std::string command, argument;
            if (!(words >> command))
                continue;
            words >> argument;
            const long frame = m_engine.GetFrame() - start;
            if (command == "down" || command == "up" || command == "tap")
            {
                const int code = KeyCodeOf(argument);
                if (code < 0)
                {
                    error = planPath + ":" + std::to_string(number) + ": unknown key '" + argument + "'";
                    return false;
                }
                script << frame << " " << command << " " << argument << "\n";
                if (command == "up")
                    m_engine.Input().Release(code);
                else
                    m_engine.Input().Press(code);
                if (command == "tap")
                    m_taps.emplace_back(m_engine.GetFrame() + kKeyScriptTapFrames, code);
                continue;
            }
            const double value = std::atof(argument.c_str());
            auto until = [&](auto done) {
                for (int guard = 0; guard < 20000 && !done(); ++guard)
                {
                    Frame();
                    if (level->IsDefeatHandled() || level->IsVictoryHandled())
                        return;
                }
            };
            if (command == "x>=")
                until([&] { return PlayerPlace(m_engine).x >= value; });
            else if (command == "x<=")
                until([&] { return PlayerPlace(m_engine).x <= value; });
            else if (command == "cell>=")
                until([&] { return PlayerPlace(m_engine).x >= value * 64.0; });
            else if (command == "tile>=")
                until([&] { return NearestTileX(m_engine) >= value; });
            else if (command == "tile<=")
                until([&] { return NearestTileX(m_engine) <= value; });
            else if (command == "wait")
            {
                const long end = m_engine.GetFrame() + static_cast<long>(value);
                until([&] { return m_engine.GetFrame() >= end; });
            }
            else if (command == "landed")
            {
                // A jump pressed just now has not left the ground yet.
                const long earliest = m_engine.GetFrame() + kLandedAfterFrames;
                until([&] {
                    GameObject* player = Player(m_engine);
                    const auto* controller = player->GetComponent<PlayerController>();
                    return m_engine.GetFrame() >= earliest && (controller->GetStateWord() & (JUMPING | FALLING)) == 0 &&
                           player->GetComponent<BoxCollider>("Default")->IsGrounded();
                });
            }
            else
            {
                error = planPath + ":" + std::to_string(number) + ": unknown command '" + command + "'";
                return false;
            }
            const GameState* overlay = m_engine->GetGameStateManager()->GetOverlayState();
            if (level->IsDefeatHandled() || (overlay != nullptr && overlay->GetKind() == kStateTimeStop))
            {
                error = "lost at plan line " + std::to_string(number) + ", " + Where(m_engine);
                return false;
            }
        }
        for (int i = 0; i < kSettleFrames && !level->IsVictoryHandled(); ++i)
            Frame();
        return true;
    }

private:
    void Frame()
    {
        for (auto it = m_taps.begin(); it != m_taps.end();)
        {
            if (it->first <= m_engine.GetFrame())
            {
                m_engine.Input().Release(it->second);
                it = m_taps.erase(it);
            }
            else
                ++it;
        }
        Step(m_engine);
    }

    LevelEngine& m_engine;
    std::vector<std::pair<long, int>> m_taps;
};
}  // namespace

// Writes a key script from a plan (see RunPlan); runs only when ORBRISK_RUN_PLAN names one.
TEST(LevelKeyScripts, WriteAKeyScriptFromAPlan)
{
    const char* plan = std::getenv("ORBRISK_RUN_PLAN");
    const char* output = std::getenv("ORBRISK_RUN_WRITE");
    if (plan == nullptr || output == nullptr)
        GTEST_SKIP() << "an authoring aid: set ORBRISK_RUN_PLAN and ORBRISK_RUN_WRITE";
    LevelEngine engine;
    std::ostringstream script;
    std::string error;
    const bool played = RunPlan(engine).Play(plan, script, error);
    std::ofstream(output) << script.str();
    EXPECT_TRUE(played) << error;
    std::cout << "the plan ended at " << Where(engine) << std::endl;
    DisableGodMode();
}
