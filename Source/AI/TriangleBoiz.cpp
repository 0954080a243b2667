/*
 * Runs an enemy through waiting, rising, holding and charging, with m_active and m_timer selecting
 * the phase on each Update. Initialize resolves the anchor's name to an object, AnchorPoint turns
 * that object or the stored home into a position, and Update adds the offset to get the formation
 * point. Update never clears m_active, so leaving the range does not stop the sequence; SetActive
 * and CopyStateFrom can.
 */
#include "AI/TriangleBoiz.h"

#include <glm/geometric.hpp>

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/Curves.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"

GenerateClassData(TriangleBoiz)

TriangleBoiz::TriangleBoiz() : AI(kDefaultHP, kDefaultSpeed, TypeInfo()) {}

BaseComponent* TriangleBoiz::Clone() const { return new TriangleBoiz(*this); }

BaseComponent* TriangleBoiz::CopyStateFrom(const BaseComponent* other)
{
    // The cast is unchecked, so the other component must be a TriangleBoiz. Anchor, offset and
    // home stay as they are here; only the progress through the phases is restored.
    const auto* source = static_cast<const TriangleBoiz*>(other);
    m_active = source->m_active;
    m_timer = source->m_timer;
    return CopyAIStateFrom(other);
}

PropertyGroup TriangleBoiz::BuildPropertyGroup() { return BuildEnemyPropertyGroup(false); }

void TriangleBoiz::Initialize()
{
    BoxCollider* collider = GetOwner()->GetComponent<BoxCollider>();
    collider->SetCollisionGroup(kEnemyGroup);
    collider->SetIgnoreMask(collider->GetIgnoreMask() | kEnemyGroup);
    collider->AddCollisionCallback(this, [this](CollisionData& data) { return OnCollision(data); });
    m_anchor = m_anchorName.empty() ? nullptr : FindObject(m_anchorName);
    // AnchorPoint reads the transform without testing for it, so an object that has none is
    // dropped here and the home is used instead.
    if (m_anchor != nullptr && !m_anchor->HasComponent<TransformComponent>())
        m_anchor = nullptr;
}

void TriangleBoiz::Shutdown() { GetOwner()->GetComponent<BoxCollider>()->RemoveCollisionCallback(this); }

glm::vec2 TriangleBoiz::AnchorPoint() const
{
    // The anchor is not owned and may be destroyed during play, so its existence is tested on each
    // call before the pointer is used.
    if (m_anchor != nullptr && ObjectExists(m_anchor))
        return glm::vec2(m_anchor->GetComponent<TransformComponent>()->GetTranslation());
    return m_home;
}

void TriangleBoiz::Update(float* dt)
{
    Transformation& transform = OwnerTransform();
    // The home is where the first update finds it (an object made from an archetype is placed
    // after it initialised); an object brought back by rewind keeps the home it first had.
    if (!m_homeSet)
        m_home = glm::vec2(transform.GetTranslation()) - m_offset;
    m_homeSet = true;
    // For an enemy without an anchor the offset cancels out: placed at (100, 200) with offset (0,
    // 64), its home is (100, 136) and its formation point is (100, 200) again.
    const glm::vec2 formation = AnchorPoint() + m_offset;
    GameObject* player = FindPlayer();
    const glm::vec2 p(transform.GetTranslation());
    if (!m_active && player != nullptr)
    {
        const glm::vec2 q(player->GetComponent<TransformComponent>()->GetTranslation());
        m_active = glm::length(q - p) < m_activationRange;
    }
    RigidBody* body = GetOwner()->GetComponent<RigidBody>();
    if (!m_active)
    {
        // Held in place: without this the body would gather falling speed frame after frame and
        // be drawn ever further below its place after each physics step.
        transform.SetTranslation(formation);
        body->SetVelocityXY(0.0f, 0.0f);
        return;
    }

    // Time counts only once active, so the phase limits are measured from activation: below 2 s it
    // flies up, from 2 s it is held at the raised point, and from 4.5 s it charges.
    m_timer += *dt;
    body->SetUsesGravity(false);
    const glm::vec2 raised = formation + glm::vec2(0.0f, kRise);
    if (m_timer < kArriveTime)
        body->SetVelocity(NormalizeVec2(raised - p) * kFlySpeed);
    else if (m_timer >= kChargeTime)
    {
        // The target is read afresh on each update, so the charge follows a moving player. With no
        // player the target is its own position and the difference is zero.
        const glm::vec2 target = player != nullptr ? glm::vec2(player->GetComponent<TransformComponent>()->GetTranslation()) : p;
        body->SetVelocity(NormalizeVec2(target - p) * kFlySpeed);
    }
    else
        transform.SetTranslation(raised);
}

bool TriangleBoiz::OnCollision(CollisionData& /*data*/) { return true; }

void TriangleBoiz::Save(DataNode& node) const
{
    SaveWithAIData(node);
    node.AddString("Anchor", m_anchorName);
    node.AddVec2("Offset", m_offset);
    node.AddFloat("Range", m_activationRange);
}

void TriangleBoiz::Load(const DataNode& node)
{
    AI::Load(FirstChild(node));
    node.GetString("Anchor", m_anchorName);
    node.GetVec2("Offset", m_offset);
    node.GetFloat("Range", m_activationRange);
}
