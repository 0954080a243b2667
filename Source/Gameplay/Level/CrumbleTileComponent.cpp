/*
 * Turns the first contact with the trigger group into a countdown that ends in the tile's
 * destruction. The collision callback, registered in Initialize and removed in Shutdown, only
 * spawns the burst and sets a flag; Update then adds up frame time and, past the delay, queues the
 * removal. Two flags keep the burst and the removal from happening twice.
 */
#include "Gameplay/Level/CrumbleTileComponent.h"

#include <glm/vec2.hpp>

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/PropertyGroup.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/EffectHelpers.h"
#include "Physics/BoxCollider.h"
#include "Physics/CollisionData.h"

GenerateClassData(CrumbleTileComponent)

namespace
{
const char* const kParticleArchetype = "CrumbleParticleObject";
const char* const kDelayKey = "CrumbleDelay";
}  // namespace

CrumbleTileComponent::CrumbleTileComponent() : UpdateComponent(TypeInfo()) {}

BaseComponent* CrumbleTileComponent::Clone() const
{
    return new CrumbleTileComponent();
}

BaseComponent* CrumbleTileComponent::CopyStateFrom(const BaseComponent* /*other*/)
{
    return this;
}

PropertyGroup CrumbleTileComponent::BuildPropertyGroup()
{
    return PropertyGroup(GetClassName());
}

void CrumbleTileComponent::Initialize()
{
    GetOwner()->GetComponent<BoxCollider>("Default")->AddCollisionCallback(
        this, [this](CollisionData& data) { return OnCollide(data); });
}

void CrumbleTileComponent::Shutdown()
{
    GetOwner()->GetComponent<BoxCollider>("Default")->RemoveCollisionCallback(this);
}

void CrumbleTileComponent::Save(DataNode& node) const
{
    node.SetName(GetClassName());
    node.AddFloat(kDelayKey, m_delay);
}

void CrumbleTileComponent::Load(const DataNode& node)
{
    node.GetFloat(kDelayKey, m_delay);
}

bool CrumbleTileComponent::OnCollide(CollisionData& data)
{
    // The tile's own box can be either side of the pair, so the other party is found by comparing
    // owners.
    Collider* other = data.colliderA;
    if (other->GetOwner() == GetOwner())
        other = data.colliderB;
    if (other->GetCollisionGroup() == kTriggerGroup && !m_triggered)
    {
        // One burst when the crumbling starts: a player standing on the tile reports a contact
        // every physics step, and a burst per step would pile up particle objects.
        const glm::vec3& at = GetOwner()->GetComponent<TransformComponent>("Default")->GetTranslation();
        SpawnTimedEffect(glm::vec2(at), kParticleArchetype, kParticleSeconds);
        m_triggered = true;
    }
    return true;
}

void CrumbleTileComponent::Update(float* dt)
{
    if (m_triggered)
        m_elapsed += *dt;
    // The comparison is strict: with a delay of 0.5 and steps of 0.125, the fourth counted update
    // reaches 0.5 and waits, and the fifth, at 0.625, schedules the removal.
    if (m_elapsed > m_delay && !m_removalScheduled)
    {
        m_removalScheduled = true;
        GameObject* tile = GetOwner();
        // Put off by a frame, so the destruction is not requested from inside the tile's own
        // update.
        DelayByFrames(1, [tile] { DestroyObject(tile); });
    }
}
