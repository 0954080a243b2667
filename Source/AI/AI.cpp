/*
 * Keeps the hit points and speed that enemy components share and moves them between the editor,
 * saved data and copies. Derived classes save through SaveWithAIData, which nests the shared
 * values in a child group, and reach that group again with FirstChild before handing it to Load.
 * Leaves and child groups are found by position, so the order in which the save methods write is
 * part of the format. The path body helpers follow the same layout, with the body as the last
 * child.
 */
#include "AI/AI.h"

#include <limits>
#include <string>

#include "AI/AIBody.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Physics/BoxCollider.h"
#include "Physics/CircleCollider.h"

namespace
{
const char* const kAIDataName = "AIData";
const char* const kPlayerName = "Player";

// The field holds the address of the value, not a copy, so the component has to outlive the
// property group.
PropertyField MakeField(void* value, int kind, const char* label, PropertyValue lower, PropertyValue upper)
{
    PropertyField field;
    field.value = value;
    field.kind = kind;
    field.label = label;
    field.range.lower = lower;
    field.range.upper = upper;
    field.number = "1";
    return field;
}
} // namespace

AI::AI(std::int32_t hp, std::uint32_t movementSpeed, const ComponentTypeInfo& type)
    : UpdateComponent(type), m_hp(hp), m_movementSpeed(movementSpeed)
{
}

void AI::Initialize()
{
    GameObject* owner = GetOwner();
    Collider* collider = nullptr;
    // The box wins when the owner has both colliders; the circle is fetched without a check, so
    // its absence surfaces there.
    if (owner->HasComponent<BoxCollider>())
        collider = owner->GetComponent<BoxCollider>();
    else
        collider = owner->GetComponent<CircleCollider>();
    collider->SetCollisionGroup(kEnemyGroup);
    // Bits already in the mask stay set: a mask of 3 becomes 7.
    collider->SetIgnoreMask(collider->GetIgnoreMask() | kEnemyGroup);
}

PropertyGroup AI::BuildPropertyGroup()
{
    PropertyGroup group("AI Data");
    group.AddField(MakeField(&m_hp, kPropertyInt, "Starting HP", PropertyValue::FromInt(0),
                             PropertyValue::FromInt(std::numeric_limits<std::int32_t>::max())));
    group.AddField(MakeField(&m_movementSpeed, kPropertyUnsigned, "Movement Speed", PropertyValue::FromUnsigned(0),
                             PropertyValue::FromUnsigned(std::numeric_limits<std::uint32_t>::max())));
    return group;
}

PropertyGroup AI::BuildEnemyPropertyGroup(bool followPathGroup)
{
    PropertyGroup group(GetClassName() + " Data");
    // The qualified call bypasses virtual dispatch; an override that builds its group through this
    // method would otherwise call itself without end.
    group.AddGroup(AI::BuildPropertyGroup());
    if (followPathGroup)
        group.AddGroup(PropertyGroup("Follow Path Start Location"));
    return group;
}

void AI::Save(DataNode& node) const
{
    node.SetName(kAIDataName);
    node.AddLeaf(DataNode("HP", std::to_string(m_hp)));
    node.AddLeaf(DataNode("MovementSpeed", std::to_string(m_movementSpeed)));
}

void AI::Load(const DataNode& node)
{
    const std::vector<DataNode>& leaves = node.GetLeaves();
    if (leaves.size() < 2)
        throw DataNode::MissingValues(node.GetName(), leaves.size(), 2);
    const std::int32_t hp = std::stoi(leaves[0].GetValue());
    const unsigned long speed = std::stoul(leaves[1].GetValue());
    // Where unsigned long has 64 bits, 4294967296 parses without error and the cast below would
    // cut it to 0.
    if (speed > std::numeric_limits<std::uint32_t>::max())
        throw std::out_of_range("MovementSpeed '" + leaves[1].GetValue() + "' does not fit 32 bits");
    // Both values are assigned only after both have parsed, so a failed load leaves the component
    // unchanged.
    m_hp = hp;
    m_movementSpeed = static_cast<std::uint32_t>(speed);
}

bool AI::OnCollision(CollisionData& /*data*/) { return false; }

void AI::SaveWithAIData(DataNode& node) const
{
    BaseComponent::Save(node);
    DataNode data;
    AI::Save(data);
    node.AddChild(std::move(data));
}

AI* AI::CopyAIStateFrom(const BaseComponent* other)
{
    // The cast is unchecked: other must point to an AI.
    const AI* source = static_cast<const AI*>(other);
    m_hp = source->m_hp;
    m_movementSpeed = source->m_movementSpeed;
    return this;
}

const DataNode& AI::FirstChild(const DataNode& node)
{
    if (node.GetChildren().empty())
        throw DataNode::MissingValues(node.GetName() + " " + kAIDataName, 0, 2);
    return node.GetChildren().front();
}

Transformation& AI::OwnerTransform() const { return *GetOwner()->GetComponent<TransformComponent>(); }

GameObject* FindPlayer() { return FindObject(kPlayerName); }

std::unique_ptr<AIBody> AI::CopyPathBody(const std::unique_ptr<AIBody>& body)
{
    return body ? std::make_unique<AIBody>(*body) : nullptr;
}

void AI::LoadPathBody(const DataNode& node, std::unique_ptr<AIBody>& body)
{
    // The first child is the AI data, so a path body can only be present from the second child on.
    if (node.GetChildren().size() < 2)
        return;
    auto loaded = std::make_unique<AIBody>();
    loaded->Load(node.GetChildren().back());
    body = std::move(loaded);
}

void AI::SavePathBody(DataNode& node)
{
    DataNode body;
    // A default body is written, so loading this group again gives a body without brain or graph.
    AIBody().Save(body);
    node.AddChild(std::move(body));
}
