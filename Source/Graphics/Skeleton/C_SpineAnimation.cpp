#include "Graphics/Skeleton/C_SpineAnimation.h"

#include <cstring>
#include <iostream>

#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Objects/GameObject.h"
#include "Graphics/Skeleton/SpineObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Gameplay/Input/ActionSignal.h"
#include "Graphics/GraphicsSystem.h"

GenerateClassData(C_SpineAnimation)

namespace
{
// The playback speed of a frozen skeleton and of a running one.
constexpr float kFrozen = 0.0f;
constexpr float kRunning = 1.0f;

// The graphics system the skeletons are filed in; none while no engine exists (tests of the
// component alone), and the skeleton is then simply not drawn.
GraphicsSystem* Graphics()
{
    Engine* engine = GetEngine();
    return engine ? &engine->GetGraphicsSystem() : nullptr;
}

// Floats are compared bit for bit: a shared clone must restore exactly what a new one would.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

}  // namespace

C_SpineAnimation::C_SpineAnimation() : UpdateComponent(TypeInfo()) {}

C_SpineAnimation::C_SpineAnimation(const C_SpineAnimation& other)
    : UpdateComponent(other),
      m_layer(other.m_layer),
      m_skeletonName(other.m_skeletonName),
      m_animationName(other.m_animationName),
      m_timeScale(kRunning),
      m_loop(other.m_loop),
      m_trackTime(other.m_trackTime)
{
}

C_SpineAnimation::~C_SpineAnimation()
{
    DestroySpine();
    Unsubscribe();
}

BaseComponent* C_SpineAnimation::Clone() const
{
    return new C_SpineAnimation(*this);
}

BaseComponent* C_SpineAnimation::CopyStateFrom(const BaseComponent* other)
{
    const auto* recorded = static_cast<const C_SpineAnimation*>(other);
    m_layer = recorded->m_layer;
    m_skeletonName = recorded->m_skeletonName;
    m_animationName = recorded->m_animationName;
    m_timeScale = recorded->m_timeScale;
    m_loop = recorded->m_loop;
    m_trackTime = recorded->m_trackTime;
    m_restored = true;
    return this;
}

// A skeleton that stands still (frozen, or an animation that ended) shares one recorded clone
// across the history.
bool C_SpineAnimation::HasSameRestoredState(const BaseComponent& recorded) const
{
    return SameRestoredState(*this, recorded);
}

bool C_SpineAnimation::SameRestoredState(const BaseComponent& live, const BaseComponent& recorded)
{
    // Every field CopyStateFrom copies, as a new clone of live would hold it: layer, names, loop
    // flag and track time, and the running speed (a clone starts at it, so live's own speed never
    // reaches a snapshot). The restored mark is set whatever the source. Keep this in step with
    // the copy constructor and CopyStateFrom.
    const auto& a = static_cast<const C_SpineAnimation&>(live);
    const auto& b = static_cast<const C_SpineAnimation&>(recorded);
    return a.m_layer == b.m_layer && a.m_skeletonName == b.m_skeletonName && a.m_animationName == b.m_animationName &&
           SameBits(b.m_timeScale, kRunning) && a.m_loop == b.m_loop && SameBits(a.m_trackTime, b.m_trackTime);
}

void C_SpineAnimation::Initialize()
{
    // Initialising twice without a shutdown must not leave the first skeleton filed.
    DestroySpine();
    Transformation* transform = nullptr;
    if (GameObject* owner = GetOwner(); owner && owner->HasComponent<TransformComponent>("Default"))
        transform = &owner->GetComponent<TransformComponent>("Default")->GetTransformation();
    m_spine = std::make_unique<SpineObject>(m_skeletonName, m_layer, transform, 0.0f);
    if (GraphicsSystem* graphics = Graphics())
        graphics->AddSpineObject(m_spine.get(), m_layer);

    if (m_listenerId == 0)
        m_listenerId = EventSystem<ActionSignal>::Subscribe([this](ActionSignal signal) { OnActionSignal(signal); });
    m_spine->SetActive(true);
    if (m_restored)
    {
        m_spine->SetAnimation(m_animationName, m_loop, 0);
        m_spine->SetTrackTime(m_trackTime);
    }
}

void C_SpineAnimation::Shutdown()
{
    DestroySpine();
    Unsubscribe();
}

void C_SpineAnimation::Update(float* /*dt*/)
{
    m_trackTime = GetTrackTime();
}

void C_SpineAnimation::Save(DataNode& node) const
{
    BaseComponent::Save(node);
    node.AddString("Name", m_skeletonName);
}

void C_SpineAnimation::Load(const DataNode& node)
{
    node.GetString("Name", m_skeletonName);
}

void C_SpineAnimation::OnActionSignal(ActionSignal signal)
{
    switch (signal)
    {
    case ActionSignal::TimeStop:
        SetTimeScale(kFrozen);
        break;
    // A cancelled stop ends without TimeResume; skeletons whose speed nobody else sets would
    // otherwise stay frozen for the rest of the level.
    case ActionSignal::TimeResume:
    case ActionSignal::TimeUnwind:
    case ActionSignal::TimeCancel:
        SetTimeScale(kRunning);
        break;
    default:
        break;
    }
}

void C_SpineAnimation::SetAnimation(const std::string& name, bool loop, int track)
{
    m_animationName = name;
    m_loop = loop;
    if (m_spine)
        m_spine->SetAnimation(name, loop, track);
}

void C_SpineAnimation::SetLayer(int layer)
{
    if (m_spine)
    {
        if (GraphicsSystem* graphics = Graphics())
            graphics->MoveSpineObject(m_spine.get(), layer);
        m_spine->SetLayer(layer);
    }
    m_layer = layer;
}

std::vector<glm::vec3> C_SpineAnimation::GetWorldVertices() const
{
    std::vector<glm::vec3> world;
    if (!m_spine)
    {
        std::cout << "No vertices in this spine object" << std::endl;
        return world;
    }
    std::vector<glm::vec3> local;
    m_spine->GetWorldVertices(local, &world);
    return world;
}

void C_SpineAnimation::SetTrackTime(float time)
{
    if (m_spine)
        m_spine->SetTrackTime(time);
}

float C_SpineAnimation::GetTrackTime() const
{
    return m_spine ? m_spine->GetTrackTime() : 0.0f;
}

void C_SpineAnimation::ChangeSkeleton(const std::string& name)
{
    if (!m_spine)
        return;
    Transformation* transform = m_spine->GetTransform();
    auto replacement = std::make_unique<SpineObject>(name, m_layer, transform, 0.0f);
    replacement->SetActive(m_spine->IsActive());
    replacement->SetTimeScale(m_spine->GetTimeScale());
    DestroySpine();
    m_spine = std::move(replacement);
    if (GraphicsSystem* graphics = Graphics())
        graphics->AddSpineObject(m_spine.get(), m_layer);
}

void C_SpineAnimation::SetTimeScale(float timeScale)
{
    m_timeScale = timeScale;
    if (m_spine)
        m_spine->SetTimeScale(timeScale);
}

void C_SpineAnimation::DestroySpine()
{
    if (!m_spine)
        return;
    m_spine->SetActive(false);
    if (GraphicsSystem* graphics = Graphics())
        graphics->RemoveSpineObject(m_spine.get());
    m_spine.reset();
}

void C_SpineAnimation::Unsubscribe()
{
    if (m_listenerId == 0)
        return;
    EventSystem<ActionSignal>::Unsubscribe(m_listenerId);
    m_listenerId = 0;
}
