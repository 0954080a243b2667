/*
 * Drives a flying enemy by handing each update to its walker. Copying, loading and owner changes
 * all keep that walker tied to this component, and a restore raises a flag that the next update
 * consumes by steering afresh before the walker steps.
 */
#include "AI/FlyPather.h"

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Physics/RigidBody.h"

GenerateClassData(FlyPather)

FlyPather::FlyPather() : FlyPather(kDefaultHP, kDefaultSpeed) {}

FlyPather::FlyPather(std::int32_t hp, std::uint32_t movementSpeed) : AI(hp, movementSpeed, TypeInfo()) {}

FlyPather::FlyPather(const FlyPather& other)
    : AI(other),
      m_body(other.m_body ? std::make_unique<AIBody>(*other.m_body)
                          : std::make_unique<AIBody>(std::make_unique<AIB_FollowPlayer>(), nullptr))
{
}

FlyPather::~FlyPather() = default;

BaseComponent* FlyPather::Clone() const { return new FlyPather(*this); }

BaseComponent* FlyPather::CopyStateFrom(const BaseComponent* other)
{
    const auto* source = static_cast<const FlyPather*>(other);
    // Without a walker on both sides the walk stays as it is; hit points and speed are still
    // restored.
    if (m_body && source->m_body)
        m_body->CopyWalkFrom(*source->m_body);
    m_restored = true;
    return CopyAIStateFrom(other);
}

PropertyGroup FlyPather::BuildPropertyGroup() { return BuildEnemyPropertyGroup(true); }

void FlyPather::SetOwner(GameObject* owner)
{
    AI::SetOwner(owner);
    if (m_body)
        m_body->SetOwner(owner);
}

void FlyPather::Save(DataNode& node) const
{
    SaveWithAIData(node);
    DataNode body;
    AIBody().Save(body);
    node.AddChild(std::move(body));
}

void FlyPather::Load(const DataNode& node)
{
    AI::Load(FirstChild(node));
    auto body = std::make_unique<AIBody>();
    // With a single child group, the last child would be the AI data already read above, so the
    // walker then stays empty.
    if (node.GetChildren().size() >= 2)
        body->Load(node.GetChildren().back());
    body->SetOwner(GetOwner());
    m_body = std::move(body);
}

void FlyPather::Update(float* dt)
{
    // Set before the walker check, so an enemy without a walker has its gravity off as well.
    GetOwner()->GetComponent<RigidBody>()->SetUsesGravity(false);
    if (!m_body)
        return;
    // Rewind puts back the position and the walk, but the body's velocity is the present's.
    if (m_restored)
        m_body->Steer(GetMovementSpeed());
    m_restored = false;
    m_body->Update(GetMovementSpeed(), *dt);
}
