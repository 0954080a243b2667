// The flocking terms a swarmer steers by, computed from its mother and its siblings.
//
// With n the mother's child count, m the mother's translation and c_i the i-th child's, the terms
// for a swarmer at p sum the children from the second (index 1) to the n-th, and divide by n + 1:
//   alignment  = (3 unit(m) + sum unit(c_i)) / (n + 1) - unit(p)
//   cohesion   = (m + sum c_i) / (n + 1) - p
//   separation = p - (m + sum c_i) / (n + 1)
// The sums do not depend on p, so a swarm computes them once per frame (SwarmSums, O(n)) and each
// swarmer finishes its terms in constant time; SwarmAlignment, SwarmCohesion and SwarmSeparation
// are the same terms summed afresh, for one swarmer. Children that have not been spawned yet are
// left out of the sums (the divisor stays n + 1).
#pragma once

#include <glm/vec2.hpp>

class MotherSwarmer;

struct SwarmSums
{
    glm::vec2 unitSum{0.0f, 0.0f};      // 3 unit(m) + sum unit(c_i)
    glm::vec2 positionSum{0.0f, 0.0f};  // m + sum c_i
    float divisor = 1.0f;               // n + 1
    glm::vec2 mother{0.0f, 0.0f};       // m
};

struct SwarmWeights
{
    float mother = 0.0f;      // w1: attraction to the mother
    float alignment = 0.0f;   // w2
    float cohesion = 0.0f;    // w3
    float separation = 0.0f;  // w4
};

// One pass over the mother's children.
SwarmSums ComputeSwarmSums(const MotherSwarmer& mother);

glm::vec2 SwarmAlignment(const MotherSwarmer& mother, const glm::vec2& p);
glm::vec2 SwarmCohesion(const MotherSwarmer& mother, const glm::vec2& p);
glm::vec2 SwarmSeparation(const MotherSwarmer& mother, const glm::vec2& p);

// The steering direction from the terms, before its normalisation: with d = m - p,
// h = |d| / 64 and r = |cohesion| / 64,
//   unit(A) w2 + unit(d) w1 h + unit(C) w3 r + unit(S) w4 / r.
// A swarmer exactly at the swarm centre (r = 0) has no separation to steer by: that term is left
// out rather than dividing by zero.
glm::vec2 CombineSwarmTerms(const SwarmWeights& weights, const glm::vec2& p, const glm::vec2& m,
                            const glm::vec2& alignment, const glm::vec2& cohesion, const glm::vec2& separation);
// The same from sums computed once for the swarm.
glm::vec2 SwarmSteer(const SwarmWeights& weights, const glm::vec2& p, const SwarmSums& sums);
