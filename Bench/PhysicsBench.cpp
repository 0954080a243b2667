// Physics step timings on the shared scenes "level", "level-large" and "pile": median and
// 99th-percentile step time, steps per second, where the step's time goes (pair finding, contact
// building, solver), and a hash of the final positions, which is the same on every run of the
// same build.
//
// "--runs N" runs every scene N times and prints the run with the median median step;
// "--scene NAME" runs only that scene. The runs of "level" and "level-large" take turns, a run of
// "level" first and last (level, level-large, level, ..., level), so that each run of
// "level-large" lies between two of "level". Their ratio compares mean steps, which is what each
// scene costs from start to end: each run of "level-large" against the mean of the two runs of
// "level" beside it, so that the machine's speed, which drifts over seconds on a shared machine,
// is nearly the same for both; the figure is the median of these ratios. Every run plays the same
// steps, so a step that took more than twice its median over the runs was disturbed by the
// machine: it counts at that median. The ratio of the median steps is printed beside it, with the
// candidate pairs of both: the work of a step changes over a run, and the median step of
// "level-large" carries more than ten times the pairs of the median step of "level", though the
// whole run carries ten times as many.
//
// "--growth" then runs the level at 2, 3, 5, 7, 10 and 14 times its length the same way, each
// length's runs between the level's, and prints each length's mean step and candidate pairs
// against the level's, and their quotient: what a unit of the step's work costs at that length.
//
// "--flush N" runs N passes through 3000 branches of random outcome before every step, outside the
// step's timing: the processor's branch predictors then start each step with what the passes left
// them, not with what they learnt from the step before. "--flush-untaken N" runs the same passes
// with every branch not taken, which the predictors learn at once and which leaves what they kept
// of the step before in place: the same code runs through the same caches, so the difference
// between the two is what the predictors had kept.
// The results are the same either way (same hashes).
//
// The engine reads its UI font at construction, so the program runs in the run folder; started
// elsewhere it moves there itself (the run folder beside the build's Bench folder).
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "Physics/PhysicsWorld.h"
#include "Scenes/PhysicsSceneRig.h"
#include "Scenes/PhysicsScenes.h"

namespace
{
const char* const kFontProbe = "Assets/Fonts";

// The passes of "--flush" before every step (none by default), and whether their branches are
// taken at random or never.
int g_flushPasses = 0;
bool g_flushRandom = true;

// Where the flush's branches store when taken: a store to a volatile cannot be made
// unconditional, so every site stays a branch of its own.
volatile std::uint32_t g_flushSink = 0;

constexpr std::size_t kFlushGroupSites = 48;
constexpr std::size_t kFlushGroups = 63;  // 3024 branch sites

// One group of sites, each taken on its own bit of a fresh random word, so that no site's outcome
// follows from another's.
template <std::size_t Group, std::size_t... Sites>
inline __attribute__((always_inline)) void FlushGroup(std::uint64_t& state, std::index_sequence<Sites...>)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const std::uint64_t bits = g_flushRandom ? state : 0u;
    ((((bits >> Sites) & 1u) != 0 ? static_cast<void>(g_flushSink = Group * kFlushGroupSites + Sites)
                                  : static_cast<void>(0)),
     ...);
}

template <std::size_t... Groups>
__attribute__((noinline)) void FlushPass(std::uint64_t seed, std::index_sequence<Groups...>)
{
    std::uint64_t state = seed | 1u;
    (FlushGroup<Groups>(state, std::make_index_sequence<kFlushGroupSites>()), ...);
}

// Runs the passes of "--flush" before the given step.
void FlushBranchPredictors(int step)
{
    for (int pass = 0; pass < g_flushPasses; ++pass)
        FlushPass(0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(step * 131 + pass + 1),
                  std::make_index_sequence<kFlushGroups>());
}

bool EnterRunFolder()
{
    namespace fs = std::filesystem;
    if (fs::exists(kFontProbe))
        return true;
    std::error_code error;
    const fs::path runFolder = fs::canonical("/proc/self/exe", error).parent_path().parent_path() / "run";
    if (error || !fs::exists(runFolder / kFontProbe))
        return false;
    fs::current_path(runFolder);
    return true;
}

struct Figures
{
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double stepsPerSecond = 0.0;
    std::uint64_t hash = 0;
    std::size_t bodies = 0;
    std::size_t arbiters = 0;
    // Mean time per step of each stage, milliseconds.
    double broadPhaseMs = 0.0;
    double contactsMs = 0.0;
    double solverMs = 0.0;
    // Every step's time in the order of the steps, milliseconds, and its candidate pairs.
    std::vector<double> stepTimes;
    std::vector<std::size_t> stepPairs;
};

template <class Build>
Figures Measure(Build build)
{
    PhysicsSceneRig rig;
    const PhysicsScene scene = build(rig);
    rig.World().SetTimingEnabled(true);
    PhysicsWorld::StepTimes stages;
    Figures figures;
    figures.stepTimes.reserve(static_cast<std::size_t>(scene.steps));
    double total = 0.0;
    for (int step = 0; step < scene.steps; ++step)
    {
        if (scene.drive)
            scene.drive(rig, step);
        FlushBranchPredictors(step);
        const auto start = std::chrono::steady_clock::now();
        rig.Step();
        const auto end = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        figures.stepTimes.push_back(ms);
        figures.stepPairs.push_back(rig.World().GetPairCount());
        total += ms;
        const PhysicsWorld::StepTimes& last = rig.World().GetLastStepTimes();
        stages.broadPhase += last.broadPhase;
        stages.contacts += last.contacts;
        stages.solver += last.solver;
    }
    std::vector<double> times = figures.stepTimes;
    std::sort(times.begin(), times.end());
    figures.medianMs = times[times.size() / 2];
    figures.p99Ms = times[std::min(times.size() - 1, (times.size() * 99) / 100)];
    figures.stepsPerSecond = total > 0.0 ? 1000.0 * static_cast<double>(times.size()) / total : 0.0;
    figures.hash = rig.HashPositions();
    figures.bodies = rig.World().GetBodies().size();
    figures.arbiters = rig.World().GetArbiterCount();
    const double perStepMs = 1000.0 / static_cast<double>(times.size());
    figures.broadPhaseMs = stages.broadPhase * perStepMs;
    figures.contactsMs = stages.contacts * perStepMs;
    figures.solverMs = stages.solver * perStepMs;
    return figures;
}

// The run with the median median step.
Figures MedianOf(std::vector<Figures> all)
{
    std::sort(all.begin(), all.end(), [](const Figures& x, const Figures& y) { return x.medianMs < y.medianMs; });
    return all[all.size() / 2];
}

template <class Build>
Figures MedianRun(Build build, int runs)
{
    std::vector<Figures> all;
    for (int run = 0; run < runs; ++run) all.push_back(Measure(build));
    return MedianOf(std::move(all));
}

// Each run's mean step, milliseconds, a step that took more than twice its median over the runs
// counting at that median.
std::vector<double> UndisturbedMeans(const std::vector<Figures>& all)
{
    std::vector<double> means;
    const std::size_t steps = all.empty() ? 0 : all.front().stepTimes.size();
    if (steps == 0)
        return means;
    std::vector<double> medians(steps);
    std::vector<double> times;
    for (std::size_t step = 0; step < steps; ++step)
    {
        times.clear();
        for (const Figures& figures : all) times.push_back(figures.stepTimes[step]);
        std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
        medians[step] = times[times.size() / 2];
    }
    for (const Figures& figures : all)
    {
        double sum = 0.0;
        for (std::size_t step = 0; step < steps; ++step)
            sum += figures.stepTimes[step] > 2.0 * medians[step] ? medians[step] : figures.stepTimes[step];
        means.push_back(sum / static_cast<double>(steps));
    }
    return means;
}

// The candidate pairs of a run's steps: their mean and their median. Every run of a scene has the
// same ones.
std::pair<double, double> PairsOf(const Figures& figures)
{
    std::vector<std::size_t> pairs = figures.stepPairs;
    if (pairs.empty())
        return {0.0, 0.0};
    double sum = 0.0;
    for (std::size_t count : pairs) sum += static_cast<double>(count);
    std::nth_element(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(pairs.size() / 2), pairs.end());
    return {sum / static_cast<double>(pairs.size()), static_cast<double>(pairs[pairs.size() / 2])};
}

// The level's runs and a longer scene's, taking turns, one more run of the level last, so that
// every run of the longer scene lies between two of the level's.
struct PairedRuns
{
    std::vector<Figures> level;
    std::vector<Figures> other;
};

template <class Build>
PairedRuns RunPaired(Build build, int runs)
{
    PairedRuns paired;
    for (int run = 0; run < runs; ++run)
    {
        paired.level.push_back(Measure(BuildLevelScene));
        paired.other.push_back(Measure(build));
    }
    paired.level.push_back(Measure(BuildLevelScene));
    return paired;
}

// Each long run's mean step against the mean of the level's two runs beside it (the level's runs
// take turns with the long ones, one more of them, last): the median ratio, the least and the most.
struct Growth
{
    double median = 0.0;
    double least = 0.0;
    double most = 0.0;
    std::size_t runs = 0;
};

Growth PairedGrowth(const std::vector<Figures>& levelRuns, const std::vector<Figures>& longRuns)
{
    Growth growth;
    if (longRuns.empty() || levelRuns.size() != longRuns.size() + 1)
        return growth;
    const std::vector<double> levelMeans = UndisturbedMeans(levelRuns);
    const std::vector<double> longMeans = UndisturbedMeans(longRuns);
    std::vector<double> ratios;
    for (std::size_t run = 0; run < longMeans.size(); ++run)
        ratios.push_back(longMeans[run] / (0.5 * (levelMeans[run] + levelMeans[run + 1])));
    std::sort(ratios.begin(), ratios.end());
    const std::size_t middle = ratios.size() / 2;
    growth.median = ratios.size() % 2 == 1 ? ratios[middle] : 0.5 * (ratios[middle - 1] + ratios[middle]);
    growth.least = ratios.front();
    growth.most = ratios.back();
    growth.runs = ratios.size();
    return growth;
}

// "--growth": the level at several lengths, each length's runs taking turns with the level's. The
// step's work (its candidate pairs) grows with the length; what each unit of it costs shows how
// the machine's caches fare with the longer levels.
void PrintGrowth(int runs)
{
    static constexpr int kLengths[] = {2, 3, 5, 7, 10, 14};
    std::printf("growth      the level n times as long against the level, each n's %d runs between the "
                "level's\n",
                runs);
    for (const int length : kLengths)
    {
        const PairedRuns paired =
            RunPaired([length](PhysicsSceneRig& rig) { return BuildLongLevelScene(rig, length); }, runs);
        const Growth growth = PairedGrowth(paired.level, paired.other);
        const double pairs = PairsOf(paired.other.front()).first / PairsOf(paired.level.front()).first;
        std::printf("%-11s n %2d: mean step %6.2fx (%.2f-%.2fx), candidate pairs %6.2fx, each pair %.3fx the "
                    "level's\n",
                    "", length, growth.median, growth.least, growth.most, pairs, growth.median / pairs);
    }
}

// The median of every step of every run, milliseconds.
double PooledMedian(const std::vector<Figures>& all)
{
    std::vector<double> times;
    for (const Figures& figures : all)
        times.insert(times.end(), figures.stepTimes.begin(), figures.stepTimes.end());
    if (times.empty())
        return 0.0;
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

void Print(const char* name, const Figures& figures)
{
    const double staged = figures.broadPhaseMs + figures.contactsMs + figures.solverMs;
    const auto share = [staged](double ms) { return staged > 0.0 ? 100.0 * ms / staged : 0.0; };
    std::printf("%-11s median %8.3f ms   p99 %8.3f ms   %10.1f steps/s   hash %016" PRIx64
                "   (%zu bodies, %zu arbiters at the end)\n",
                name, figures.medianMs, figures.p99Ms, figures.stepsPerSecond, figures.hash, figures.bodies,
                figures.arbiters);
    std::printf("%-11s mean step: broad phase %.3f ms (%.0f %%), contacts %.3f ms (%.0f %%), solver %.3f ms "
                "(%.0f %%)\n",
                "", figures.broadPhaseMs, share(figures.broadPhaseMs), figures.contactsMs,
                share(figures.contactsMs), figures.solverMs, share(figures.solverMs));
}
}  // namespace

int main(int argc, char** argv)
{
    int runs = 1;
    const char* only = nullptr;
    bool growth = false;
    for (int i = 1; i < argc; ++i)
    {
        if (i + 1 < argc && std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (i + 1 < argc && std::strcmp(argv[i], "--scene") == 0)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--growth") == 0)
            growth = true;
        else if (i + 1 < argc &&
                 (std::strcmp(argv[i], "--flush") == 0 || std::strcmp(argv[i], "--flush-untaken") == 0))
        {
            g_flushRandom = std::strcmp(argv[i], "--flush") == 0;
            g_flushPasses = std::max(0, std::atoi(argv[++i]));
        }
        else
        {
            std::fprintf(stderr, "usage: PhysicsBench [--runs N] [--scene level|level-large|pile] [--growth] "
                                 "[--flush N | --flush-untaken N]\n");
            return 2;
        }
    }
    const auto wanted = [only](const char* name) { return only == nullptr || std::strcmp(only, name) == 0; };
    if (!EnterRunFolder())
    {
        std::fprintf(stderr, "PhysicsBench: start it in the build's run folder (it needs %s)\n", kFontProbe);
        return 1;
    }
    if (g_flushPasses > 0)
        std::printf("flush       %d passes through %zu branches %s before every step, outside the timing\n",
                    g_flushPasses, kFlushGroups * kFlushGroupSites,
                    g_flushRandom ? "of random outcome" : "never taken");
    try
    {
        std::vector<Figures> levelRuns;
        std::vector<Figures> largeRuns;
        if (wanted("level") && wanted("level-large"))
        {
            PairedRuns paired = RunPaired(BuildLargeLevelScene, runs);
            levelRuns = std::move(paired.level);
            largeRuns = std::move(paired.other);
        }
        else
        {
            for (int run = 0; run < runs; ++run)
            {
                if (wanted("level"))
                    levelRuns.push_back(Measure(BuildLevelScene));
                if (wanted("level-large"))
                    largeRuns.push_back(Measure(BuildLargeLevelScene));
            }
        }
        if (!levelRuns.empty())
            Print("level", MedianOf(levelRuns));
        if (!largeRuns.empty())
        {
            Print("level-large", MedianOf(largeRuns));
            if (levelRuns.size() == largeRuns.size() + 1)
            {
                const Growth growth = PairedGrowth(levelRuns, largeRuns);
                const std::pair<double, double> levelPairs = PairsOf(levelRuns.front());
                const std::pair<double, double> largePairs = PairsOf(largeRuns.front());
                std::printf("%-11s %.2fx the level's mean step for 10x the level (median of %zu runs against the "
                            "level's runs beside them, %.2f-%.2fx); candidate pairs a step %.2fx (%.1f / %.1f)\n",
                            "", growth.median, growth.runs, growth.least, growth.most,
                            largePairs.first / levelPairs.first, largePairs.first, levelPairs.first);
                std::printf("%-11s medians: %.2fx the level's median step (of all steps of all runs: %.4f ms / "
                            "%.4f ms); the median step's candidate pairs %.2fx (%.0f / %.0f)\n",
                            "", PooledMedian(largeRuns) / PooledMedian(levelRuns), PooledMedian(largeRuns),
                            PooledMedian(levelRuns), largePairs.second / levelPairs.second, largePairs.second,
                            levelPairs.second);
            }
        }
        if (wanted("pile"))
            Print("pile", MedianRun(BuildPileScene, runs));
        if (growth)
            PrintGrowth(runs);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "PhysicsBench: %s\n", error.what());
        return 1;
    }
    return 0;
}
