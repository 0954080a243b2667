// The soak's rules that need no game: what a window title says, the warm-up tour's list, a seeded
// weighted choice, and the memory record of one game process.
#pragma once

#include <cstdlib>
#include <istream>
#include <iterator>
#include <sstream>
#include <random>
#include <string>
#include <vector>

namespace soak
{
// What the title "Orbrisk frame 812 W1_L2GameState+VictoryGameState" says: frame 812, state
// "W1_L2GameState", overlay "VictoryGameState". A title without a frame number gives frame -1.
struct TitleInfo
{
    long frame = -1;
    std::string state;
    std::string overlay;
};

inline TitleInfo ParseTitle(const std::string& title)
{
    TitleInfo info;
    const std::string marker = "frame ";
    const std::size_t at = title.find(marker);
    if (at == std::string::npos)
        return info;
    char* end = nullptr;
    const char* digits = title.c_str() + at + marker.size();
    const long frame = std::strtol(digits, &end, 10);
    if (end == digits)
        return info;
    info.frame = frame;
    const std::size_t space = title.find(' ', static_cast<std::size_t>(end - title.c_str()));
    if (space == std::string::npos)
        return info;
    const std::string rest = title.substr(space + 1);
    const std::size_t plus = rest.find('+');
    info.state = rest.substr(0, plus);
    if (plus != std::string::npos)
        info.overlay = rest.substr(plus + 1);
    return info;
}

// The playable levels are the states named "W<world>_L<level>GameState".
inline bool IsLevelState(const std::string& state)
{
    return state.size() > 5 && state[0] == 'W' && state.find("_L") != std::string::npos &&
           state.find("GameState") != std::string::npos;
}

// Frames a level records before its history is full: from then on every frame drops the oldest
// snapshot, so the game holds all it will hold.
constexpr long kHistoryFrames = 1800;

// Frames a ghost of the tour's far rewind (half the history) lives: a part every 1.2 frames, then
// 300 steps of standing still, with some to spare.
constexpr long kGhostLifeFrames = (kHistoryFrames / 2 + 300) * 12 / 10 + 160;

// One move of the tour's level play: a key (its X key-symbol name; null for none) held for so many
// of the game's frames.
struct TourMove
{
    const char* key;
    long frames;
};
// The tour's gentle play: right, left, a jump, a rest.
constexpr TourMove kGentleMoves[] = {{"d", 20}, {"a", 20}, {"space", 4}, {nullptr, 20}};
// Its busy play (W1_L3's visit): right and a dash, left and a dash back, a jump and a pound, a
// rest. As much happens as in the random play's busiest, and the player stays about where it was.
constexpr TourMove kBusyMoves[] = {{"d", 20}, {"e", 4},  {"a", 20},     {"e", 4},
                                   {"space", 4}, {"s", 4}, {nullptr, 10}};
// The move number `move` (counting from 0, round and round) of the busy or the gentle play.
inline const TourMove& TourMoveAt(bool busy, long move)
{
    const TourMove* const moves = busy ? kBusyMoves : kGentleMoves;
    const long count = busy ? static_cast<long>(std::size(kBusyMoves)) : static_cast<long>(std::size(kGentleMoves));
    return moves[move % count];
}

// Warm-up is the end of the soak's scripted tour: before the random play, every screen has been
// shown once (their pictures and fonts are loaded on first use and kept), every window size the
// random play uses has been drawn, the window has gone to full screen and back, and one level has
// played its whole history. What the tour must have shown is this list; a tour that missed a
// screen still ends the warm-up, but the soak says which screens it missed.
inline const std::vector<std::string>& TourScreens()
{
    static const std::vector<std::string> screens = {
        "IntroGameState",      "MenuGameState",   "LevelSelectGameState", "GlobalScores",
        "OptionsGameState",    "AudioOptionsState", "ControlOptionsState", "CreditsGameState",
        "LoadingScreenGameState", "W1_L1GameState", "W1_L2GameState",     "W1_L3GameState",
        "TimeEditorState",     "CheatsGameState", "VictoryGameState",     "GameOverGameState"};
    return screens;
}

// The tour's screens not in `seen`, in the tour's order.
template <typename Set>
std::vector<std::string> MissingTourScreens(const Set& seen)
{
    std::vector<std::string> missing;
    for (const std::string& screen : TourScreens())
        if (seen.find(screen) == seen.end())
            missing.push_back(screen);
    return missing;
}

// Counts the frames a level has played in one visit: the frames under an overlay (pause, time
// stop, a finished level's screen) are not counted, since the level records none then, but they
// do not end the visit either; another state (a loading screen, the menus, the next level) does,
// as a new level or a retried one starts an empty history. A title without a frame number (a
// window being made anew) is passed over.
class LevelRunCounter
{
public:
    void Observe(const TitleInfo& info)
    {
        if (info.frame < 0)
            return;
        const bool sameVisit = IsLevelState(info.state) && info.state == m_state && info.frame >= m_lastFrame;
        if (!sameVisit)
            m_current = 0;
        else if (m_playing)  // played from the last look until now (or until an overlay came)
            m_current += info.frame - m_lastFrame;
        m_playing = info.overlay.empty();
        m_state = info.state;
        m_lastFrame = info.frame;
        if (m_current > m_longest)
            m_longest = m_current;
    }
    long Current() const { return m_current; }
    long Longest() const { return m_longest; }

private:
    bool m_playing = false;
    std::string m_state;
    long m_lastFrame = -1;
    long m_current = 0;
    long m_longest = 0;
};

// A seeded weighted choice: index i comes with probability weights[i] / sum.
inline std::size_t Choose(std::mt19937& random, const std::vector<int>& weights)
{
    int total = 0;
    for (const int weight : weights)
        total += weight;
    if (total <= 0)
        return 0;
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        if (pick < weights[i])
            return i;
        pick -= weights[i];
    }
    return weights.size() - 1;
}

// The resident memory of one game process over its life, in bytes.
struct ProcessMemory
{
    double minutesStarted = 0.0;
    double minutesEnded = 0.0;
    double atStart = 0.0;
    double afterWarmUp = 0.0;
    double warmUpMinute = -1.0;
    double atEnd = 0.0;
    double peak = 0.0;
    // The highest sample after warm-up (the first warm sample included) and its minute: what the
    // target is judged by, beside the growth to the end.
    double peakAfterWarmUp = 0.0;
    double peakAfterWarmUpMinute = -1.0;
    // The first sample after the minimum time alone, for a run whose levels never filled a history.
    double afterMinimum = 0.0;
    double minimumMinute = -1.0;

    void Sample(double bytes, double minutes, bool warm, bool pastMinimum = false)
    {
        if (bytes <= 0.0)
            return;
        if (atStart == 0.0)
            atStart = bytes;
        if ((pastMinimum || warm) && afterMinimum == 0.0)
        {
            afterMinimum = bytes;
            minimumMinute = minutes;
        }
        if (warm && afterWarmUp == 0.0)
        {
            afterWarmUp = bytes;
            warmUpMinute = minutes;
        }
        atEnd = bytes;
        minutesEnded = minutes;
        if (bytes > peak)
            peak = bytes;
        if (warm && bytes > peakAfterWarmUp)
        {
            peakAfterWarmUp = bytes;
            peakAfterWarmUpMinute = minutes;
        }
    }
    bool Warm() const { return afterWarmUp > 0.0; }
    // The peak after warm-up over the warm-up figure, in percent.
    double PeakGrowthPercent() const { return Warm() ? (peakAfterWarmUp - afterWarmUp) / afterWarmUp * 100.0 : 0.0; }
    // The growth from warm-up to the last sample, in percent of the warm-up figure.
    double GrowthPercent() const { return Warm() ? (atEnd - afterWarmUp) / afterWarmUp * 100.0 : 0.0; }
    double GrowthAfterMinimumPercent() const
    {
        return afterMinimum > 0.0 ? (atEnd - afterMinimum) / afterMinimum * 100.0 : 0.0;
    }
};
// The game's resident memory split by what holds it, read from /proc/<pid>/smaps (bytes). The
// anonymous mappings are split by their size: the allocator's blocks big enough to be mapped on
// their own and its thread heaps (up to 64 MiB each) land in the middle classes; executable
// anonymous memory is the software GL driver's compiled shaders.
struct MemoryBreakdown
{
    double heap = 0.0;         // [heap]: the main allocator heap
    double anonSmall = 0.0;    // anonymous mappings under 1 MiB
    double anonMedium = 0.0;   // 1 MiB to under 8 MiB
    double anonLarge = 0.0;    // 8 MiB to under 64 MiB
    double anonHuge = 0.0;     // 64 MiB and more
    double anonCode = 0.0;     // anonymous and executable (the GL driver's compiled code)
    double glFiles = 0.0;      // the GL driver's libraries (Mesa, LLVM, GL dispatch)
    double shared = 0.0;       // shared memory with the X server and deleted files
    double files = 0.0;        // every other file mapping (the game, its libraries, fonts)
    double other = 0.0;        // the stack and the kernel's special mappings

    double Total() const
    {
        return heap + anonSmall + anonMedium + anonLarge + anonHuge + anonCode + glFiles + shared + files + other;
    }

    // The names and values in print order.
    std::vector<std::pair<const char*, double>> Parts() const
    {
        return {{"heap", heap},         {"anon<1MiB", anonSmall}, {"anon1-8MiB", anonMedium},
                {"anon8-64MiB", anonLarge}, {"anon>=64MiB", anonHuge}, {"anon-code", anonCode},
                {"gl-files", glFiles},  {"shared", shared},      {"files", files},
                {"other", other}};
    }
};

inline bool IsGlDriverFile(const std::string& path)
{
    for (const char* name : {"/dri/", "libLLVM", "libgallium", "mesa", "libGL", "libglapi", "libdrm"})
        if (path.find(name) != std::string::npos)
            return true;
    return false;
}

// Reads smaps text: a header line per mapping ("start-end perms offset dev inode [path]"), then
// its "Key: value kB" lines, of which "Rss:" counts.
inline MemoryBreakdown ParseSmaps(std::istream& smaps)
{
    MemoryBreakdown breakdown;
    std::string line;
    double* bucket = nullptr;
    while (std::getline(smaps, line))
    {
        if (line.empty())
            continue;
        const std::size_t colon = line.find(':');
        const std::size_t space = line.find(' ');
        const bool header = colon == std::string::npos || (space != std::string::npos && space < colon);
        if (!header)
        {
            if (bucket != nullptr && line.compare(0, 4, "Rss:") == 0)
                *bucket += std::strtod(line.c_str() + 4, nullptr) * 1024.0;
            continue;
        }
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, path);
        const std::size_t dash = range.find('-');
        if (dash == std::string::npos)
        {
            bucket = nullptr;
            continue;
        }
        const unsigned long long start = std::strtoull(range.c_str(), nullptr, 16);
        const unsigned long long end = std::strtoull(range.c_str() + dash + 1, nullptr, 16);
        const double size = static_cast<double>(end - start);
        const double mib = 1024.0 * 1024.0;
        if (path == "[heap]")
            bucket = &breakdown.heap;
        else if (path.empty() || path.compare(0, 6, "[anon:") == 0)
        {
            if (perms.size() > 2 && perms[2] == 'x')
                bucket = &breakdown.anonCode;
            else if (size < mib)
                bucket = &breakdown.anonSmall;
            else if (size < 8 * mib)
                bucket = &breakdown.anonMedium;
            else if (size < 64 * mib)
                bucket = &breakdown.anonLarge;
            else
                bucket = &breakdown.anonHuge;
        }
        else if (path.find("(deleted)") != std::string::npos || path.compare(0, 5, "/SYSV") == 0 ||
                 path.compare(0, 8, "/dev/shm") == 0 || path.compare(0, 7, "/memfd:") == 0)
            bucket = &breakdown.shared;
        else if (path[0] == '/')
            bucket = IsGlDriverFile(path) ? &breakdown.glFiles : &breakdown.files;
        else
            bucket = &breakdown.other;
    }
    return breakdown;
}

// The allocator's figures the game writes while ORBRISK_MALLOC_STATS names a file:
// "in-use N heap N heap-free N mapped N top-free N" (bytes). Missing keys stay -1.
struct AllocatorFigures
{
    double inUse = -1.0;
    double heap = -1.0;
    double heapFree = -1.0;
    double mapped = -1.0;
    double topFree = -1.0;
};

inline AllocatorFigures ParseAllocatorLine(const std::string& line)
{
    AllocatorFigures figures;
    std::istringstream fields(line);
    std::string key;
    double value = 0.0;
    while (fields >> key >> value)
    {
        if (key == "in-use")
            figures.inUse = value;
        else if (key == "heap")
            figures.heap = value;
        else if (key == "heap-free")
            figures.heapFree = value;
        else if (key == "mapped")
            figures.mapped = value;
        else if (key == "top-free")
            figures.topFree = value;
    }
    return figures;
}
}  // namespace soak
