#include "Gameplay/TimeControl/GhostInput.h"

#include "Audio/SoundEvent.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateManager.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Physics/RigidBody.h"

GenerateClassData(GhostInput)

namespace
{
const char* const kGhostDeathSound = "SFX/Player/sfx_ghost_death";
// Outside any state (a ghost updated by hand in a tool) the levels' interval holds.
constexpr float kDefaultRecordInterval = 1.0f / 60.0f;

float RecordInterval()
{
    Engine* engine = GetEngine();
    GameStateManager* states = engine ? engine->GetGameStateManager() : nullptr;
    GameState* state = states ? states->GetGameState() : nullptr;
    return state != nullptr && state->GetRecordInterval() > 0.0f ? state->GetRecordInterval() : kDefaultRecordInterval;
}

void Reactivate(GameObject& object)
{
    if (object.IsDestroyed() && object.GetManager() != nullptr)
        object.GetManager()->ReactivateObject(object.GetName(), object.GetID());
}
}  // namespace

GhostInput::GhostInput() : UpdateComponent(TypeInfo()) {}

GhostInput::GhostInput(std::vector<ObjectSnapshot> parts)
    : UpdateComponent(TypeInfo()), m_parts(std::move(parts)), m_index(static_cast<int>(m_parts.size()) - 1)
{
}

GhostInput::~GhostInput()
{
    // The prototype and unowned copies never were a ghost on screen.
    if (GetOwner() != nullptr)
        EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, kGhostDeathSound));
}

void GhostInput::Update(float* dt)
{
    const float period = kPeriodFactor * RecordInterval();
    m_accumulator += dt ? *dt : 0.0f;
    if (m_accumulator < period)
        return;

    const int parts = static_cast<int>(m_parts.size());
    if (m_index >= 0 && m_index < parts)
        ShowPart(m_parts[static_cast<std::size_t>(m_index)]);
    else if (m_index < 0 && m_index > -kHoldSteps)
        HoldStill();
    else
        Vanish();

    --m_index;
    m_accumulator -= period;
}

void GhostInput::ShowPart(const ObjectSnapshot& part)
{
    GameObject& ghost = *GetOwner();
    if (m_hidden)
    {
        Reactivate(ghost);
        m_hidden = false;
    }
    // The recorded places move the ghost; physics must not carry it off between two of them.
    if (ghost.HasComponent<RigidBody>())
    {
        RigidBody* body = ghost.GetComponent<RigidBody>();
        body->SetVelocity3(glm::vec3(0.0f));
        body->SetUsesGravity(false);
    }
    for (const ComponentSnapshot& recorded : part.GetComponents())
    {
        // Only where the player was and what its skeleton showed: the ghost has no controller,
        // and its own layer and skeleton stay.
        if (recorded.GetTypeName() == TransformComponent::TypeName() && ghost.HasComponent<TransformComponent>())
        {
            recorded.RestoreInto(*ghost.GetComponent<TransformComponent>());
        }
        else if (recorded.GetTypeName() == C_SpineAnimation::TypeName() && ghost.HasComponent<C_SpineAnimation>())
        {
            // The recorded move, on the ghost's own skeleton and layer (the clone carries the
            // player's); a move already showing runs on rather than starting over.
            C_SpineAnimation* animation = ghost.GetComponent<C_SpineAnimation>();
            const auto& clone = static_cast<const C_SpineAnimation&>(recorded.GetClone());
            if (clone.GetAnimationName() != animation->GetAnimationName() || clone.IsLooping() != animation->IsLooping())
                animation->SetAnimation(clone.GetAnimationName(), clone.IsLooping());
        }
        Reactivate(ghost);
    }
}

void GhostInput::HoldStill()
{
    GameObject& ghost = *GetOwner();
    if (m_hidden)
    {
        Reactivate(ghost);
        m_hidden = false;
    }
    if (ghost.HasComponent<RigidBody>())
    {
        RigidBody* body = ghost.GetComponent<RigidBody>();
        body->SetVelocity3(glm::vec3(0.0f));
        body->SetUsesGravity(true);
    }
}

void GhostInput::Vanish()
{
    if (m_hidden)
        return;
    GameObject& ghost = *GetOwner();
    if (ghost.GetManager() != nullptr)
        ghost.GetManager()->DestroyObject(&ghost);
    m_hidden = true;
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, kGhostDeathSound));
    // A destroyed object stays filed in its level until the level unloads, and nothing replays a
    // ghost that has gone: its parts (the player's whole components for every rewound frame) are
    // let go now. Without this every resume of a long level visit left its span behind for good.
    std::vector<ObjectSnapshot>().swap(m_parts);
}
