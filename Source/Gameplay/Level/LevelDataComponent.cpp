/*
 * Collects the outcome of a level from two sources: contacts or overlaps with the player raise the
 * victory and death flags, and a score event sets the score. Object names decide which flag is
 * raised, so one class serves both kinds of box. Initialize connects the event and the collision
 * callback, Shutdown disconnects both, and the destructor drops the event subscription if it is
 * still held.
 */
#include "Gameplay/Level/LevelDataComponent.h"

#include <cstdint>

#include "Engine/Core/EventSystem.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Gameplay/Level/ScoreInfoBlock.h"
#include "Physics/BoxCollider.h"
#include "Physics/CollisionData.h"
#include "Physics/NarrowPhase.h"

GenerateClassData(LevelDataComponent)

namespace
{
const char* const kPlayerName = "Player";
const char* const kVictoryBoxName = "VictoryBox";
const char* const kDeathBoxName = "DeathBox";

// Matches in either order, because the box may be colliderA or colliderB of the contact.
bool IsPair(const std::string& a, const std::string& b, const char* box)
{
    return (a == box && b == kPlayerName) || (a == kPlayerName && b == box);
}
}  // namespace

int ScoreFromTimeLeft(float timeLeft)
{
    // Each step rounded to single precision, as the HUD and the overlay both show it.
    const float hundredths = timeLeft * 100.0f;
    // For 2.5 s the steps give 250, 62500 and 6.25, and the cast drops the fraction to leave 6.
    const float squared = hundredths * hundredths;
    const float score = squared / 10000.0f;
    return static_cast<std::int32_t>(score);
}

LevelDataComponent::LevelDataComponent() : BaseComponent(TypeInfo()) {}

// m_listenerId stays 0 in the copy: were it copied, destroying the copy would cancel the source's
// subscription.
LevelDataComponent::LevelDataComponent(const LevelDataComponent& other)
    : BaseComponent(other), m_score(other.m_score), m_victory(other.m_victory), m_dead(other.m_dead)
{
}

LevelDataComponent::~LevelDataComponent()
{
    Unsubscribe();
}

BaseComponent* LevelDataComponent::Clone() const
{
    return new LevelDataComponent(*this);
}

void LevelDataComponent::Initialize()
{
    // A second initialisation (a reactivated box) keeps one subscription.
    Unsubscribe();
    m_listenerId = EventSystem<ScoreInfoBlock>::Subscribe([this](const ScoreInfoBlock& block) { OnScore(block); });
    GetOwner()->GetComponent<BoxCollider>("Default")->AddCollisionCallback(
        this, [this](CollisionData& data) { return OnCollide(data); });
}

void LevelDataComponent::Shutdown()
{
    Unsubscribe();
    GetOwner()->GetComponent<BoxCollider>("Default")->RemoveCollisionCallback(this);
}

void LevelDataComponent::Unsubscribe()
{
    // The id doubles as the subscribed flag, so Shutdown, the destructor and a repeated Initialize
    // can all call this without cancelling twice.
    if (m_listenerId == 0)
        return;
    EventSystem<ScoreInfoBlock>::Unsubscribe(m_listenerId);
    m_listenerId = 0;
}

void LevelDataComponent::Save(DataNode& node) const
{
    BaseComponent::Save(node);
}

void LevelDataComponent::Load(const DataNode& /*node*/) {}

void LevelDataComponent::ComputeScore(float timeLeft)
{
    m_score = ScoreFromTimeLeft(timeLeft);
}

void LevelDataComponent::OnScore(const ScoreInfoBlock& block)
{
    ComputeScore(block.timeLeft);
}

bool LevelDataComponent::OnCollide(CollisionData& data)
{
    const std::string& a = data.colliderA->GetOwner()->GetName();
    const std::string& b = data.colliderB->GetOwner()->GetName();
    if (IsPair(a, b, kVictoryBoxName))
        m_victory = true;
    else if (IsPair(a, b, kDeathBoxName))
        m_dead = true;
    return false;
}

void LevelDataComponent::CheckOverlap(const GameObject* player)
{
    GameObject* const owner = GetOwner();
    // The order matters: the pointers are tested before they are used, and both boxes are known to
    // exist before GetComponent is asked for them, as it throws for a missing one.
    if (player == nullptr || owner == nullptr || player->GetName() != kPlayerName || IsOwnerShutDown() ||
        !owner->HasComponent<BoxCollider>("Default") || !player->HasComponent<BoxCollider>("Default"))
        return;
    const BoxCollider& box = *owner->GetComponent<BoxCollider>("Default");
    const BoxCollider& other = *player->GetComponent<BoxCollider>("Default");
    if (box.IsOwnerShutDown() || other.IsOwnerShutDown() || !Collider::CanTouch(box, other))
        return;
    BoxBoxResult result;
    // Only the returned yes or no is used; the contact details in result are ignored.
    if (!CollideBoxGeometry(box.GetGeometry(), other.GetGeometry(), result))
        return;
    const std::string& name = owner->GetName();
    if (name == kVictoryBoxName)
        m_victory = true;
    else if (name == kDeathBoxName)
        m_dead = true;
}
