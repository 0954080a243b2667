/*
 * Fires a beam that is measured once and then grown step by step. FireLaser finds the length with
 * a ray, schedules the object's removal and starts a float action on m_length, whose steps run
 * GrowStep to resize and move the owner's transform and box. Collisions arrive separately, through
 * the callback that Initialize registers. Direction, origin and lifetime have to be set before
 * FireLaser, which reads them.
 */
#include "Gameplay/Level/BulletLinear.h"

#include <cmath>

#include <glm/vec3.hpp>

#include "Engine/Core/ActionSystem.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/EffectHelpers.h"
#include "Physics/BoxCollider.h"
#include "Physics/CollisionData.h"
#include "Physics/Ray.h"

GenerateClassData(BulletLinear)

namespace
{
constexpr unsigned kPlayerGroup = 2;
constexpr unsigned kEnemyGroup = 4;
constexpr unsigned kSwarmGroup = 0x20;
constexpr int kCosineEasing = 1;
}  // namespace

BulletLinear::BulletLinear() : BulletLinear(glm::vec2(0.0f, 0.0f)) {}

BulletLinear::BulletLinear(const glm::vec2& direction)
    : BulletBase(TypeInfo(), glm::vec2(0.0f, 0.0f), 1.0, 50.0f), m_direction(direction)
{
}

BaseComponent* BulletLinear::Clone() const
{
    // The copy shares the shooter handle and both raw transform pointers until SetShooter and
    // FireLaser replace them.
    return new BulletLinear(*this);
}

void BulletLinear::Initialize()
{
    BoxCollider* box = GetOwner()->GetComponent<BoxCollider>("Default");
    box->SetCollisionGroup(kBulletGroup);
    box->AddCollisionCallback(this, [this](CollisionData& data) { return OnCollide(data); });
}

void BulletLinear::Shutdown()
{
    GetOwner()->GetComponent<BoxCollider>("Default")->RemoveCollisionCallback(this);
}

void BulletLinear::Save(DataNode& node) const
{
    BaseComponent::Save(node);
}

void BulletLinear::Load(const DataNode& /*node*/) {}

void BulletLinear::Update(float* dt)
{
    // Only counts down; the removal comes from the delay that FireLaser schedules.
    m_lifetime -= *dt;
}

void BulletLinear::SetShooter(const std::shared_ptr<TransformComponent>& shooter)
{
    // The weak handle does not keep the shooter alive, so GrowStep tests it before following the
    // raw pointer.
    m_shooter = shooter;
    m_shooterTransform = shooter ? &shooter->GetTransformation() : nullptr;
}

void BulletLinear::FireLaser()
{
    GameObject* beam = GetOwner();
    m_ownTransform = &beam->GetComponent<TransformComponent>("Default")->GetTransformation();

    const Ray ray(kRange, glm::vec3(m_origin, 0.0f), glm::vec3(m_direction, 0.0f), kRayIgnoreMask, true);
    m_endPoint = m_origin + m_direction * kRange;
    if (const auto hit = ray.GetFirstHitPoint())
        m_endPoint = glm::vec2(*hit);
    // Only the x distance counts: origin x 100 and end x -300 give 400.
    m_beamLength = std::fabs(m_endPoint.x - m_origin.x);
    m_midpoint = m_origin + (m_endPoint - m_origin) * 0.5f;

    DelayBySeconds(m_lifetime, [beam] { DestroyObject(beam); });
    // The growth animates the beam's length, which each step writes into the beam's x scale.
    m_length = m_ownTransform->GetScale().x;
    AddFloatAction(&m_length, m_beamLength, m_lifetime, kCosineEasing, nullptr, [this] { return GrowStep(); }, nullptr);
}

bool BulletLinear::GrowStep()
{
    if (m_shooter.expired() || m_shooterTransform == nullptr)
        return false;
    BoxCollider* box = GetOwner()->GetComponent<BoxCollider>("Default");
    m_ownTransform->SetScaleOnX(m_length);
    const float length = m_length;
    box->SetWidth(length);
    // The beam starts at the shooter and reaches out on the side it was fired to.
    const float side = m_direction.x < 0.0f ? -1.0f : 1.0f;
    const glm::vec3& from = m_shooterTransform->GetTranslation();
    // Shifting the centre by half the length keeps the near end at the shooter: x 100, length 40,
    // fired left gives 80, spanning 60 to 100.
    m_ownTransform->SetTranslation(from.x + side * length * 0.5f, from.y);
    box->UpdateWorldShape(true);
    return true;
}

bool BulletLinear::OnCollide(CollisionData& data)
{
    // This object can be on either side of the pair, so the other collider is taken from the
    // opposite side.
    Collider* other = data.objectA == GetOwner() ? data.colliderB : data.colliderA;
    const unsigned group = other->GetCollisionGroup();
    if (group == kPlayerGroup)
        return false;
    if (group == kSwarmGroup || group == kEnemyGroup)
        DestroyObject(other->GetOwner());
    return true;
}
