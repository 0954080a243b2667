// Attaches a sound event to a game object: plays it when the object initialises ("on awake",
// music and stingers, stopped with a fade when the object shuts down), or else whenever the
// matching EventableSounds id is posted through EventSystem<EventableSounds>. For the enemy and
// level sounds (SwarmerIdle to EnemyDeath) it also sets the event's "distance" from the player.
#pragma once

#include <cstdint>
#include <string>

#include "Audio/EventableSounds.h"
#include "Engine/Objects/BaseComponent.h"

class StaticSoundComponent : public BaseComponent
{
    COMPONENT_TYPE(StaticSoundComponent)
public:
    StaticSoundComponent();
    StaticSoundComponent(std::string soundName, bool onAwake, EventableSounds eventType);
    // Name, on-awake and event type; a copy holds no subscription of its own.
    StaticSoundComponent(const StaticSoundComponent& other);
    ~StaticSoundComponent() override;

    BaseComponent* Clone() const override;
    // Restores nothing on a rewind: one recorded clone serves every frame.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    // The group "class StaticSoundComponent" with "On Awake" and "Event Type" (0 to 18).
    PropertyGroup BuildPropertyGroup() override;
    void Initialize() override;
    void Shutdown() override;
    // "SoundName", "IsOnAwake" and "EventType" (the id's name).
    void Save(DataNode& node) const override;
    // "SoundName" and "IsOnAwake" keep their values when absent; a missing or unknown
    // "EventType" is NO_EVENT.
    void Load(const DataNode& node) override;

    const std::string& GetSoundName() const { return m_soundName; }
    void SetSoundName(const std::string& soundName) { m_soundName = soundName; }
    bool IsOnAwake() const { return m_onAwake; }
    void SetOnAwake(bool onAwake) { m_onAwake = onAwake; }
    EventableSounds GetEventType() const { return static_cast<EventableSounds>(m_eventType); }
    void SetEventType(EventableSounds eventType) { m_eventType = static_cast<std::int32_t>(eventType); }
    // 0 while not subscribed.
    int GetListenerId() const { return m_listenerId; }

private:
    void OnSoundPosted(EventableSounds sound);

    std::string m_soundName;
    bool m_onAwake = false;
    std::int32_t m_eventType = static_cast<std::int32_t>(EventableSounds::NoEvent);  // an EventableSounds
    int m_listenerId = 0;
};
