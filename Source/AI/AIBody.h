// A path walker: moves one enemy along a graph of hand-placed nodes. It flies its owner straight
// at the node it approaches (the velocity set on leaving the previous node carries it) and, once
// within one step of that node, snaps onto it and asks its brain which neighbour comes next:
// deciders get the brain's considered choice, other nodes its default choice.
//
// Ownership: a body owns its brain and its place in the walk; the graph is immutable after loading
// and shared by every copy, so a copy (a recorded snapshot, an enemy made from an archetype) walks
// on its own over the same nodes, and destroying either leaves the other working.
//
// Saved form, group "AIBodyData": first child the brain's group, last child the graph group whose
// records are read by position (see AIPath::Load). The body itself saves an empty "AIBodyData".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AI/AIBrain.h"
#include "AI/AIPathNode.h"

class DataNode;
class GameObject;
class Transformation;

class AIBody
{
public:
    class AIPath
    {
    public:
        using Node = AIPathNode;
        using DeciderNode = AIDeciderNode;
        using WeightedNode = AIWeightedNode;

        AIPath() = default;
        AIPath(const AIPath&) = delete;
        AIPath& operator=(const AIPath&) = delete;

        // Builds a graph from its group. Records: "WeightNodeData" or "WeightedNodeData" (node
        // group = the first child of the first child, weight = the first leaf), "DeciderNode" or
        // "DeciderNodeData" (node group = the first child), any other name a plain node (node group
        // = the record). Node group: first child the location {x, y}, last child the connections,
        // each one a direction leaf and a location child. std::invalid_argument for a record
        // without its groups or leaves, a direction outside 0..7 or two records at one location;
        // std::out_of_range for a connection to a location that no record has. Nothing is kept on
        // failure.
        static std::shared_ptr<const AIPath> Load(const DataNode& group);
        // Group "AIPath": one record per node, the start node first.
        void Save(DataNode& group) const;

        // The first record's node; null for an empty graph.
        const Node* GetStart() const { return m_nodes.empty() ? nullptr : m_nodes.front().get(); }
        std::size_t GetNodeCount() const { return m_nodes.size(); }
        const Node* GetNode(std::size_t index) const { return m_nodes[index].get(); }

    private:
        std::vector<std::unique_ptr<Node>> m_nodes;  // in record order
    };

    // No brain, no graph: never moves.
    AIBody() = default;
    // Walks from the start node.
    AIBody(std::unique_ptr<AIBrain> brain, std::shared_ptr<const AIPath> path);
    // A walker of its own: a clone of the brain, the same graph and place in the walk, no owner.
    AIBody(const AIBody& other);
    AIBody& operator=(const AIBody&) = delete;
    ~AIBody();

    // Stores the owner and its "Default" transform (null clears both).
    void SetOwner(GameObject* owner);
    // One walking step at speed (units per second) for a frame of dt seconds.
    void Update(std::uint32_t speed, float dt);
    // Replaces brain and graph by those of an "AIBodyData" group: none for a group without
    // children; else the brain from the first child and the graph from the last (a group with a
    // single child raises std::invalid_argument). On failure the body keeps what it had.
    void Load(const DataNode& group);
    // The empty "AIBodyData" group.
    void Save(DataNode& node) const;
    // Takes over another walker's place in the walk when both walk the same graph.
    void CopyWalkFrom(const AIBody& other);
    // Once the walk has begun, aims the owner at the node it approaches again (after its state was
    // put back by rewind, whose velocity may be another frame's).
    void Steer(std::uint32_t speed);
    bool HasStarted() const { return m_started; }

    const AIBrain* GetBrain() const { return m_brain.get(); }
    AIBrain* GetBrain() { return m_brain.get(); }
    const std::shared_ptr<const AIPath>& GetPath() const { return m_path; }
    // The node being approached; null once the walk has ended (or without a graph).
    const AIPathNode* GetCurrent() const { return m_current; }
    GameObject* GetOwner() const { return m_owner; }

private:
    std::unique_ptr<AIBrain> m_brain;
    std::shared_ptr<const AIPath> m_path;
    const AIPathNode* m_current = nullptr;
    bool m_started = false;  // it has reached the start node once
    GameObject* m_owner = nullptr;
    Transformation* m_ownerTransform = nullptr;
};
