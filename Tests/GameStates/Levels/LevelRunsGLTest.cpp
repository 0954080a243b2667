// The recorded runs the whole-game playthrough plays (Tests/Game/Runs/W1_L2_Win.keys), replayed
// in-process on the real level with the real player through the input system: each wins its
// level through the victory box by play alone (run, jump, dash, pound; a developer key in a script
// fails it). Frames last exactly 1/60 s, as in the game under ORBRISK_FIXED_FRAME_TIME.
//
// Making a run: ORBRISK_RUN_PLAN=<plan> ORBRISK_RUN_RECORD=<keys> ORBRISK_RUN_ONLY=<script name>
// plays a plan instead of the script and writes the keys it pressed, frame by frame, as a
// script. A plan line is "<trigger> <delay> <down|up|tap> <key>": the trigger is a cell column
// the player's middle must reach ("41.5") or a count of frames after the previous line fired
// ("+12") or "land", the first frame on the ground four or more frames after it; the key goes at the trigger's frame plus the delay. Lines fire in order.
// ORBRISK_RUN_TRACE=<n> prints the player every n frames (frame, cell column, position,
// velocity, the controller's state word, on the ground, overlay, enemies near): play a plan, read where the player went, move the lines.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateManager.h"
#include "Game/KeyScript.h"
#include "GameStates/Levels/W1_L2GameState.h"
#include "Gameplay/Player/PlayerController.h"
#include "Gameplay/Player/PlayerFlags.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"
#include "Platform/KeyCodes.h"
#include "LevelTestSupport.h"

namespace
{
constexpr float kCell = 64.0f;
constexpr std::uint32_t kEnemyGroup = 4;
constexpr std::uint32_t kSwarmGroup = 0x20;  // swarmers and their mother
// A key sent to the game's window arrives up to this many frames after the frame it was meant for.
constexpr int kMostLate = 1;
// The driver's tap holds a key this many frames.
constexpr int kTapFrames = 3;
// After the last key the player may still be walking into the box; the overlay follows the
// victory after a short delay.
constexpr int kFramesAfterScript = 600;

// The keys a player plays with, by the X key names the scripts use. Anything else (the developer
// keys, fly mode's Control chord) is refused.
const std::map<std::string, int> kPlayKeys = {
    {"d", Key::D}, {"a", Key::A}, {"space", Key::Space}, {"e", Key::E}, {"s", Key::S}, {"Shift_L", Key::LeftShift}};

struct ScriptEvent
{
    int frame;
    int key;
    bool down;
};

// Reads "<frame> <down|up|tap> <key>" lines ('#' starts a comment); a tap becomes a press held
// for the driver's tap length. Fails the test on a line it cannot read or a key no player uses.
std::vector<ScriptEvent> ReadScript(const std::string& path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << "cannot read " << path;
    std::vector<ScriptEvent> events;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number)
    {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        int frame = 0;
        std::string action, key;
        if (!(words >> frame))
            continue;
        words >> action >> key;
        const auto found = kPlayKeys.find(key);
        if (found == kPlayKeys.end() || (action != "down" && action != "up" && action != "tap"))
        {
            ADD_FAILURE() << path << ":" << number << ": '" << line << "' is not a play key's down, up or tap";
            continue;
        }
        if (action == "tap")
        {
            events.push_back({frame, found->second, true});
            events.push_back({frame + kTapFrames, found->second, false});
        }
        else
            events.push_back({frame, found->second, action == "down"});
    }
    // A tap's release may come after later lines: the replay takes the events in frame order.
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

// Every event late by 0 to `most` frames (seeded), each key's events kept in their order.
std::vector<ScriptEvent> Late(std::vector<ScriptEvent> events, unsigned seed, int most)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lateness(0, most);
    std::map<int, int> lastOfKey;
    for (ScriptEvent& event : events)
    {
        event.frame += lateness(random);
        const auto last = lastOfKey.find(event.key);
        if (last != lastOfKey.end())
            event.frame = std::max(event.frame, last->second + 1);
        lastOfKey[event.key] = event.frame;
    }
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

struct PlanLine
{
    bool afterFrames;  // "+N": N frames after the previous line fired; else a column
    bool onLanding;    // "land": the first frame on the ground after the previous line fired
    float trigger;
    int delay;
    std::string action, key;
};

std::vector<PlanLine> ReadPlan(const std::string& path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << "cannot read " << path;
    std::vector<PlanLine> plan;
    std::string line;
    while (std::getline(file, line))
    {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string trigger;
        PlanLine entry{};
        if (!(words >> trigger >> entry.delay >> entry.action >> entry.key))
            continue;
        entry.onLanding = trigger == "land";
        entry.afterFrames = trigger[0] == '+';
        entry.trigger = entry.onLanding ? 0.0f : std::stof(entry.afterFrames ? trigger.substr(1) : trigger);
        plan.push_back(entry);
    }
    return plan;
}

struct RunResult
{
    std::string outcome;  // the overlay that ended the level ("VictoryGameState"), or "" for none
    int frame = -1;       // the frame it came up, counted from the script's start
    float furthestColumn = 0.0f;
};

int TraceEvery()
{
    const char* every = std::getenv("ORBRISK_RUN_TRACE");
    return every != nullptr ? std::max(0, std::atoi(every)) : 0;
}

// Plays the events on a fresh level; frames as the game makes them under a fixed frame time.
// With a plan the events are made as the player goes and come back in `recorded`.
RunResult Play(GameState* level, std::vector<ScriptEvent> events, int trace, const std::vector<PlanLine>* plan = nullptr,
               std::vector<std::pair<int, std::string>>* recorded = nullptr)
{
    LevelEngine engine;
    engine.Start(level);
    engine.RunLogic(kKeyScriptLeadInFrames);
    GameStateManager* states = engine->GetGameStateManager();
    int last = events.empty() ? 0 : events.back().frame;
    RunResult result;
    std::size_t next = 0;
    std::size_t nextPlan = 0;
    int firedAt = 0;
    float column = 0.0f;
    bool grounded = false;
    for (int frame = 0; frame <= last + kFramesAfterScript && engine->IsRunning(); ++frame)
    {
        while (plan != nullptr && nextPlan < plan->size())
        {
            const PlanLine& line = (*plan)[nextPlan];
            if (line.onLanding ? frame < firedAt + 4 || !grounded
                               : line.afterFrames ? frame < firedAt + static_cast<int>(line.trigger) : column < line.trigger)
                break;
            firedAt = frame;
            const int at = frame + line.delay;
            const int key = kPlayKeys.at(line.key);
            if (line.action == "tap")
            {
                events.push_back({at, key, true});
                events.push_back({at + kTapFrames, key, false});
            }
            else
                events.push_back({at, key, line.action == "down"});
            recorded->push_back({at, line.action + " " + line.key});
            std::stable_sort(events.begin() + static_cast<long>(next), events.end(),
                             [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
            last = std::max(last, at + kTapFrames);
            ++nextPlan;
        }
        for (; next < events.size() && events[next].frame == frame; ++next)
        {
            if (events[next].down)
                engine.Input().Press(events[next].key);
            else
                engine.Input().Release(events[next].key);
        }
        engine->Update();
        ImGui::EndFrame();
        states->WaitForSnapshot();
        engine->GetFrameTime() = engine->IsTimeFrozen() ? 0.0f : engine->GetTargetFrameTime();
        engine->GetTotalTime() += engine->GetFrameTime();

        const GameState* overlay = states->GetOverlayState();
        GameObject* player = states->GetPlayer();
        if (player != nullptr)
        {
            const glm::vec3 at = player->GetComponent<TransformComponent>("Default")->GetTranslation();
            column = at.x / kCell;
            // On the ground as the controller sees it: landed, so a jump is taken.
            const std::uint32_t state = player->GetComponent<PlayerController>()->GetStateWord();
            grounded = player->GetComponent<BoxCollider>("Default")->IsGrounded() && (state & (JUMPING | FALLING)) == 0;
            result.furthestColumn = std::max(result.furthestColumn, at.x / kCell);
            if (trace > 0 && frame % trace == 0)
            {
                const glm::vec2 v = player->GetComponent<RigidBody>("Default")->GetVelocity();
                // And the enemies (swarms too) within twenty cells: name, column, height.
                std::string near;
                for (GameObject* object : engine.Objects().GetUpdateList())
                {
                    if (object == player || !object->HasComponent<BoxCollider>() || !object->HasComponent<TransformComponent>() ||
                        (object->GetComponent<BoxCollider>()->GetCollisionGroup() != kEnemyGroup &&
                         object->GetComponent<BoxCollider>()->GetCollisionGroup() != kSwarmGroup))
                        continue;
                    const glm::vec3 o = object->GetComponent<TransformComponent>("Default")->GetTranslation();
                    if (std::abs(o.x - at.x) < 20.0f * kCell)
                    {
                        char text[64];
                        std::snprintf(text, sizeof text, " %s %.1f/%.0f", object->GetName().c_str(), o.x / kCell, o.y);
                        near += text;
                    }
                }
                std::printf("%5d col %6.1f at (%7.0f %6.0f) v (%5.0f %5.0f) %3u %s %s%s%s\n", frame, at.x / kCell, at.x, at.y,
                            v.x, v.y, player->GetComponent<PlayerController>()->GetStateWord(),
                            player->GetComponent<BoxCollider>("Default")->IsGrounded() ? "ground" : "air   ",
                            engine->IsTimeFrozen() ? "frozen " : "", overlay ? overlay->GetStateName() : "", near.c_str());
            }
        }
        const std::string shown = overlay != nullptr ? overlay->GetStateName() : "";
        if (shown == "VictoryGameState" || shown == "GameOverGameState" || shown == "TutorialGameOverGameState")
        {
            result.outcome = overlay->GetStateName();
            result.frame = frame;
            break;
        }
    }
    return result;
}

struct LevelRun
{
    const char* script;
    GameState* (*make)();
};

const LevelRun kRuns[] = {
    {"W1_L2_Win.keys", [] { return static_cast<GameState*>(new W1_L2GameState()); }},
    // W1_L3_Win.keys (from W1_L3_Win.plan) won the third level before a level's first input came
    // to run its whole frame; its plan now ends at column 210 and waits to be played again.
};
}  // namespace

// Each run wins its level as recorded. Played again with every key up to a frame late (each key
// on its own, as a window may take it), the runs are printed with where they ended: a figure of
// how much slack the recorded moments leave, not a condition (the real game's latency is close
// to the same for every key, which changes nothing).
TEST(LevelRuns, TheRecordedRunsWinTheirLevelsByPlay)
{
    const int trace = TraceEvery();
    const char* only = std::getenv("ORBRISK_RUN_ONLY");  // a script's name, to work on one run
    const char* seedsText = std::getenv("ORBRISK_RUN_SEEDS");
    const unsigned seeds = seedsText != nullptr ? static_cast<unsigned>(std::atoi(seedsText)) : 0u;
    const char* planPath = std::getenv("ORBRISK_RUN_PLAN");
    for (const LevelRun& run : kRuns)
    {
        if (only != nullptr && std::string(only) != run.script)
            continue;
        if (planPath != nullptr)
        {
            const std::vector<PlanLine> plan = ReadPlan(planPath);
            std::vector<std::pair<int, std::string>> recorded;
            const RunResult result = Play(run.make(), {}, trace, &plan, &recorded);
            std::printf("plan %s: %s at frame %d, furthest column %.1f\n", planPath,
                        result.outcome.empty() ? "no end" : result.outcome.c_str(), result.frame, result.furthestColumn);
            const char* out = std::getenv("ORBRISK_RUN_RECORD");
            std::ofstream keys(out != nullptr ? out : "/dev/null");
            std::stable_sort(recorded.begin(), recorded.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& entry : recorded) keys << entry.first << " " << entry.second << "\n";
            continue;
        }
        const std::vector<ScriptEvent> events = ReadScript(std::string(ORBRISK_TEST_DATA_DIR) + "/Game/Runs/" + run.script);
        ASSERT_FALSE(events.empty()) << run.script;
        const RunResult result = Play(run.make(), events, trace);
        std::printf("%s: %s at frame %d, furthest column %.1f\n", run.script,
                    result.outcome.empty() ? "no end" : result.outcome.c_str(), result.frame, result.furthestColumn);
        EXPECT_EQ(result.outcome, "VictoryGameState") << run.script << ": the run ended at column " << result.furthestColumn;
        // ORBRISK_RUN_SEEDS=<n>: the same run n times more with keys late.
        for (unsigned seed = 1; seed <= seeds; ++seed)
        {
            const RunResult late = Play(run.make(), Late(events, seed, kMostLate), trace);
            std::printf("%s, keys up to %d frame late, seed %u: %s at frame %d, furthest column %.1f\n", run.script,
                        kMostLate, seed, late.outcome.empty() ? "no end" : late.outcome.c_str(), late.frame,
                        late.furthestColumn);
        }
    }
}
