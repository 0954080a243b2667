// The mother of a swarm: it flies straight at the player when the player is within 4000 units and
// spawns its swarmers around itself one frame after it first initialises. Its children follow it
// through a shared handle (a slot that holds the mother while she lives).
//
// The swarm's flocking sums are computed once per frame, by whichever member asks first
// (GetSwarmSums), so steering a swarm of n costs O(n) rather than O(n^2).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AI/AI.h"
#include "AI/SwarmSteering.h"

class GameState;
class Transformation;

class MotherSwarmer : public AI
{
    COMPONENT_TYPE(MotherSwarmer)
public:
    using Handle = std::shared_ptr<MotherSwarmer*>;

    static constexpr std::int32_t kDefaultHP = 1;
    static constexpr std::uint32_t kDefaultSpeed = 50;
    static constexpr std::uint32_t kSwarmGroup = 0x20;
    static constexpr float kChaseRange = 4000.0f;  // units to the player
    static constexpr float kSpeedBonus = 100.0f;   // units per second over MovementSpeed
    static constexpr float kSpawnMinimum = 64.0f;  // units from the mother
    static constexpr float kSpawnMaximum = 128.0f;

    // The class prototype: no handle, no children.
    MotherSwarmer();
    // Values and child count, a new handle holding this copy; no children, nothing spawned.
    MotherSwarmer(const MotherSwarmer& other);
    MotherSwarmer& operator=(const MotherSwarmer&) = delete;
    ~MotherSwarmer() override;

    BaseComponent* Clone() const override;
    // Hit points and speed.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    PropertyGroup BuildPropertyGroup() override;
    // The enemy group, then the swarm group, and, the first time only, the spawn of the children
    // one frame later: an object brought back by rewind does not spawn a second swarm.
    void Initialize() override;
    // A new handle, given to the children already spawned.
    void SetOwner(GameObject* owner) override;
    void Update(float* dt) override;
    // Element "MotherSwarmer": "ComponentName", "AIData", "ChildCount".
    void Save(DataNode& node) const override;
    // AI values from the first child, the child count from the first leaf.
    void Load(const DataNode& node) override;

    const std::vector<GameObject*>& GetChildren() const { return m_children; }
    int GetChildCount() const { return m_childCount; }
    void SetChildCount(int count) { m_childCount = count; }
    const Handle& GetHandle() const { return m_self; }
    // Appends a child spawned by other means (tests, levels) as a spawned one: its swarmer gets this
    // handle and its body no gravity.
    void AdoptChild(GameObject* child);
    // The flocking sums of this frame: computed on the first request of a frame, then reused.
    const SwarmSums& GetSwarmSums() const;

private:
    void SpawnChild(int index, const glm::vec2& offset);

    std::vector<GameObject*> m_children;  // not owned
    int m_childCount = 0;
    Handle m_self;
    bool m_spawnScheduled = false;
    mutable SwarmSums m_sums;
    mutable float m_sumsTime = -1.0f;
    mutable std::size_t m_sumsChildren = 0;
    mutable bool m_sumsValid = false;
};

// Creates an initialised swarmer object of the archetype in the state, hands it the mother's
// handle and moves it to the transformation's translation. std::out_of_range when the archetype
// has no Swarmer "Default".
GameObject* SpawnSwarmer(GameState* state, const std::string& archetype, const std::string& name,
                         const MotherSwarmer::Handle& handle, const Transformation& transformation);
