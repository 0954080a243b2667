// The recorded runs (Tests/Game/Runs/*.keys) played in-process on the real levels with the real
// player through the input system, logic only, and the plans they are made from.
//
// A key script presses keys at frames; a plan waits for the player's place instead, one command a
// line, each holding until it is met before the next is read ('#' starts a comment):
//     down K | up K | tap K    press, release or tap key K now (X key-symbol names: d, space, Shift_L)
//     x>= N | x<= N            wait until the player's middle is at x >= / <= N world units
//     cell>= N                 wait until it is at cell column N or beyond (a cell is 64 units)
//     tile>= N | tile<= N      wait until the moving platform nearest the player is at x >= / <= N
//     wait N                   wait N frames
//     landed                   wait until the player stands on something (neither jumping nor
//                              falling), four or more frames after the line before
// Several key lines in a row go in the same frame. A plan played writes the key script it pressed,
// frame by frame: the same loop plays both, so that script replays the plan's run exactly.
#pragma once

#include <string>
#include <vector>

#include "Game/KeyScript.h"

class GameState;
class LevelEngine;

// The whole-game tests give every frame exactly this much game time.
constexpr float kRunFrameTime = 1.0f / 60.0f;
// Frames after a run's last key change during which the level may still end (the player may still
// be walking into the victory box, and the overlay follows the victory after a delay); a plan that
// waits longer than this for a line gives up there.
constexpr long kFramesAfterLastKey = 600;
// "landed" holds no sooner than this many frames after the line before: a jump pressed just now
// has not left the ground yet.
constexpr long kLandedAfterFrames = 4;

// The key code the input system reads for an X key-symbol name, or -1.
int KeyCodeOf(const std::string& name);
// Whether a player plays with the key: d, a, space, e, s, Shift_L. The developer keys and fly
// mode's Control chord are not play keys.
bool IsPlayKey(const std::string& name);

struct PlanCommand
{
    enum class Kind
    {
        Key,
        XAtLeast,
        XAtMost,
        CellAtLeast,
        TileAtLeast,
        TileAtMost,
        Wait,
        Landed,
    };

    Kind kind = Kind::Key;
    KeyScriptLine::Action action = KeyScriptLine::Action::Down;  // for a key
    std::string key;
    float value = 0.0f;  // the place, column or frame count waited for
    int lineNumber = 0;
};

// Reads a plan; false with a message naming the file and the line when it cannot.
bool ReadPlan(const std::string& path, std::vector<PlanCommand>& plan, std::string* error);

// How a run ended.
struct RunResult
{
    std::string outcome;  // the overlay that ended the level ("VictoryGameState"), or "" for none
    long frame = -1;      // the frame it came up, counted from the script's frame 0
    float furthestColumn = 0.0f;
    bool victory = false;      // the level handled a victory
    bool defeat = false;       // the level handled a defeat
    bool timeStopped = false;  // an enemy caught the player: time stopped on the way
    std::string where;         // the player's place when the run ended
    // With a plan: the keys it pressed, and the line it still waited at when the run ended (0: none;
    // a victory may come while the last lines still wait).
    std::vector<KeyScriptLine> pressed;
    int planLine = 0;
};

// Plays a run on a fresh level in `engine` (the engine takes the level): kKeyScriptLeadInFrames
// idle frames, then the key changes at their frames, or the plan's as the player goes, until an
// end overlay comes up or kFramesAfterLastKey frames after the last key change. A victory's god
// mode is turned off again before it returns.
// Every key change is read at its own frame, as the whole-game driver sends it; a plan's key goes
// `planKeyDelay` frames after the frame its wait ended (see PlanKeyDelay) and is recorded at the
// frame it goes. ORBRISK_RUN_TRACE=<n> prints the player's place every n frames.
RunResult PlayRun(LevelEngine& engine, GameState* level, const std::vector<KeyScriptEvent>& events,
                  int planKeyDelay, const std::vector<PlanCommand>* plan = nullptr);

// How many frames after its wait a plan's key goes, by the plan's file name: 0 for W1_L1's plan;
// 1 for the other levels' plans, which were written for a replay that pressed each key a frame
// after its wait ended.
int PlanKeyDelay(const std::string& fileName);

// The events, each late by 0 to `most` frames (chosen by `seed`; seed 0: every one `most` late),
// as a window may send them: a key still goes down before it comes up, a frame or more apart.
std::vector<KeyScriptEvent> LateEvents(std::vector<KeyScriptEvent> events, unsigned seed, int most);

// A recorded run's key changes (Tests/Game/Runs/<file>); fails the test when it cannot be read.
std::vector<KeyScriptEvent> ReadRunEvents(const std::string& file);
// The path of a file under Tests/Game/Runs.
std::string RunFile(const std::string& file);

// The key-script lines "<frame> <down|up|tap> <key>", one a line.
std::string KeyScriptText(const std::vector<KeyScriptLine>& lines);

// The level a run or plan file is for, by its name's first two parts ("W1_L2_Win.plan": W1_L2);
// nullptr when there is no such level.
GameState* MakeLevelForRun(const std::string& fileName);

// Every how many frames the runs print the player's place (ORBRISK_RUN_TRACE=<n>); 0: never.
int RunTraceEvery();
