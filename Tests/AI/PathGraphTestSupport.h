// Path-graph records in the form level and archetype files give them, built in code.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Engine/Data/DataNode.h"

namespace PathData
{
// The direction is a neighbour slot, and x and y are the target's location. Nothing is checked
// here, so tests can also build links that the loader must refuse.
struct Link
{
    int direction;
    int x;
    int y;
};

// X comes before Y; the test with a bad number relies on X being the first leaf.
inline DataNode LocationGroup(int x, int y)
{
    DataNode location("Location");
    location.AddLeaf(DataNode("X", std::to_string(x)));
    location.AddLeaf(DataNode("Y", std::to_string(y)));
    return location;
}

// A node group: its location, then its connections.
inline DataNode NodeGroup(const std::string& name, int x, int y, const std::vector<Link>& links)
{
    DataNode node(name);
    node.AddChild(LocationGroup(x, y));
    // AddChild returns the child stored in the node, so the connections added below land inside
    // it.
    DataNode& connections = node.AddChild(DataNode("ConnectedNodes"));
    for (const Link& link : links)
    {
        DataNode& connection = connections.AddChild(DataNode("ConnectedNode"));
        connection.AddChild(LocationGroup(link.x, link.y));
        connection.AddLeaf(DataNode("Direction", std::to_string(link.direction)));
    }
    return node;
}

inline DataNode PlainRecord(int x, int y, const std::vector<Link>& links) { return NodeGroup("NodeData", x, y, links); }

// A decider wraps a complete NodeData group instead of extending it.
inline DataNode DeciderRecord(int x, int y, const std::vector<Link>& links, const std::string& name = "DeciderNode")
{
    DataNode record(name);
    record.AddChild(NodeGroup("NodeData", x, y, links));
    return record;
}

// Three levels deep: the weight sits on the outermost group, around a decider group that holds the
// NodeData.
inline DataNode WeightedRecord(int x, int y, unsigned weight, const std::vector<Link>& links,
                               const std::string& name = "WeightNodeData")
{
    DataNode record(name);
    record.AddChild(DeciderRecord(x, y, links, "DeciderNodeData"));
    record.AddLeaf(DataNode("Weight", std::to_string(weight)));
    return record;
}

// The order of the records becomes the order of the nodes, and the first one is the start.
inline DataNode Graph(std::vector<DataNode> records)
{
    DataNode graph("AIPath");
    for (DataNode& record : records)
        graph.AddChild(std::move(record));
    return graph;
}

// The weight belongs in the inner AIBrain group, not directly under the type's name.
inline DataNode FollowPlayerBrain(unsigned weight)
{
    DataNode brain("AIB_FollowPlayer");
    DataNode& inner = brain.AddChild(DataNode("AIBrain"));
    inner.AddLeaf(DataNode("Weight", std::to_string(weight)));
    return brain;
}

inline DataNode BodyData(DataNode brain, DataNode graph)
{
    DataNode body("AIBodyData");
    body.AddChild(std::move(brain));
    body.AddChild(std::move(graph));
    return body;
}
} // namespace PathData
