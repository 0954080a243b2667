/*
 * Turns the positions of a swarm into a steering vector for one member. ComputeSwarmSums walks the
 * children once, and SwarmSteer then derives the three flocking terms from those sums at constant
 * cost per member. SwarmAlignment, SwarmCohesion and SwarmSeparation reach the same terms by
 * walking the children on each call, so a change to the summing has to be made in both places.
 * Nothing is stored here.
 */
#include "AI/SwarmSteering.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "AI/MotherSwarmer.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/Curves.h"

namespace
{
// Distances are measured in tiles of 64 units.
constexpr float kTile = 64.0f;

glm::vec2 PositionOf(const GameObject& object)
{
    return glm::vec2(object.GetComponent<TransformComponent>()->GetTranslation());
}

glm::vec2 MotherPosition(const MotherSwarmer& mother) { return PositionOf(*mother.GetOwner()); }

// The children the sums run over: from the second to the child count, as far as they exist.
std::size_t SummedEnd(const MotherSwarmer& mother)
{
    // Clamped before the cast: -1 as an unsigned size would be huge, and the minimum would then
    // let in the whole list.
    const int count = std::max(mother.GetChildCount(), 0);
    return std::min(static_cast<std::size_t>(count), mother.GetChildren().size());
}

float Divisor(const MotherSwarmer& mother) { return static_cast<float>(mother.GetChildCount() + 1); }
} // namespace

SwarmSums ComputeSwarmSums(const MotherSwarmer& mother)
{
    SwarmSums sums;
    sums.mother = MotherPosition(mother);
    // The mother's direction counts three times. With her at (100, 0), a summed child at (0, 50)
    // and a child count of 2, the sum is (3, 1) and the divisor 3, giving (1, 0.33). These are
    // directions of positions from the world origin, not of velocities.
    sums.unitSum = 3.0f * NormalizeVec2(sums.mother);
    sums.positionSum = sums.mother;
    const std::vector<GameObject*>& children = mother.GetChildren();
    for (std::size_t i = 1; i < SummedEnd(mother); ++i)
    {
        const glm::vec2 c = PositionOf(*children[i]);
        sums.unitSum += NormalizeVec2(c);
        sums.positionSum += c;
    }
    sums.divisor = Divisor(mother);
    return sums;
}

glm::vec2 SwarmAlignment(const MotherSwarmer& mother, const glm::vec2& p)
{
    glm::vec2 sum = 3.0f * NormalizeVec2(MotherPosition(mother));
    for (std::size_t i = 1; i < SummedEnd(mother); ++i)
        sum += NormalizeVec2(PositionOf(*mother.GetChildren()[i]));
    return sum / Divisor(mother) - NormalizeVec2(p);
}

glm::vec2 SwarmCohesion(const MotherSwarmer& mother, const glm::vec2& p)
{
    glm::vec2 sum = MotherPosition(mother);
    for (std::size_t i = 1; i < SummedEnd(mother); ++i)
        sum += PositionOf(*mother.GetChildren()[i]);
    return sum / Divisor(mother) - p;
}

glm::vec2 SwarmSeparation(const MotherSwarmer& mother, const glm::vec2& p)
{
    glm::vec2 sum = MotherPosition(mother);
    for (std::size_t i = 1; i < SummedEnd(mother); ++i)
        sum += PositionOf(*mother.GetChildren()[i]);
    return p - sum / Divisor(mother);
}

glm::vec2 CombineSwarmTerms(const SwarmWeights& weights, const glm::vec2& p, const glm::vec2& m,
                            const glm::vec2& alignment, const glm::vec2& cohesion, const glm::vec2& separation)
{
    const glm::vec2 d = m - p;
    // The pull toward the mother grows with distance: 128 units away is 2 tiles, which doubles her
    // weight.
    const float h = glm::length(d) / kTile;
    const float r = glm::length(cohesion) / kTile;
    glm::vec2 steer = NormalizeVec2(alignment) * weights.alignment + NormalizeVec2(d) * weights.mother * h +
                      NormalizeVec2(cohesion) * weights.cohesion * r;
    // Separation points opposite to cohesion, so the two balance at some distance. With both
    // weights 1, at 2 tiles the pull is 2 and the push 0.5; at half a tile these swap and the
    // member is driven outward. At r = 0 the push is skipped, as it would divide by zero.
    if (r > 0.0f)
        steer += NormalizeVec2(separation) * weights.separation / r;
    return steer;
}

glm::vec2 SwarmSteer(const SwarmWeights& weights, const glm::vec2& p, const SwarmSums& sums)
{
    const glm::vec2 alignment = sums.unitSum / sums.divisor - NormalizeVec2(p);
    const glm::vec2 centre = sums.positionSum / sums.divisor;
    return CombineSwarmTerms(weights, p, sums.mother, alignment, centre - p, p - centre);
}
