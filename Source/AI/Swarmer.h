// One member of a swarm: it faces the player, switches between its "fly" and "attack" animations
// by its distance to the player, and steers by a weighted sum of four flocking terms computed
// from its mother and its siblings (see SwarmSteering.h). Swarm members ignore each other.
//
// Weights are drawn from the game's random generator (four draws, w1 to w4) by the constructor
// that takes a mother and by every Load; copies keep them.
#pragma once

#include "AI/AI.h"
#include "AI/MotherSwarmer.h"
#include "AI/SwarmSteering.h"

class Swarmer : public AI
{
    COMPONENT_TYPE(Swarmer)
public:
    static constexpr std::int32_t kDefaultHP = 1;
    static constexpr std::uint32_t kDefaultSpeed = 50;
    static constexpr float kChaseRange = 4000.0f;   // units to the player
    static constexpr float kAttackRange = 400.0f;   // units to the player
    static constexpr float kSpeedBonus = 100.0f;    // units per second over MovementSpeed
    static constexpr std::uint32_t kIgnoredGroup = 2;  // tiles: no physical response

    Swarmer();
    explicit Swarmer(MotherSwarmer::Handle mother);
    Swarmer(const Swarmer& other) = default;
    Swarmer& operator=(const Swarmer&) = delete;

    BaseComponent* Clone() const override;
    // Hit points and speed.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    PropertyGroup BuildPropertyGroup() override;
    // "fly", the swarm group and the collision handler; not the enemy group of AI.
    void Initialize() override;
    void Shutdown() override;
    void Update(float* dt) override;
    // No response from tiles (group 2); a response from everything else.
    bool OnCollision(CollisionData& data) override;
    // Element "Swarmer" with "ComponentName" only.
    void Save(DataNode& node) const override;
    // AI values from the first child; new weights.
    void Load(const DataNode& node) override;

    void SetMother(MotherSwarmer::Handle mother) { m_mother = std::move(mother); }
    // The living mother, or null.
    MotherSwarmer* GetMother() const { return m_mother ? *m_mother : nullptr; }
    const SwarmWeights& GetWeights() const { return m_weights; }
    void SetWeights(const SwarmWeights& weights) { m_weights = weights; }

    // The swarm animation flag, one for every swarmer: whether "attack" was chosen last.
    static bool IsAttackChosen();
    static void ResetAnimationFlag();

private:
    void DrawWeights();

    MotherSwarmer::Handle m_mother;
    SwarmWeights m_weights;
};
