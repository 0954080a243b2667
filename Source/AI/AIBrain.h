// Brains decide where a path walker goes next and steer its owner there. Brain classes are
// registered by name ("class " + the class name), so that a body's saved data can name the brain
// it uses; the registry holds one prototype per class, entered during static initialisation and
// only read afterwards, and Create clones it.
//
// The one brain class, AIB_FollowPlayer, takes at decider nodes the accepting neighbour that lies
// best between the enemy and its target, and elsewhere a random accepting neighbour drawn from the
// game's own random generator (so a fixed scene walks the same way on every run). A brain without
// a target has nothing to weigh at a decider and takes its default choice there too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "AI/AIPathNode.h"

class DataNode;
class GameObject;

class InheritanceDataAIBrain
{
public:
    virtual ~InheritanceDataAIBrain() = default;
    virtual InheritanceDataAIBrain* Clone() const = 0;

    // A clone of the prototype registered under "class " + the group's name; std::out_of_range
    // naming the brain when no class has that name, std::invalid_argument for a brain group that
    // is not a brain of this family.
    static std::unique_ptr<class AIBrain> Create(const DataNode& group);
    // Enters the prototype under the type name unless the name is taken; not owned. Call during
    // static initialisation only.
    static bool Register(const std::string& typeName, const InheritanceDataAIBrain* prototype);
};

class AIBrain : public InheritanceDataAIBrain
{
public:
    using Node = AIPathNode;

    AIBrain() = default;
    AIBrain(const AIBrain& other) = default;

    AIBrain* Clone() const override = 0;
    // The neighbour to go to from a decider node; null for none.
    virtual const Node* ChooseAtDecider(const Node& node, const GameObject& owner) = 0;
    // The neighbour to go to from any other node; null for none.
    virtual const Node* ChooseDefault(const Node& node, const GameObject& owner) = 0;
    // Sets the owner's "Default" body velocity toward the node at speed; (0, 0) without a node or
    // when the owner already stands on it.
    virtual void MoveTowards(const Node* node, GameObject& owner, std::uint32_t speed);
    // Group "AIBrain" with the leaf "Weight".
    virtual void Save(DataNode& node) const;
    // The weight from the group's first leaf.
    virtual void Load(const DataNode& node);

    std::uint32_t GetWeight() const { return m_weight; }
    void SetWeight(std::uint32_t weight) { m_weight = weight; }

private:
    std::uint32_t m_weight = 0;
};

class AIB_FollowPlayer : public AIBrain
{
public:
    static const char* const kTypeName;  // "class AIB_FollowPlayer"

    AIB_FollowPlayer() = default;
    // A brain that weighs its decider choices by their distance to *target (not owned).
    explicit AIB_FollowPlayer(const glm::vec2* target) : m_target(target) {}
    // The weight only: a copy has no target.
    AIB_FollowPlayer(const AIB_FollowPlayer& other);

    AIB_FollowPlayer* Clone() const override;
    // The accepting neighbour with the least distance to the target plus distance to the owner,
    // the lower direction on ties; without a target, ChooseDefault.
    const Node* ChooseAtDecider(const Node& node, const GameObject& owner) override;
    // A random accepting neighbour; null when none accepts.
    const Node* ChooseDefault(const Node& node, const GameObject& owner) override;
    // Group "AIB_FollowPlayer" holding the "AIBrain" group.
    void Save(DataNode& node) const override;
    // The weight from the first leaf of the first child group.
    void Load(const DataNode& node) override;

    const glm::vec2* GetTarget() const { return m_target; }

private:
    const glm::vec2* m_target = nullptr;
};
