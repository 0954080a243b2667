/*
 * Creates brains by name, picks the next node of a walk and turns that choice into a velocity. A
 * prototype is registered during static initialisation; Create clones it, and Load then fills in
 * the weight. A walker calls one of the choice methods on arrival and passes the result to
 * MoveTowards, where null means stop. Both choices go through the neighbour's Accepts with the
 * brain's weight, so a node can refuse a brain.
 */
#include "AI/AIBrain.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/Curves.h"
#include "Physics/RigidBody.h"

namespace
{
using Registry = std::unordered_map<std::string, const InheritanceDataAIBrain*>;

// The local static is built on first use, so a registration works whatever the order in which
// source files are initialised.
Registry& BrainRegistry()
{
    static Registry registry(8);
    return registry;
}

glm::vec2 OwnerPosition(const GameObject& owner)
{
    return glm::vec2(owner.GetComponent<TransformComponent>()->GetTranslation());
}

unsigned ParseUnsigned(const DataNode& leaf)
{
    const unsigned long value = std::stoul(leaf.GetValue());
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw std::out_of_range("brain weight '" + leaf.GetValue() + "' does not fit 32 bits");
    return static_cast<unsigned>(value);
}

const AIB_FollowPlayer g_followPlayerPrototype;
// Only the prototype's address is stored, so it has static lifetime. kTypeName, though defined
// further down, is initialised from a constant and is therefore ready here.
const bool g_followPlayerRegistered = InheritanceDataAIBrain::Register(AIB_FollowPlayer::kTypeName,
                                                                        &g_followPlayerPrototype);
} // namespace

bool InheritanceDataAIBrain::Register(const std::string& typeName, const InheritanceDataAIBrain* prototype)
{
    return BrainRegistry().emplace(typeName, prototype).second;
}

std::unique_ptr<AIBrain> InheritanceDataAIBrain::Create(const DataNode& group)
{
    const Registry& registry = BrainRegistry();
    // Group names lack the prefix of the registered names: "AIB_FollowPlayer" is looked up as
    // "class AIB_FollowPlayer".
    const auto found = registry.find("class " + group.GetName());
    if (found == registry.end())
        throw std::out_of_range("no brain class is named '" + group.GetName() + "'");
    // The raw clone is owned at once, so it is freed if the cast below fails.
    std::unique_ptr<InheritanceDataAIBrain> clone(found->second->Clone());
    auto* brain = dynamic_cast<AIBrain*>(clone.get());
    if (brain == nullptr)
        throw std::invalid_argument("'" + group.GetName() + "' is not a path brain");
    // Ownership passes to the pointer of the derived type; without the release the brain would be
    // deleted twice.
    clone.release();
    return std::unique_ptr<AIBrain>(brain);
}

void AIBrain::MoveTowards(const Node* node, GameObject& owner, std::uint32_t speed)
{
    // The owner needs a rigid body even for the stop case, since the velocity is written there
    // too.
    RigidBody* body = owner.GetComponent<RigidBody>();
    if (node == nullptr)
    {
        body->SetVelocityXY(0.0f, 0.0f);
        return;
    }
    const glm::vec2 d = glm::vec2(node->location) - OwnerPosition(owner);
    // A node at the owner's own position has no direction: stand still rather than fly off on NaN.
    body->SetVelocity(NormalizeVec2(d) * static_cast<float>(speed));
}

void AIBrain::Save(DataNode& node) const
{
    node.SetName("AIBrain");
    node.AddUnsigned("Weight", m_weight);
}

void AIBrain::Load(const DataNode& node)
{
    if (node.GetLeaves().empty())
        throw DataNode::MissingValues(node.GetName() + " Weight", 0, 1);
    m_weight = ParseUnsigned(node.GetLeaves().front());
}

const char* const AIB_FollowPlayer::kTypeName = "class AIB_FollowPlayer";

AIB_FollowPlayer::AIB_FollowPlayer(const AIB_FollowPlayer& other) : AIBrain(other), m_target(nullptr) {}

// The caller owns the returned object.
AIB_FollowPlayer* AIB_FollowPlayer::Clone() const { return new AIB_FollowPlayer(*this); }

const AIB_FollowPlayer::Node* AIB_FollowPlayer::ChooseAtDecider(const Node& node, const GameObject& owner)
{
    if (m_target == nullptr)
        return ChooseDefault(node, owner);
    const glm::vec2 position = OwnerPosition(owner);
    double best = std::numeric_limits<double>::max();
    const Node* choice = nullptr;
    for (const Node* neighbour : node.neighbours)
    {
        if (neighbour == nullptr)
            continue;
        const glm::vec2 at(neighbour->location);
        // With the target at (100, 0) and the owner at (0, 0), a neighbour at (50, 0) costs 50 +
        // 50 = 100 and one at (0, 50) about 111.8 + 50 = 161.8, so the first is taken.
        const float cost = std::hypot(at.x - m_target->x, at.y - m_target->y) +
                           std::hypot(at.x - position.x, at.y - position.y);
        // The strict comparison keeps the earlier neighbour on equal cost. If none accepts, the
        // choice stays null and the walk ends.
        if (best > cost && neighbour->Accepts(GetWeight()))
        {
            best = cost;
            choice = neighbour;
        }
    }
    return choice;
}

const AIB_FollowPlayer::Node* AIB_FollowPlayer::ChooseDefault(const Node& node, const GameObject& /*owner*/)
{
    std::vector<const Node*> candidates;
    for (const Node* neighbour : node.neighbours)
    {
        if (neighbour != nullptr)
            candidates.push_back(neighbour);
    }
    while (!candidates.empty())
    {
        // The last candidate is settled without a random draw, so nodes with one neighbour do not
        // advance the generator.
        if (candidates.size() == 1)
            return candidates.front()->Accepts(GetWeight()) ? candidates.front() : nullptr;
        const std::size_t count = candidates.size();
        // A draw of 0.6 among 3 candidates gives 1.8, cut to index 1; the clamp below covers a
        // product that reaches the count.
        std::size_t index = static_cast<std::size_t>(RandomUnit() * static_cast<float>(count));
        if (index >= count)
            index = count - 1;
        const Node* picked = candidates[index];
        // A refused candidate is not drawn again, so the loop ends after at most one pass over the
        // neighbours.
        candidates.erase(candidates.begin() + static_cast<long>(index));
        if (picked->Accepts(GetWeight()))
            return picked;
    }
    // Reached only when the node has no neighbours at all.
    return nullptr;
}

void AIB_FollowPlayer::Save(DataNode& node) const
{
    node.SetName("AIB_FollowPlayer");
    DataNode brain;
    AIBrain::Save(brain);
    node.AddChild(std::move(brain));
}

void AIB_FollowPlayer::Load(const DataNode& node)
{
    if (node.GetChildren().empty())
        throw DataNode::MissingValues(node.GetName() + " AIBrain", 0, 1);
    // The weight sits one level down, where Save nests the base group.
    AIBrain::Load(node.GetChildren().front());
}
