// The end-of-level screen vortex: over its duration the radius and swirl of the vortex effect
// open along a (0, 1, 0) curve to their end values and close again, centred on a world point;
// then the effect is switched off on every layer. It pauses while the time-stop overlay is up.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

class GameObject;

class WinVortexController
{
public:
    static WinVortexController& Instance();

    // Restarts it. spawn also creates the "WinVortexEffect" object for the duration.
    void Start(float duration, float centreX, float centreY, bool spawn, float radiusStart, float radiusEnd,
               float swirlStart, float swirlEnd);
    // Called by the graphics system's update every frame.
    void Update(float dt);
    // Ends a running vortex at once and switches the effect off on every layer (the level that
    // started it is leaving: the next screen must not open swirled around a point of the old one).
    void Stop();

    bool IsArmed() const { return m_armed; }
    float GetRadius() const { return m_radius; }
    float GetSwirl() const { return m_swirl; }

private:
    WinVortexController();

    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    bool m_armed = false;
    float m_radiusStart = 0.0f;
    float m_radiusEnd = 0.0f;
    float m_radius = 0.0f;
    glm::vec2 m_centre{0.0f, 0.0f};
    float m_swirlStart = 0.0f;
    float m_swirlEnd = 0.0f;
    float m_swirl = 0.0f;
    GameObject* m_effect = nullptr;
    std::vector<float> m_curve;
};
