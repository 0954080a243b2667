/*
 * Runs the centre of a swarm: it spawns the children, chases the player and caches the sums that
 * steer the flock. Children reach the mother through a shared slot, which SetOwner renews and the
 * destructor empties. SetOwner has to come before Initialize on a default-made mother, since the
 * delayed spawns need a slot to lock. The cached sums are dropped by Update and rebuilt on
 * request.
 */
#include "AI/MotherSwarmer.h"

#include <glm/geometric.hpp>

#include "AI/Swarmer.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Graphics/Curves.h"
#include "Graphics/EffectHelpers.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"

namespace
{
const char* const kSwarmerArchetype = "Swarmer";
const char* const kSwarmerName = "Swarmer";
} // namespace

GenerateClassData(MotherSwarmer)

MotherSwarmer::MotherSwarmer() : AI(kDefaultHP, kDefaultSpeed, TypeInfo()) {}

// The slot must hold the copy's own address; sharing the source's would lead children to the wrong
// mother. The spawn flag is not copied, so a copy spawns its own children when it is initialised.
MotherSwarmer::MotherSwarmer(const MotherSwarmer& other)
    : AI(other), m_childCount(other.m_childCount), m_self(std::make_shared<MotherSwarmer*>(this))
{
}

MotherSwarmer::~MotherSwarmer()
{
    if (m_self)
        *m_self = nullptr;
}

BaseComponent* MotherSwarmer::Clone() const { return new MotherSwarmer(*this); }

BaseComponent* MotherSwarmer::CopyStateFrom(const BaseComponent* other) { return CopyAIStateFrom(other); }

PropertyGroup MotherSwarmer::BuildPropertyGroup() { return BuildEnemyPropertyGroup(false); }

void MotherSwarmer::Initialize()
{
    // The base call comes first because it sets the enemy group, which the swarm group then
    // replaces.
    AI::Initialize();
    BoxCollider* collider = GetOwner()->GetComponent<BoxCollider>();
    collider->SetCollisionGroup(kSwarmGroup);
    // The bit is added to the mask already there: 0x01 becomes 0x21.
    collider->SetIgnoreMask(collider->GetIgnoreMask() | kSwarmGroup);

    if (m_spawnScheduled)
        return;
    m_spawnScheduled = true;
    // The offsets are drawn now; they are taken from where the mother is when the children come,
    // since an object made from an archetype is initialised before it is moved to its place.
    for (int i = 0; i < m_childCount; ++i)
    {
        const glm::vec2 offset = RandomPointAround(glm::vec2(0.0f), kSpawnMinimum, kSpawnMaximum);
        // The callback may run after the mother is gone, so it holds the slot weakly. Either the
        // lock fails or, if someone else keeps the slot alive, the destructor has set it to null;
        // both cases are tested before the call.
        std::weak_ptr<MotherSwarmer*> handle = m_self;
        DelayByFrames(1, [handle, i, offset]() {
            const MotherSwarmer::Handle mother = handle.lock();
            if (mother && *mother != nullptr)
                (*mother)->SpawnChild(i, offset);
        });
    }
}

void MotherSwarmer::SpawnChild(int index, const glm::vec2& offset)
{
    GameState* state = GetEngine()->GetGameStateManager()->GetGameState();
    const glm::vec2 position = glm::vec2(OwnerTransform().GetTranslation()) + offset;
    GameObject* child = SpawnSwarmer(state, kSwarmerArchetype, kSwarmerName + std::to_string(index), m_self,
                                     Transformation(position, 0.0f, glm::vec2(64.0f)));
    m_children.push_back(child);
    child->GetComponent<RigidBody>()->SetUsesGravity(false);
}

void MotherSwarmer::SetOwner(GameObject* owner)
{
    AI::SetOwner(owner);
    m_self = std::make_shared<MotherSwarmer*>(this);
    // Children still hold the previous slot. The destructor clears only the current one, so a
    // child left out here could later follow a dangling pointer.
    for (GameObject* child : m_children)
        child->GetComponent<Swarmer>()->SetMother(m_self);
}

// The child count is left as it is, and it limits the flocking sums: with a count of 2 and three
// children, the third is followed in the list but not summed. Duplicates are not looked for.
void MotherSwarmer::AdoptChild(GameObject* child)
{
    child->GetComponent<Swarmer>()->SetMother(m_self);
    m_children.push_back(child);
    child->GetComponent<RigidBody>()->SetUsesGravity(false);
}

void MotherSwarmer::Update(float* /*dt*/)
{
    // A new frame's positions: the sums are made afresh at the next request, even when the
    // engine's clock stands still.
    m_sumsValid = false;
    RigidBody* body = GetOwner()->GetComponent<RigidBody>();
    body->SetUsesGravity(false);
    GameObject* player = FindPlayer();
    const glm::vec2 m(OwnerTransform().GetTranslation());
    if (player == nullptr)
    {
        // Velocity persists between updates, so it is zeroed here, or the mother would keep
        // drifting along her last chase.
        body->SetVelocityXY(0.0f, 0.0f);
        return;
    }
    const glm::vec2 q(player->GetComponent<TransformComponent>()->GetTranslation());
    // With the default speed of 50 and the bonus of 100 she flies at 150 units per second; at
    // exactly 4000 units she stops.
    if (glm::length(q - m) < kChaseRange)
        body->SetVelocity((static_cast<float>(GetMovementSpeed()) + kSpeedBonus) * NormalizeVec2(q - m));
    else
        body->SetVelocityXY(0.0f, 0.0f);
}

const SwarmSums& MotherSwarmer::GetSwarmSums() const
{
    // Positions change only in the physics step, once per frame, and the engine's total time
    // moves on once per frame: within one frame's updates the sums stay valid. The mother's own
    // update also lets them go.
    Engine* engine = GetEngine();
    const float now = engine != nullptr ? engine->GetTotalTime() : -1.0f;
    // The number of children is compared as well, because one added within a frame leaves the
    // clock unchanged and the sums would be stale. Without an engine there is no clock to compare,
    // so each call computes them anew.
    if (!m_sumsValid || engine == nullptr || now != m_sumsTime || m_sumsChildren != m_children.size())
    {
        m_sums = ComputeSwarmSums(*this);
        m_sumsTime = now;
        m_sumsChildren = m_children.size();
        m_sumsValid = true;
    }
    return m_sums;
}

void MotherSwarmer::Save(DataNode& node) const
{
    SaveWithAIData(node);
    node.AddLeaf(DataNode("ChildCount", std::to_string(m_childCount)));
}

void MotherSwarmer::Load(const DataNode& node)
{
    AI::Load(FirstChild(node));
    // The count is read by position, not by leaf name. Text that is not a number makes std::stoi
    // throw, and by then the AI values have already been loaded.
    if (node.GetLeaves().empty())
        throw DataNode::MissingValues(node.GetName() + " ChildCount", 0, 1);
    m_childCount = std::stoi(node.GetLeaves().front().GetValue());
}

GameObject* SpawnSwarmer(GameState* state, const std::string& archetype, const std::string& name,
                         const MotherSwarmer::Handle& handle, const Transformation& transformation)
{
    GameObject* object = state->GetData()->GetObjectManager().CreateArchetypeObject(
        {archetype, name, glm::vec2(transformation.GetTranslation()), true});
    // The handle is passed on only after creation returns, so nothing that runs while the object
    // is being created can rely on it.
    object->GetComponent<Swarmer>()->SetMother(handle);
    return object;
}
