// The nodes of a path graph: integer world positions, each linked to up to eight neighbours by
// direction slot. Decider nodes ask the walker's brain for a considered choice; weighted nodes are
// deciders that accept only brains of at least their weight.
//
// A graph is immutable once loaded and shared by every walker over it (see AIBody.h), so nodes
// are handled through const pointers.
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

class DataNode;

class AIPathNode
{
public:
    static constexpr int kDirections = 8;

    AIPathNode() = default;
    AIPathNode(const AIPathNode&) = delete;
    AIPathNode& operator=(const AIPathNode&) = delete;
    virtual ~AIPathNode() = default;

    // Whether a brain of this weight may come here: always, for plain and decider nodes.
    virtual bool Accepts(std::uint32_t brainWeight) const;
    virtual bool IsDecider() const { return false; }
    // The record the writer produces: "NodeData" { "Location" {X, Y}, "ConnectedNodes" {...} }.
    virtual void Save(DataNode& record) const;

    glm::ivec2 location{0, 0};
    std::array<const AIPathNode*, kDirections> neighbours{};

protected:
    void SaveNodeData(DataNode& record) const;
};

class AIDeciderNode : public AIPathNode
{
public:
    bool IsDecider() const override { return true; }
    // "DeciderNodeData" { "NodeData" ... }.
    void Save(DataNode& record) const override;
};

class AIWeightedNode : public AIDeciderNode
{
public:
    // Brains of at least the node's weight.
    bool Accepts(std::uint32_t brainWeight) const override;
    // "WeightedNodeData" { "DeciderNodeData" { "NodeData" ... }, "Weight" }.
    void Save(DataNode& record) const override;

    std::uint32_t weight = 0;
};
