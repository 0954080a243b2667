// The soak: runs the real game under the X server of DISPLAY for a given time with random but
// reproducible key presses (menus, levels, time stops, rewinds, resumes, pauses, full-screen
// switches), restarts it whenever it quits, and samples its resident memory every 10 s.
//
//     SoakBench [--minutes M] [--seed S] [--program PATH]      (run in the run folder)
//
// Prints minutes run, states visited, levels started, time stops, crashes, and resident memory
// at start, after warm-up (the first two minutes) and at the end, in MB (10^6 bytes).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Game/GameDriver.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Resident memory of a process in bytes, or 0 when it cannot be read.
double ResidentBytes(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key)
    {
        if (key == "VmRSS:")
        {
            double kib = 0.0;
            status >> kib;
            return kib * 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

// The state the title names after the frame number ("Orbrisk frame 12 W1_L1GameState"), or "".
std::string StateFromTitle(const std::string& title)
{
    const std::size_t frame = title.find("frame ");
    if (frame == std::string::npos)
        return "";
    const std::size_t space = title.find(' ', frame + 6);
    return space == std::string::npos ? "" : title.substr(space + 1);
}

struct KeyChoice
{
    const char* key;
    int weight;
    long minFrames;
    long maxFrames;
};

// What a restless player presses: mostly running and jumping, often time control, sometimes the
// menus' keys, now and then pause and the full-screen chord.
const std::vector<KeyChoice> kChoices = {
    {"d", 30, 10, 90},     {"a", 10, 10, 60},  {"space", 14, 2, 12}, {"e", 6, 2, 8},       {"s", 5, 2, 8},
    {"Shift_L", 6, 2, 4},  {"Return", 6, 2, 3}, {"Down", 5, 2, 3},    {"Up", 3, 2, 3},      {"Escape", 2, 2, 3},
    {"Left", 2, 2, 3},     {"Right", 2, 2, 3},
};
}  // namespace

int main(int argc, char** argv)
{
    double minutes = 30.0;
    unsigned seed = 1;
    std::string program = "../orbrisk";
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--minutes")
            minutes = std::atof(argv[i + 1]);
        else if (option == "--seed")
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (option == "--program")
            program = argv[i + 1];
    }
    GameDriver driver;
    if (!driver.Ready())
    {
        std::cerr << "SoakBench: no X display (set DISPLAY, e.g. under Xvfb)\n";
        return 2;
    }
    const std::string user = (std::filesystem::temp_directory_path() / ("orbrisk-soak-" + std::to_string(seed))).string();
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);

    std::mt19937 random(seed);
    int totalWeight = 0;
    for (const KeyChoice& choice : kChoices)
        totalWeight += choice.weight;

    const auto start = Clock::now();
    auto elapsedMinutes = [&] { return std::chrono::duration<double>(Clock::now() - start).count() / 60.0; };
    std::set<std::string> states;
    int starts = 0, crashes = 0, levelsStarted = 0, timeStops = 0;
    double rssStart = 0.0, rssWarm = 0.0, rssEnd = 0.0;
    std::string lastState;
    auto nextSample = Clock::now();

    while (elapsedMinutes() < minutes)
    {
        if (!driver.Running())
        {
            if (starts > 0 && driver.ExitCode() != 0)
            {
                ++crashes;
                std::cerr << "SoakBench: the game ended with code " << driver.ExitCode() << "; log:\n" << driver.Log() << "\n";
            }
            if (!driver.Start(program, ".", user) || !driver.WaitForWindow(120.0))
            {
                std::cerr << "SoakBench: the game does not start; log:\n" << driver.Log() << "\n";
                return 1;
            }
            ++starts;
        }
        // "W1_L1GameState+OptionsGameState": the current state, then the overlay after a '+'.
        const std::string title = StateFromTitle(driver.Title());
        const std::size_t plus = title.find('+');
        const std::string state = title.substr(0, plus);
        if (plus != std::string::npos)
            states.insert(title.substr(plus + 1));
        if (!state.empty())
        {
            states.insert(state);
            if (state != lastState && state.find("W1_L") == 0)
                ++levelsStarted;
            lastState = state;
        }
        int pick = std::uniform_int_distribution<int>(0, totalWeight - 1)(random);
        const KeyChoice* choice = &kChoices.front();
        for (const KeyChoice& candidate : kChoices)
        {
            if (pick < candidate.weight)
            {
                choice = &candidate;
                break;
            }
            pick -= candidate.weight;
        }
        const long frames = std::uniform_int_distribution<long>(choice->minFrames, choice->maxFrames)(random);
        if (std::string(choice->key) == "Shift_L")
            ++timeStops;
        driver.Tap(choice->key, frames);

        if (Clock::now() >= nextSample)
        {
            const double rss = ResidentBytes(driver.Pid());
            if (rssStart == 0.0)
                rssStart = rss;
            if (rssWarm == 0.0 && elapsedMinutes() >= 2.0)
                rssWarm = rss;
            rssEnd = rss;
            nextSample += std::chrono::seconds(10);
        }
    }
    driver.CloseWindow();
    driver.WaitForExit(30.0);

    std::printf("minutes run: %.1f\n", elapsedMinutes());
    std::printf("game starts: %d\n", starts);
    std::printf("states visited: %zu (", states.size());
    for (const std::string& state : states)
        std::printf(" %s", state.c_str());
    std::printf(" )\n");
    std::printf("levels started: %d\n", levelsStarted);
    std::printf("time stops pressed: %d\n", timeStops);
    std::printf("crashes: %d\n", crashes);
    std::printf("resident memory at start: %.1f MB\n", rssStart / 1e6);
    std::printf("resident memory after warm-up: %.1f MB\n", rssWarm / 1e6);
    std::printf("resident memory at end: %.1f MB\n", rssEnd / 1e6);
    if (rssWarm > 0.0)
        std::printf("growth after warm-up: %.1f %%\n", (rssEnd - rssWarm) / rssWarm * 100.0);
    return crashes == 0 ? 0 : 1;
}
