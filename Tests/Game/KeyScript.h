// The recorded runs under Tests/Game/Runs: lines of "<frame> <down|up|tap> <key>", frames counted
// from the start of the run, keys by their X key-symbol names ("d", "space", "Shift_L"); '#'
// starts a comment. The whole-game driver plays them through the X test extension; the level
// tests replay the same files in-process through the real input system. Header-only, so that
// both test programs read the files alike.
#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct KeyScriptLine
{
    enum class Action
    {
        Down,
        Up,
        Tap,  // down, then up three frames later
    };

    long frame = 0;
    Action action = Action::Down;
    std::string key;
    int lineNumber = 0;
};

// A tap holds its key for this many frames.
constexpr long kKeyScriptTapFrames = 3;

// A run's frame 0 comes this many frames after its level's first frame. Five frames after the level
// loads, the player's box is fitted to the pose its skeleton stands in: a key before then fits the
// box to a running pose, and the whole run plays differently. Every player takes longer than that
// to press a key; the replays wait the same, so a run plays alike in-process and in the real game.
constexpr int kKeyScriptLeadInFrames = 10;

// Reads a key script; false with a message naming the file (and the line) when it cannot.
inline bool ReadKeyScript(const std::string& path, std::vector<KeyScriptLine>& lines, std::string* error)
{
    std::ifstream file(path);
    if (!file)
    {
        if (error)
            *error = "cannot read '" + path + "'";
        return false;
    }
    lines.clear();
    std::string text;
    int lineNumber = 0;
    long previous = 0;
    while (std::getline(file, text))
    {
        ++lineNumber;
        const std::size_t hash = text.find('#');
        if (hash != std::string::npos)
            text.erase(hash);
        std::istringstream words(text);
        KeyScriptLine line;
        line.lineNumber = lineNumber;
        if (!(words >> line.frame))
        {
            std::string word;
            if (std::istringstream(text) >> word)
            {
                if (error)
                    *error = path + ":" + std::to_string(lineNumber) + ": expected '<frame> <down|up|tap> <key>'";
                return false;
            }
            continue;
        }
        std::string action, rest;
        if (!(words >> action >> line.key) || (words >> rest) || (action != "down" && action != "up" && action != "tap"))
        {
            if (error)
                *error = path + ":" + std::to_string(lineNumber) + ": expected '<frame> <down|up|tap> <key>'";
            return false;
        }
        if (line.frame < previous)
        {
            if (error)
                *error = path + ":" + std::to_string(lineNumber) + ": frame " + std::to_string(line.frame) +
                         " comes before the previous line's " + std::to_string(previous);
            return false;
        }
        previous = line.frame;
        line.action = action == "down" ? KeyScriptLine::Action::Down
                      : action == "up" ? KeyScriptLine::Action::Up
                                       : KeyScriptLine::Action::Tap;
        lines.push_back(line);
    }
    return true;
}

// One key going down or up at a frame of the run.
struct KeyScriptEvent
{
    long frame = 0;
    std::string key;
    bool down = true;
    int lineNumber = 0;
};

// The script as single key changes in frame order: a tap becomes its press and, three frames
// later, its release (lines of the same frame keep their order).
inline std::vector<KeyScriptEvent> KeyScriptEvents(const std::vector<KeyScriptLine>& lines)
{
    std::vector<KeyScriptEvent> events;
    for (const KeyScriptLine& line : lines)
    {
        events.push_back({line.frame, line.key, line.action != KeyScriptLine::Action::Up, line.lineNumber});
        if (line.action == KeyScriptLine::Action::Tap)
            events.push_back({line.frame + kKeyScriptTapFrames, line.key, false, line.lineNumber});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyScriptEvent& a, const KeyScriptEvent& b) { return a.frame < b.frame; });
    return events;
}
