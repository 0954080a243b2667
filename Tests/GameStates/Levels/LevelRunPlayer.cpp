/*
 * Plays a level in-process, frame by frame, feeding it key presses that come either from a fixed
 * list of events or from a plan that waits on the player's progress. ReadPlan turns a plan's text
 * into commands, Holds tells whether the current one is met, and PlayRun presses its key, adding
 * the changes to the same pending list that scripted events use. Each pass of PlayRun advances the
 * plan, sends the changes that are due, runs one logic frame and then looks for an overlay that
 * ends the level. The remaining functions prepare runs (key names, file paths, the level to make,
 * delayed copies of events) or turn pressed keys back into script text.
 */
#include "LevelRunPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Levels/LevelGameState.h"
#include "GameStates/Levels/W1_L1GameState.h"
#include "GameStates/Levels/W1_L2GameState.h"
#include "GameStates/Levels/W1_L3GameState.h"
#include "Gameplay/Debug/DebugKeys.h"
#include "Gameplay/Player/PlayerController.h"
#include "Gameplay/Player/PlayerFlags.h"
#include "LevelTestSupport.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"
#include "Platform/KeyCodes.h"

namespace
{
constexpr float kCell = 64.0f;
// Collision groups are matched by equality in Where, not as bit masks, so a collider is listed
// when its group is exactly one of these three.
constexpr std::uint32_t kEnemyGroup = 4;
constexpr std::uint32_t kSwarmGroup = 0x20;  // swarmers and their mother
constexpr std::uint32_t kMorosGroup = 0x40;

GameObject* Player(LevelEngine& engine)
{
    return engine->GetGameStateManager()->GetPlayer();
}

// Without a player this gives the origin, so callers that must tell "no player" from "at zero"
// check Player first, as Where does.
glm::vec3 PlayerPlace(LevelEngine& engine)
{
    GameObject* player = Player(engine);
    return player != nullptr ? player->GetComponent<TransformComponent>("Default")->GetTranslation()
                             : glm::vec3(0.0f);
}

// On the ground as the controller sees it: landed, so a jump is taken.
bool PlayerGrounded(LevelEngine& engine)
{
    GameObject* player = Player(engine);
    if (player == nullptr || !player->HasComponent<PlayerController>())
        return false;
    const std::uint32_t state = player->GetComponent<PlayerController>()->GetStateWord();
    return (state & (JUMPING | FALLING)) == 0 && player->GetComponent<BoxCollider>("Default")->IsGrounded();
}

// The x of the moving platform nearest to the player, or a far-off value without one.
float NearestTileX(LevelEngine& engine)
{
    const float playerX = PlayerPlace(engine).x;
    // The start value lies so far out that any real platform is nearer. It is also the answer when
    // there is none: a "tile>=" wait below 1e9 then holds at once, while a "tile<=" wait below it
    // goes on waiting.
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

// The player at a frame: cell column, place, velocity, the controller's state word, on the ground
// or in the air, time frozen, the overlay, the nearest moving platform and the enemies (swarms and
// the Moros too) within twenty cells, by name, column and height.
std::string Where(LevelEngine& engine, long frame)
{
    // One buffer serves each piece in turn. snprintf cuts a piece that is too long instead of
    // running over, and the growing line is kept in a std::string, so the number of enemies is not
    // bound by this size.
    char text[256];
    GameObject* player = Player(engine);
    if (player == nullptr || !player->HasComponent<PlayerController>() || !player->HasComponent<RigidBody>())
    {
        std::snprintf(text, sizeof text, "%5ld no player", frame);
        return text;
    }
    const glm::vec3 at = PlayerPlace(engine);
    const glm::vec2 v = player->GetComponent<RigidBody>("Default")->GetVelocity();
    const GameState* overlay = engine->GetGameStateManager()->GetOverlayState();
    std::snprintf(text, sizeof text, "%5ld col %6.1f at (%7.0f %6.0f) v (%5.0f %5.0f) %3u %s %s%s", frame,
                  at.x / kCell, at.x, at.y, v.x, v.y,
                  player->GetComponent<PlayerController>()->GetStateWord(),
                  player->GetComponent<BoxCollider>("Default")->IsGrounded() ? "ground" : "air   ",
                  engine->IsTimeFrozen() ? "frozen " : "", overlay != nullptr ? overlay->GetStateName() : "");
    std::string where = text;
    // The distance limit also keeps the 1e9 that stands for "no platform" out of the text.
    if (const float tile = NearestTileX(engine); std::abs(tile - at.x) < 3000.0f)
    {
        std::snprintf(text, sizeof text, " platform at %.0f", tile);
        where += text;
    }
    for (GameObject* object : engine.Objects().GetUpdateList())
    {
        if (object == player || !object->HasComponent<BoxCollider>() ||
            !object->HasComponent<TransformComponent>())
            continue;
        const std::uint32_t group = object->GetComponent<BoxCollider>()->GetCollisionGroup();
        if (group != kEnemyGroup && group != kSwarmGroup && group != kMorosGroup)
            continue;
        const glm::vec3 o = object->GetComponent<TransformComponent>("Default")->GetTranslation();
        // Twenty cells are 20 * 64 = 1280 units, measured along x alone; height does not count.
        if (std::abs(o.x - at.x) < 20.0f * kCell)
        {
            std::snprintf(text, sizeof text, " %s %.1f/%.0f", object->GetName().c_str(), o.x / kCell, o.y);
            where += text;
        }
    }
    return where;
}

bool IsEndOverlay(const std::string& name)
{
    return name == "VictoryGameState" || name == "GameOverGameState" || name == "TutorialGameOverGameState";
}

// Where a plan stands: the line it is at, and the frame that line became current.
struct PlanCursor
{
    // Index into the plan's commands, not a line number of the file; equal to the plan's size once
    // every command is done.
    std::size_t next = 0;
    // -1 marks a line that has not been looked at yet. PlayRun sets the frame on the first look
    // and puts -1 back when it moves on, so waits count from the right frame.
    long since = -1;
};

// Whether a waiting line holds at the frame.
bool Holds(const PlanCommand& command, LevelEngine& engine, long frame, long since)
{
    using Kind = PlanCommand::Kind;
    switch (command.kind)
    {
        case Kind::XAtLeast:
            return PlayerPlace(engine).x >= command.value;
        case Kind::XAtMost:
            return PlayerPlace(engine).x <= command.value;
        case Kind::CellAtLeast:
            return PlayerPlace(engine).x / kCell >= command.value;
        case Kind::TileAtLeast:
            return NearestTileX(engine) >= command.value;
        case Kind::TileAtMost:
            return NearestTileX(engine) <= command.value;
        case Kind::Wait:
            // A "wait 5" that became current at frame 100 holds at frame 105, and "wait 0" holds
            // in the frame it is reached.
            return frame >= since + static_cast<long>(command.value);
        case Kind::Landed:
            // Both parts are needed: right after a jump key the player still counts as grounded,
            // so a line current since frame 100 cannot hold before frame 104.
            return frame >= since + kLandedAfterFrames && PlayerGrounded(engine);
        case Kind::Key:
            return true;
    }
    return true;
}
}  // namespace

int KeyCodeOf(const std::string& name)
{
    // The casts matter: the cctype functions are undefined for negative char values. Either case
    // gives the upper-case character's code, so "d" and "D" both return 68.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return Key::Digit0 + (name[0] - '0');
    // Every character after the F must be a digit, so "F1x" is refused before atoi could read it
    // as 1. "F12" gives Key::F1 + 11; "F0" and "F13" fail the range check, match nothing in the
    // table below and end as -1.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' &&
        std::all_of(name.begin() + 1, name.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        if (const int number = std::atoi(name.c_str() + 1); number >= 1 && number <= 12)
            return Key::F1 + number - 1;
    static const std::pair<const char*, int> kNamed[] = {
        {"space", Key::Space},   {"Shift_L", Key::LeftShift}, {"Control_L", Key::LeftControl},
        {"Alt_L", Key::LeftAlt}, {"Escape", Key::Escape},     {"Return", Key::Enter},
        {"Tab", Key::Tab},       {"Left", Key::Left},         {"Right", Key::Right},
        {"Up", Key::Up},         {"Down", Key::Down},
    };
    for (const auto& [keyName, code] : kNamed)
        if (name == keyName)
            return code;
    return -1;
}

bool IsPlayKey(const std::string& name)
{
    static const char* const kPlayKeys[] = {"d", "a", "space", "e", "s", "Shift_L"};
    // The elements are C strings but name is a std::string, so the comparison is by content and
    // not by pointer.
    return std::find(std::begin(kPlayKeys), std::end(kPlayKeys), name) != std::end(kPlayKeys);
}

bool ReadPlan(const std::string& path, std::vector<PlanCommand>& plan, std::string* error)
{
    // Returns false so that a parse error can be reported and returned in one statement; a null
    // error pointer just drops the message.
    auto fail = [&](int number, const std::string& what)
    {
        if (error)
            *error = path + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    std::ifstream file(path);
    // Checked before the plan is cleared, so an unreadable file leaves the caller's plan as it
    // was. A bad line further down leaves the commands read before it.
    if (!file)
    {
        if (error)
            *error = "cannot read '" + path + "'";
        return false;
    }
    using Kind = PlanCommand::Kind;
    static const std::map<std::string, Kind> kWaits = {
        {"x>=", Kind::XAtLeast},       {"x<=", Kind::XAtMost},       {"cell>=", Kind::CellAtLeast},
        {"tile>=", Kind::TileAtLeast}, {"tile<=", Kind::TileAtMost}, {"wait", Kind::Wait},
        {"landed", Kind::Landed},
    };
    plan.clear();
    std::string line;
    // Blank and comment lines are counted too, so the numbers in messages and in
    // RunResult::planLine match the file as an editor shows it.
    for (int number = 1; std::getline(file, line); ++number)
    {
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string word, argument, rest;
        if (!(words >> word))
            continue;
        // Missing words stay empty, and rest catches a word too many; the checks below rely on
        // both.
        words >> argument >> rest;
        PlanCommand command;
        command.lineNumber = number;
        if (word == "down" || word == "up" || word == "tap")
        {
            if (argument.empty() || !rest.empty())
                return fail(number, "expected '" + word + " <key>'");
            // Any key KeyCodeOf knows passes here, not just the play keys; a caller that wants
            // play alone has to ask IsPlayKey itself.
            if (KeyCodeOf(argument) < 0)
                return fail(number, "unknown key '" + argument + "'");
            command.action = word == "down" ? KeyScriptLine::Action::Down
                             : word == "up" ? KeyScriptLine::Action::Up
                                            : KeyScriptLine::Action::Tap;
            command.key = argument;
        }
        else if (const auto wait = kWaits.find(word); wait != kWaits.end())
        {
            command.kind = wait->second;
            if (command.kind == Kind::Landed)
            {
                if (!argument.empty())
                    return fail(number, "'landed' takes nothing after it");
            }
            else
            {
                // Read as a float, as the places it is held against are.
                char* end = nullptr;
                command.value = std::strtof(argument.c_str(), &end);
                // end must have reached the terminator, so "12x" fails; the empty argument needs
                // its own test because end then points at a terminator as well. strtof accepts
                // "inf" and "nan", hence isfinite. A frame count must also be whole and not
                // negative: "wait 2.5" fails.
                if (argument.empty() || *end != '\0' || !rest.empty() || !std::isfinite(command.value) ||
                    (command.kind == Kind::Wait &&
                     (command.value < 0.0f || command.value != std::floor(command.value))))
                    return fail(number, "expected '" + word +
                                            (command.kind == Kind::Wait ? " <frames>'" : " <number>'"));
            }
        }
        else
            return fail(number, "unknown command '" + word + "'");
        plan.push_back(command);
    }
    return true;
}

RunResult PlayRun(LevelEngine& engine, GameState* level, const std::vector<KeyScriptEvent>& scripted,
                  int planKeyDelay, const std::vector<PlanCommand>* plan)
{
    const int trace = RunTraceEvery();
    // Set before the level starts, so that the lead-in frames last as long as the played ones.
    engine.SetLogicFrameTime(kRunFrameTime);
    engine.Start(level);
    auto* levelState = dynamic_cast<LevelGameState*>(engine.Current());
    engine.RunLogic(kKeyScriptLeadInFrames);
    GameStateManager* states = engine->GetGameStateManager();

    // Pending key changes in frame order; a plan's join them as it presses them, so that they go in
    // just as the key script it writes will replay them.
    std::vector<KeyScriptEvent> events = scripted;
    // Taking the last element as the latest change requires the scripted events to come in frame
    // order. With none, a plan has frames 0 to 600 in which to press its first key.
    long last = events.empty() ? 0 : events.back().frame;
    std::size_t next = 0;
    PlanCursor cursor;
    RunResult result;
    long frame = 0;
    // The limit moves as the plan presses keys, because last grows with them: a last change at
    // frame 1000 lets the run go on through frame 1600.
    for (; frame <= last + kFramesAfterLastKey; ++frame)
    {
        // Loops so that all lines that hold now are taken in this frame; the first that does not
        // hold stops it, which keeps the plan in order.
        while (plan != nullptr && cursor.next < plan->size())
        {
            const PlanCommand& command = (*plan)[cursor.next];
            if (cursor.since < 0)
                cursor.since = frame;
            if (!Holds(command, engine, frame, cursor.since))
                break;
            if (command.kind == PlanCommand::Kind::Key)
            {
                // Recorded with the delay included: a wait that ends at frame 200 with a delay of
                // 1 is written as 201, the frame at which the change is sent below.
                result.pressed.push_back({frame + planKeyDelay, command.action, command.key, command.lineNumber});
                const std::vector<KeyScriptEvent> changes = KeyScriptEvents({result.pressed.back()});
                events.insert(events.end(), changes.begin(), changes.end());
                // Sorting starts at next because everything before it has already been sent, and
                // moving those would make the index wrong. A new press may have to go ahead of an
                // earlier tap's pending release; being stable, the sort keeps changes of the same
                // frame in the order they were added.
                std::stable_sort(events.begin() + static_cast<std::ptrdiff_t>(next), events.end(),
                                 [](const KeyScriptEvent& a, const KeyScriptEvent& b)
                                 { return a.frame < b.frame; });
                last = std::max(last, changes.back().frame);
            }
            ++cursor.next;
            cursor.since = -1;
        }
        // Runs after the plan, so a key pressed without delay still goes in this frame. The list
        // must be in frame order, as the loop stops at the first change that is not yet due.
        for (; next < events.size() && events[next].frame <= frame; ++next)
        {
            const int code = KeyCodeOf(events[next].key);
            EXPECT_GE(code, 0) << "line " << events[next].lineNumber << ": unknown key '" << events[next].key
                               << "'";
            if (code < 0)
                continue;
            if (events[next].down)
                engine.Input().Press(code);
            else
                engine.Input().Release(code);
        }
        // (The engine's frame starts with its running check: RunLogic makes it, and stops with it.)
        const int before = engine.GetFrame();
        engine.RunLogic();
        // An unmoved frame count means the engine has stopped; the run then ends with an empty
        // outcome and frame still -1.
        if (engine.GetFrame() == before)
            break;

        result.furthestColumn = std::max(result.furthestColumn, PlayerPlace(engine).x / kCell);
        if (trace > 0 && frame % trace == 0)
            std::printf("%s\n", Where(engine, frame).c_str());
        const GameState* overlay = states->GetOverlayState();
        // Remembered once seen, as the overlay may be gone again by the end of the run.
        if (overlay != nullptr && overlay->GetKind() == kStateTimeStop)
            result.timeStopped = true;
        if (overlay != nullptr && IsEndOverlay(overlay->GetStateName()))
        {
            result.outcome = overlay->GetStateName();
            result.frame = frame;
            break;
        }
    }
    if (levelState != nullptr)
    {
        result.victory = levelState->IsVictoryHandled();
        result.defeat = levelState->IsDefeatHandled();
    }
    // When the loop runs out, frame is one past the last frame played: with last at 1000 it stands
    // at 1601, and the minimum brings it back to 1600. After a break the frame is already right.
    result.where = Where(engine, std::min(frame, last + kFramesAfterLastKey));
    if (plan != nullptr && cursor.next < plan->size())
        result.planLine = (*plan)[cursor.next].lineNumber;
    // A victory turns god mode on for the whole program; the next run must play mortal.
    DisableGodMode();
    return result;
}

std::vector<KeyScriptEvent> LateEvents(std::vector<KeyScriptEvent> events, unsigned seed, int most)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lateness(0, most);
    std::map<std::string, long> lastOfKey;
    for (KeyScriptEvent& event : events)
    {
        // The distribution includes both ends, so an event may be on time or the full amount late.
        // Seed 0 skips the random numbers altogether.
        event.frame += seed == 0 ? most : lateness(random);
        // Keeps a key's changes in order. With most = 3, a press at 10 moved to 13 and a release
        // at 11 left on time would swap; the release is raised to 14. This can push a change
        // beyond most when one key changes twice in the same frame.
        if (const auto previous = lastOfKey.find(event.key); previous != lastOfKey.end())
            event.frame = std::max(event.frame, previous->second + 1);
        lastOfKey[event.key] = event.frame;
    }
    // Different keys can overtake each other once delayed, and PlayRun needs frame order.
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyScriptEvent& a, const KeyScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

std::string RunFile(const std::string& file)
{
    return std::string(ORBRISK_TEST_DATA_DIR) + "/Game/Runs/" + file;
}

std::vector<KeyScriptEvent> ReadRunEvents(const std::string& file)
{
    std::vector<KeyScriptLine> lines;
    std::string error;
    // EXPECT_TRUE marks the test as failed but does not stop it, so the events of whatever lines
    // were read are still returned.
    EXPECT_TRUE(ReadKeyScript(RunFile(file), lines, &error)) << error;
    return KeyScriptEvents(lines);
}

std::string KeyScriptText(const std::vector<KeyScriptLine>& lines)
{
    std::ostringstream text;
    for (const KeyScriptLine& line : lines)
        text << line.frame << " "
             << (line.action == KeyScriptLine::Action::Down ? "down"
                 : line.action == KeyScriptLine::Action::Up ? "up"
                                                            : "tap")
             << " " << line.key << "\n";
    return text.str();
}

GameState* MakeLevelForRun(const std::string& fileName)
{
    const std::string name = fileName.substr(fileName.find_last_of('/') + 1);
    // Cuts at the second underscore: in "W1_L2_Win.plan" the search resumes at index 3 and finds
    // index 5, leaving "W1_L2". Without a second underscore the whole name stays, extension
    // included, so "W1_L2.plan" matches no level.
    const std::string level = name.substr(0, name.find('_', name.find('_') + 1));
    if (level == "W1_L1")
        return new W1_L1GameState();
    if (level == "W1_L2")
        return new W1_L2GameState();
    if (level == "W1_L3")
        return new W1_L3GameState();
    return nullptr;
}

int PlanKeyDelay(const std::string& fileName)
{
    // The second and third levels' plans were written for a replay that pressed each key a frame
    // after the frame its wait ended: they press their keys so, and their scripts hold the frames
    // the game read the keys.
    const std::string name = fileName.substr(fileName.find_last_of('/') + 1);
    // rfind with position 0 can match at the very start alone, which makes this a prefix test.
    return name.rfind("W1_L1", 0) == 0 ? 0 : 1;
}

int RunTraceEvery()
{
    const char* every = std::getenv("ORBRISK_RUN_TRACE");
    // atoi gives 0 for text that is not a number, and negative values are raised to 0, so both
    // turn the trace off just as an unset variable does.
    return every != nullptr ? std::max(0, std::atoi(every)) : 0;
}
