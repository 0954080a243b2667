// The soak's rules that need no game: what a window title says, the warm-up tour's list, a seeded
// weighted choice, and the memory record of one game process.
#pragma once

#include <cstdlib>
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
    }
    bool Warm() const { return afterWarmUp > 0.0; }
    // The growth from warm-up to the last sample, in percent of the warm-up figure.
    double GrowthPercent() const { return Warm() ? (atEnd - afterWarmUp) / afterWarmUp * 100.0 : 0.0; }
    double GrowthAfterMinimumPercent() const
    {
        return afterMinimum > 0.0 ? (atEnd - afterMinimum) / afterMinimum * 100.0 : 0.0;
    }
};
}  // namespace soak
