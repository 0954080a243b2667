/*
 * Keeps a cooldown that falls on every update and is set back to kCooldown once it has run out
 * while the player is in range. Load reads the range as text from the node's first leaf, and Save
 * writes it back under "Range".
 */
#include "AI/Turret.h"

#include <glm/geometric.hpp>
#include <limits>
#include <stdexcept>

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"

GenerateClassData(Turret)

Turret::Turret() : AI(kDefaultHP, kDefaultSpeed, TypeInfo()) {}

Turret::Turret(const Turret& other) : AI(other), m_range(other.m_range), m_pathBody(CopyPathBody(other.m_pathBody)) {}

Turret::~Turret() = default;

BaseComponent* Turret::Clone() const { return new Turret(*this); }

BaseComponent* Turret::CopyStateFrom(const BaseComponent* other) { return CopyAIStateFrom(other); }

PropertyGroup Turret::BuildPropertyGroup() { return BuildEnemyPropertyGroup(true); }

void Turret::Update(float* dt)
{
    GameObject* player = FindPlayer();
    if (player != nullptr)
    {
        const glm::vec2 p(OwnerTransform().GetTranslation());
        const glm::vec2 q(player->GetComponent<TransformComponent>()->GetTranslation());
        // The stored range counts blocks of 64 world units, so a range of 5 reaches 320 units.
        const float range = static_cast<float>(m_range * kRangeUnit);
        if (range > glm::length(q - p) && m_cooldown <= 0.0f)
            m_cooldown = kCooldown;
    }
    m_cooldown -= *dt;
}

void Turret::Save(DataNode& node) const
{
    SaveWithAIData(node);
    if (m_pathBody)
        SavePathBody(node);
    node.AddUnsigned("Range", m_range);
}

void Turret::Load(const DataNode& node)
{
    AI::Load(FirstChild(node));
    if (node.GetLeaves().empty())
        throw DataNode::MissingValues(node.GetName() + " Range", 0, 1);
    const std::string& text = node.GetLeaves().front().GetValue();
    const unsigned long range = std::stoul(text);
    // std::stoul accepts a minus sign and wraps the value, and unsigned long can be wider than 32
    // bits, so both cases are rejected before the value is narrowed. Text that does not start with
    // a number already throws inside std::stoul.
    if (range > std::numeric_limits<std::uint32_t>::max() || text.find('-') != std::string::npos)
        throw std::out_of_range("Turret Range '" + text + "' does not fit 32 bits");
    m_range = static_cast<std::uint32_t>(range);
    LoadPathBody(node, m_pathBody);
}
