/*
 * Summons jumpers on a timer that runs only while the player is in range. The list of jumpers
 * holds plain pointers to objects owned elsewhere, so each entry is checked for existence before
 * it is used. Initialize, Shutdown and the destructor maintain a shared slot through which others
 * can tell whether this component is still there.
 */
#include "AI/Moros.h"

#include <glm/geometric.hpp>

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/TransformComponent.h"

namespace
{
const char* const kJumperArchetype = "Jumper";
const char* const kJumperName = "Jumper";
} // namespace

GenerateClassData(Moros)

Moros::Moros() : AI(kDefaultHP, kDefaultSpeed, TypeInfo()) {}

Moros::Moros(std::int32_t hp, std::uint32_t movementSpeed)
    : AI(hp, movementSpeed, TypeInfo()), m_spawnTimer(kSpawnInterval)
{
}

Moros::Moros(const Moros& other)
    : AI(other),
      m_pathBody(CopyPathBody(other.m_pathBody)),
      m_spawnInterval(other.m_spawnInterval),
      m_spawnTimer(other.m_spawnTimer),
      m_jumpers(other.m_jumpers)
{
}

Moros::~Moros()
{
    if (m_self)
        *m_self = nullptr;
}

BaseComponent* Moros::Clone() const { return new Moros(*this); }

BaseComponent* Moros::CopyStateFrom(const BaseComponent* other)
{
    m_spawnTimer = static_cast<const Moros*>(other)->m_spawnTimer;
    return CopyAIStateFrom(other);
}

PropertyGroup Moros::BuildPropertyGroup() { return BuildEnemyPropertyGroup(true); }

void Moros::Initialize()
{
    // Clears the old slot first, so holders of an earlier handle read null instead of a pointer
    // that nobody would clear later.
    if (m_self)
        *m_self = nullptr;
    m_self = std::make_shared<Moros*>(this);
}

void Moros::Shutdown()
{
    if (m_self)
        *m_self = nullptr;
    m_self.reset();
}

std::size_t Moros::CountLiveJumpers() const
{
    std::size_t live = 0;
    for (const GameObject* jumper : m_jumpers)
    {
        // The existence test must come first: the pointer may outlive its object, and IsDestroyed
        // would then read freed memory.
        if (ObjectExists(jumper) && !jumper->IsDestroyed())
            ++live;
    }
    return live;
}

void Moros::Update(float* dt)
{
    GameObject* player = FindPlayer();
    if (player == nullptr)
        return;
    const glm::vec2 p(OwnerTransform().GetTranslation());
    const glm::vec2 q(player->GetComponent<TransformComponent>()->GetTranslation());
    // Written as a negated comparison, so a distance that is not a number also counts as out of
    // range. Leaving the range pauses the timer without resetting it.
    if (!(glm::length(q - p) < kRange))
        return;
    if (m_spawnTimer > 0.0f)
    {
        m_spawnTimer -= *dt;
        return;
    }
    // Restarted before the limit is checked, so a full crowd or a failed creation waits another
    // whole interval before the next try.
    m_spawnTimer = m_spawnInterval;
    if (CountLiveJumpers() >= kMaxLiveJumpers)
        return;
    // Forget the jumpers that are gone, so the list stays as short as the bound.
    std::vector<GameObject*> live;
    for (GameObject* jumper : m_jumpers)
    {
        if (ObjectExists(jumper) && !jumper->IsDestroyed())
            live.push_back(jumper);
    }
    m_jumpers = std::move(live);
    if (GameObject* jumper = CreateArchetypeObject({kJumperArchetype, kJumperName, p, true}))
        m_jumpers.push_back(jumper);
}

void Moros::Save(DataNode& node) const
{
    SaveWithAIData(node);
    SavePathBody(node);
}

void Moros::Load(const DataNode& node)
{
    AI::Load(FirstChild(node));
    LoadPathBody(node, m_pathBody);
}
