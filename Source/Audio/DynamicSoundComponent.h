// Plays a sound event while its object lives (from initialisation to shutdown) and, every frame,
// either sets the event's "distance" from the player (level objects that hum near the player) or,
// when distance is not used, flips the event's "glitch" parameter every 10 seconds (the menu
// music). It may also be used without an object, updated by its owner state.
#pragma once

#include <string>

#include "Engine/Objects/UpdateComponent.h"

class DynamicSoundComponent : public UpdateComponent
{
    COMPONENT_TYPE(DynamicSoundComponent)
public:
    // Seconds of frame time between two glitch flips.
    static constexpr float kGlitchInterval = 10.0f;
    // Farther than this from the player (world units) the distance is left as it was.
    static constexpr float kHearingRange = 1000.0f;

    DynamicSoundComponent();
    DynamicSoundComponent(std::string soundName, bool usesDistance);
    // Name, uses-distance and glitch timer; the last distance starts at 0.
    DynamicSoundComponent(const DynamicSoundComponent& other);

    BaseComponent* Clone() const override;
    // Restores nothing on a rewind: one recorded clone serves every frame.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    void Initialize() override;
    void Shutdown() override;
    void Update(float* dt) override;
    // "SoundName" and "UsesDistance".
    void Save(DataNode& node) const override;
    // Each key keeps its value when absent.
    void Load(const DataNode& node) override;

    const std::string& GetSoundName() const { return m_soundName; }
    void SetSoundName(const std::string& soundName) { m_soundName = soundName; }
    bool UsesDistance() const { return m_usesDistance; }
    void SetUsesDistance(bool usesDistance) { m_usesDistance = usesDistance; }
    float GetLastDistance() const { return m_lastDistance; }
    float GetGlitchTimer() const { return m_glitchTimer; }

private:
    void UpdateDistance();
    void UpdateGlitch(float dt);

    std::string m_soundName;
    bool m_usesDistance = true;
    float m_lastDistance = 0.0f;  // world units, the last one sent
    float m_glitchTimer = 0.0f;   // seconds since the last flip
};
