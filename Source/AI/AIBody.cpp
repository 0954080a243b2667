/*
 * Loads a graph of path nodes, walks an owner along it and writes the nodes back as data groups.
 * Loading runs in two passes: records are first parsed into nodes and indexed by location, then
 * their connections become raw pointers between nodes. Those pointers, and a body's current node,
 * stay valid because the shared graph owns every node. During the walk, Update waits for arrival,
 * snaps the owner, asks the brain for the next node and has it set the velocity; between arrivals
 * the owner coasts. SetOwner has to come before Update or Steer can have an effect.
 */
#include "AI/AIBody.h"

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"

namespace
{
// Added to the frame time when measuring the arrival window, so that a walker at speed never
// steps over a node between two frames.
constexpr float kArrivalSlack = 0.00175f;  // seconds

using Location = std::pair<int, int>;

std::string Describe(const Location& at)
{
    return "(" + std::to_string(at.first) + ", " + std::to_string(at.second) + ")";
}

// Rethrows each parse failure as the same exception type, with the part of the graph and the
// offending text added to the message.
int ParseInt(const DataNode& leaf, const std::string& what)
{
    try
    {
        return std::stoi(leaf.GetValue());
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument("path graph " + what + " '" + leaf.GetValue() + "' is not a decimal integer");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range("path graph " + what + " '" + leaf.GetValue() + "' is out of range");
    }
}

// With a single child, first and last are the same group, so callers for whom the difference
// matters must check the count themselves.
const DataNode& ChildAt(const DataNode& group, bool last, const std::string& what)
{
    if (group.GetChildren().empty())
        throw std::invalid_argument("path graph record '" + group.GetName() + "' lacks its " + what + " group");
    return last ? group.GetChildren().back() : group.GetChildren().front();
}

const DataNode& LeafAt(const DataNode& group, bool last, const std::string& what)
{
    if (group.GetLeaves().empty())
        throw std::invalid_argument("path graph group '" + group.GetName() + "' lacks its " + what);
    return last ? group.GetLeaves().back() : group.GetLeaves().front();
}

Location ReadLocation(const DataNode& location)
{
    return {ParseInt(LeafAt(location, false, "x"), "x"), ParseInt(LeafAt(location, true, "y"), "y")};
}

// The target is kept as a location because its node may belong to a record that has not been read
// yet.
struct Connection
{
    int direction;
    Location to;
};

// The node lives on the heap, so its address holds while the record is moved into and within the
// vector.
struct Record
{
    std::unique_ptr<AIPathNode> node;
    std::vector<Connection> connections;
};

Record ReadRecord(const DataNode& record)
{
    Record read;
    // Points at the group with location and connections, which lies deeper for deciders and
    // weighted nodes; the code after the branches then serves all three kinds.
    const DataNode* nodeGroup = &record;
    const std::string& kind = record.GetName();
    if (kind == "WeightNodeData" || kind == "WeightedNodeData")
    {
        auto weighted = std::make_unique<AIWeightedNode>();
        const DataNode& weight = LeafAt(record, false, "weight");
        const unsigned long value = std::stoul(weight.GetValue());
        // stoul accepts a minus sign and wraps: where unsigned long has 32 bits, "-1" becomes
        // 4294967295 and passes the range test, so the sign is looked for separately.
        if (value > std::numeric_limits<std::uint32_t>::max() || weight.GetValue().find('-') != std::string::npos)
            throw std::out_of_range("path graph weight '" + weight.GetValue() + "' is out of range");
        weighted->weight = static_cast<std::uint32_t>(value);
        // A weighted record wraps a decider record, which wraps the node group, hence two steps
        // down.
        nodeGroup = &ChildAt(ChildAt(record, false, "decider"), false, "node");
        read.node = std::move(weighted);
    }
    else if (kind == "DeciderNode" || kind == "DeciderNodeData")
    {
        nodeGroup = &ChildAt(record, false, "node");
        read.node = std::make_unique<AIDeciderNode>();
    }
    else
    {
        read.node = std::make_unique<AIPathNode>();
    }

    const Location at = ReadLocation(ChildAt(*nodeGroup, false, "location"));
    read.node->location = glm::ivec2(at.first, at.second);
    // A node without links has only its location group: then there are no connections.
    if (nodeGroup->GetChildren().size() >= 2)
    {
        for (const DataNode& connection : nodeGroup->GetChildren().back().GetChildren())
        {
            const int direction = ParseInt(LeafAt(connection, false, "direction"), "direction");
            // The direction later indexes the neighbours array, so it has to be in range before it
            // is stored.
            if (direction < 0 || direction >= AIPathNode::kDirections)
                throw std::invalid_argument("path graph direction " + std::to_string(direction) + " at " +
                                            Describe(at) + " is not one of 0 to 7");
            read.connections.push_back({direction, ReadLocation(ChildAt(connection, false, "location"))});
        }
    }
    return read;
}
} // namespace

std::shared_ptr<const AIBody::AIPath> AIBody::AIPath::Load(const DataNode& group)
{
    // Everything is built into locals first: a failure anywhere frees it all and keeps nothing.
    std::vector<Record> records;
    std::map<Location, const AIPathNode*> byLocation;
    for (const DataNode& child : group.GetChildren())
    {
        Record record = ReadRecord(child);
        const Location at(record.node->location.x, record.node->location.y);
        // emplace leaves an existing entry alone and reports false, which exposes a second node at
        // the same location.
        if (!byLocation.emplace(at, record.node.get()).second)
            throw std::invalid_argument("path graph has two nodes at " + Describe(at));
        records.push_back(std::move(record));
    }
    // Links are resolved only now that every node is indexed, so a record may link to a later one
    // and two nodes may link to each other.
    for (Record& record : records)
    {
        for (const Connection& connection : record.connections)
        {
            const auto found = byLocation.find(connection.to);
            if (found == byLocation.end())
                throw std::out_of_range("path graph node at " +
                                        Describe({record.node->location.x, record.node->location.y}) +
                                        " links to " + Describe(connection.to) + ", where no node is");
            // If a record names one direction twice, the later connection replaces the earlier.
            record.node->neighbours[static_cast<std::size_t>(connection.direction)] = found->second;
        }
    }
    auto path = std::make_shared<AIPath>();
    // Record order is kept because the first node is the start of the walk.
    for (Record& record : records)
        path->m_nodes.push_back(std::move(record.node));
    return path;
}

void AIBody::AIPath::Save(DataNode& group) const
{
    group.SetName("AIPath");
    for (const auto& node : m_nodes)
    {
        DataNode record;
        node->Save(record);
        group.AddChild(std::move(record));
    }
}

// The start is taken from the member, since the parameter has already been moved from; this relies
// on m_path being declared before m_current.
AIBody::AIBody(std::unique_ptr<AIBrain> brain, std::shared_ptr<const AIPath> path)
    : m_brain(std::move(brain)), m_path(std::move(path)), m_current(m_path ? m_path->GetStart() : nullptr)
{
}

// The current node can be copied as a pointer because both bodies hold the same graph. The owner
// stays null, so the copy does not move until SetOwner is called.
AIBody::AIBody(const AIBody& other)
    : m_brain(other.m_brain ? other.m_brain->Clone() : nullptr),
      m_path(other.m_path),
      m_current(other.m_current),
      m_started(other.m_started)
{
}

AIBody::~AIBody() = default;

void AIBody::SetOwner(GameObject* owner)
{
    m_owner = owner;
    m_ownerTransform = nullptr;
    if (owner != nullptr && owner->HasComponent<TransformComponent>())
        m_ownerTransform = owner->GetComponent<TransformComponent>();
}

// Does nothing until the owner is within reach of the current node. No velocity is set before the
// first arrival, so something else has to bring the owner to the start node.
void AIBody::Update(std::uint32_t speed, float dt)
{
    if (m_current == nullptr || m_brain == nullptr || m_owner == nullptr || m_ownerTransform == nullptr)
        return;
    const AIPathNode& node = *m_current;
    const glm::vec3& p = m_ownerTransform->GetTranslation();
    // The reach grows with speed: at speed 200 and dt 0.016 it is 0.01775 * 200 = 3.55 units,
    // tested on each axis separately.
    const float step = (dt + kArrivalSlack) * static_cast<float>(speed);
    if (!(step > std::fabs(p.x - static_cast<float>(node.location.x)) &&
          step > std::fabs(p.y - static_cast<float>(node.location.y))))
        return;
    // Snapping comes before the choice and the steering because the brain measures from the
    // owner's position; it also keeps small misses from adding up over the walk.
    m_ownerTransform->SetTranslation(static_cast<float>(node.location.x), static_cast<float>(node.location.y));
    m_started = true;
    m_current = node.IsDecider() ? m_brain->ChooseAtDecider(node, *m_owner) : m_brain->ChooseDefault(node, *m_owner);
    // When the brain finds no next node, this call stops the owner, and later updates return at
    // the first test.
    m_brain->MoveTowards(m_current, *m_owner, speed);
}

void AIBody::Load(const DataNode& group)
{
    const std::vector<DataNode>& children = group.GetChildren();
    if (children.empty())
    {
        // The current node points into the graph, so it is cleared together with it.
        m_brain.reset();
        m_path.reset();
        m_current = nullptr;
        m_started = false;
        return;
    }
    if (children.size() < 2)
        throw std::invalid_argument("'" + group.GetName() + "' holds a brain group but no path graph");
    // Brain and graph are built in locals first; a throw from any of these steps leaves the
    // members untouched.
    std::unique_ptr<AIBrain> brain = InheritanceDataAIBrain::Create(children.front());
    brain->Load(children.front());
    std::shared_ptr<const AIPath> path = AIPath::Load(children.back());
    m_brain = std::move(brain);
    m_path = std::move(path);
    m_current = m_path->GetStart();
    m_started = false;
}

void AIBody::Save(DataNode& node) const { node.SetName("AIBodyData"); }

void AIBody::CopyWalkFrom(const AIBody& other)
{
    // A node of another graph is not kept alive by this body's path, so its pointer must not be
    // taken over.
    if (other.m_path != m_path)
        return;
    m_current = other.m_current;
    m_started = other.m_started;
}

void AIBody::Steer(std::uint32_t speed)
{
    // Unlike Update, this leaves the velocity alone once the walk has ended.
    if (m_started && m_current != nullptr && m_brain != nullptr && m_owner != nullptr)
        m_brain->MoveTowards(m_current, *m_owner, speed);
}

bool AIPathNode::Accepts(std::uint32_t /*brainWeight*/) const { return true; }

// Location goes first and ConnectedNodes last, as ReadRecord expects; the latter is written even
// when empty. With neighbours only in directions 2 and 5, it holds two links carrying those
// numbers.
void AIPathNode::SaveNodeData(DataNode& record) const
{
    record.SetName("NodeData");
    DataNode& location = record.AddChild(DataNode("Location"));
    // The local group hides the member of the same name, hence this->.
    location.AddLeaf(DataNode("X", std::to_string(this->location.x)));
    location.AddLeaf(DataNode("Y", std::to_string(this->location.y)));
    DataNode& connected = record.AddChild(DataNode("ConnectedNodes"));
    for (int direction = 0; direction < kDirections; ++direction)
    {
        const AIPathNode* neighbour = neighbours[static_cast<std::size_t>(direction)];
        if (neighbour == nullptr)
            continue;
        DataNode& link = connected.AddChild(DataNode("ConnectedNode"));
        DataNode& at = link.AddChild(DataNode("Location"));
        at.AddLeaf(DataNode("X", std::to_string(neighbour->location.x)));
        at.AddLeaf(DataNode("Y", std::to_string(neighbour->location.y)));
        link.AddLeaf(DataNode("Direction", std::to_string(direction)));
    }
}

void AIPathNode::Save(DataNode& record) const { SaveNodeData(record); }

void AIDeciderNode::Save(DataNode& record) const
{
    record.SetName("DeciderNodeData");
    DataNode data;
    SaveNodeData(data);
    record.AddChild(std::move(data));
}

// A weight of 3 admits brains of weight 3 and above and turns away a brain of weight 2.
bool AIWeightedNode::Accepts(std::uint32_t brainWeight) const { return brainWeight >= weight; }

void AIWeightedNode::Save(DataNode& record) const
{
    record.SetName("WeightedNodeData");
    DataNode decider;
    // The qualified call yields the decider record to nest, giving the two levels that ReadRecord
    // steps through.
    AIDeciderNode::Save(decider);
    record.AddChild(std::move(decider));
    record.AddLeaf(DataNode("Weight", std::to_string(weight)));
}
