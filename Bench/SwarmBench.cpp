// Steering a swarm: the cost per frame of the flocking terms for every swarmer of one swarm, summed
// once for the swarm (what the game does) and summed afresh by each swarmer, for swarms of 50, 200
// and 1000 in the enemy level; then the whole game frame with such a swarm (updates of the mother
// and every swarmer, and the physics step). Times are medians over the frames, in microseconds.
// The bench checks the two ways give the same steering. Run it in the run folder (it reads the
// game's archetypes).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AI/MotherSwarmer.h"
#include "AI/Swarmer.h"
#include "AI/SwarmSteering.h"
#include "Engine/Objects/GameObject.h"
#include "Graphics/Curves.h"
#include "Scenes/EnemyLevel.h"

namespace
{
constexpr int kFrames = 120;
const int kSwarmSizes[] = {50, 200, 1000};

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Swarm
{
    explicit Swarm(int size)
    {
        level.AddPlayer({3000.0f, 0.0f});
        GameObject* motherObject = level.Spawn("MotherSwarmer", {0.0f, 0.0f});
        mother = motherObject->GetComponent<MotherSwarmer>();
        mother->SetChildCount(size);
        SetRandomCounter(1);
        for (int i = 0; i < size; ++i)
            mother->AdoptChild(level.Spawn("Swarmer", RandomPointAround({0.0f, 0.0f}, 20.0f, 900.0f),
                                           "Swarmer" + std::to_string(i)));
        level.RunFrame();
    }
    Scenes::Enemies::Level level;
    MotherSwarmer* mother = nullptr;
};

// Steering of every swarmer, the sums made once; the sum of the results keeps the work alive.
glm::vec2 SharedSteering(const MotherSwarmer& mother)
{
    const SwarmSums sums = ComputeSwarmSums(mother);
    glm::vec2 total(0.0f);
    for (const GameObject* child : mother.GetChildren())
        total += SwarmSteer(child->GetComponent<Swarmer>()->GetWeights(), Scenes::Enemies::PositionOf(*child), sums);
    return total;
}

glm::vec2 PerSwarmerSteering(const MotherSwarmer& mother)
{
    const glm::vec2 m = Scenes::Enemies::PositionOf(*mother.GetOwner());
    glm::vec2 total(0.0f);
    for (const GameObject* child : mother.GetChildren())
    {
        const glm::vec2 p = Scenes::Enemies::PositionOf(*child);
        total += CombineSwarmTerms(child->GetComponent<Swarmer>()->GetWeights(), p, m, SwarmAlignment(mother, p),
                                   SwarmCohesion(mother, p), SwarmSeparation(mother, p));
    }
    return total;
}

template <class Work>
double MedianMicroseconds(Work work)
{
    std::vector<double> times;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const Clock::time_point start = Clock::now();
        work();
        times.push_back(Microseconds(Clock::now() - start));
    }
    return Median(times);
}
} // namespace

int main()
{
    std::printf("swarm   shared sums (us/frame)   per-swarmer sums (us/frame)   whole frame (us)   same steering\n");
    for (int size : kSwarmSizes)
    {
        Swarm swarm(size);
        volatile float sink = 0.0f;
        const bool same = SharedSteering(*swarm.mother) == PerSwarmerSteering(*swarm.mother);
        const double shared = MedianMicroseconds([&] { sink = sink + SharedSteering(*swarm.mother).x; });
        const double perSwarmer = MedianMicroseconds([&] { sink = sink + PerSwarmerSteering(*swarm.mother).x; });
        const double frame = MedianMicroseconds([&] { swarm.level.RunFrame(); });
        std::printf("%5d   %22.1f   %27.1f   %16.1f   %s\n", size, shared, perSwarmer, frame, same ? "yes" : "NO");
    }
    return 0;
}
