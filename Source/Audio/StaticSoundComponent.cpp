/*
 * Links a game object to one sound event and works purely by sending SoundEvent requests.
 * Initialize picks one of two modes: an on-awake component requests its sound at once, any other
 * subscribes and waits in OnSoundPosted for its own id. Shutdown ends both modes, and the
 * destructor drops a subscription that is still held. The subscribed callback captures this, so
 * the subscription must never outlive the component.
 */
#include "Audio/StaticSoundComponent.h"

#include "Audio/SoundDistance.h"
#include "Audio/SoundEvent.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Objects/GameObject.h"

GenerateClassData(StaticSoundComponent)

namespace
{
// The editor's range of "Event Type": the ids that name a sound.
constexpr std::int32_t kFirstEditableEvent = static_cast<std::int32_t>(EventableSounds::SwarmerIdle);
constexpr std::int32_t kLastEditableEvent = static_cast<std::int32_t>(EventableSounds::Credits);
}  // namespace

StaticSoundComponent::StaticSoundComponent() : BaseComponent(TypeInfo()) {}

StaticSoundComponent::StaticSoundComponent(std::string soundName, bool onAwake, EventableSounds eventType)
    : BaseComponent(TypeInfo()),
      m_soundName(std::move(soundName)),
      m_onAwake(onAwake),
      m_eventType(static_cast<std::int32_t>(eventType))
{
}

// m_listenerId is left at 0 on purpose: with the original's id, destroying the copy would cancel
// the original's subscription. A copy listens only after its own Initialize.
StaticSoundComponent::StaticSoundComponent(const StaticSoundComponent& other)
    : BaseComponent(other), m_soundName(other.m_soundName), m_onAwake(other.m_onAwake), m_eventType(other.m_eventType)
{
}

StaticSoundComponent::~StaticSoundComponent()
{
    // A component deleted while still listening must not leave its callback behind.
    EventSystem<EventableSounds>::Unsubscribe(m_listenerId);
}

BaseComponent* StaticSoundComponent::Clone() const { return new StaticSoundComponent(*this); }

PropertyGroup StaticSoundComponent::BuildPropertyGroup()
{
    PropertyGroup group = BaseComponent::BuildPropertyGroup();
    PropertyField onAwake;
    // The fields point straight at the members, so edits take effect directly and the group must
    // not be used after the component is gone.
    onAwake.value = &m_onAwake;
    onAwake.kind = kPropertyBool;
    onAwake.label = "On Awake";
    group.AddField(onAwake);
    PropertyField eventType;
    eventType.value = &m_eventType;
    eventType.kind = kPropertyInt;
    eventType.label = "Event Type";
    eventType.range.lower = PropertyValue::FromInt(kFirstEditableEvent);
    eventType.range.upper = PropertyValue::FromInt(kLastEditableEvent);
    group.AddField(eventType);
    return group;
}

void StaticSoundComponent::Initialize()
{
    if (m_onAwake)
    {
        EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, m_soundName));
        return;
    }
    // Drops the subscription of an earlier Initialize; otherwise both callbacks would answer one
    // posted id, and only the newer could still be cancelled.
    EventSystem<EventableSounds>::Unsubscribe(m_listenerId);
    m_listenerId = EventSystem<EventableSounds>::Subscribe([this](EventableSounds sound) { OnSoundPosted(sound); });
}

void StaticSoundComponent::Shutdown()
{
    // The stop flag keeps its default of false, which gives the fade-out.
    if (m_onAwake)
        EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Stop, m_soundName));
    EventSystem<EventableSounds>::Unsubscribe(m_listenerId);
    m_listenerId = 0;
}

void StaticSoundComponent::Save(DataNode& node) const
{
    BaseComponent::Save(node);
    node.AddString("SoundName", m_soundName);
    node.AddBool("IsOnAwake", m_onAwake);
    // Stored by name instead of number, the form that Load looks up again.
    node.AddString("EventType", GetEventableSoundName(GetEventType()));
}

void StaticSoundComponent::Load(const DataNode& node)
{
    BaseComponent::Load(node);
    node.GetString("SoundName", m_soundName);
    node.GetBool("IsOnAwake", m_onAwake);
    // Starts empty instead of with the current type, so a node without the key resets the type.
    std::string eventType;
    node.GetString("EventType", eventType);
    SetEventType(GetEventableSoundByName(eventType));
}

void StaticSoundComponent::OnSoundPosted(EventableSounds sound)
{
    // NO_EVENT names no sound: a component without an event type never plays.
    if (sound != GetEventType() || sound == EventableSounds::NoEvent)
        return;
    // Play has to be requested before the parameter, because the manager sets parameters only on a
    // playing event.
    EventSystem<SoundEvent>::Send(SoundEvent(SoundAction::Play, m_soundName));
    if (!IsDistanceDrivenSound(sound) || GetOwner() == nullptr)
        return;
    // Without a player the sound still plays, but its distance parameter is not set. It is
    // computed once per post, so later movement does not change it until the id is posted again.
    if (const GameObject* player = FindSoundListener())
    {
        const float value = DistanceParameterValue(DistanceBetween(*GetOwner(), *player));
        EventSystem<SoundEvent>::Send(
            SoundEvent(SoundAction::SetParameter, m_soundName, false, nullptr, value, kDistanceParameter));
    }
}
