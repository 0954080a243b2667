// Particles sprayed from the owner's position in a cone, with speed, size, colour, spin, stretch
// and weight drawn at random within the configured ranges; colour and size ease from their start
// to their end values over each particle's life. Angles in data are degrees.
//
// Every random value comes from the shared generator (RandomUnit), so construction, emission
// and update run on the main thread only. The number and order of draws is fixed: eight at
// construction (the default colours), nine per new particle, one per live particle per update.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Graphics/Editor/EditorPanel.h"
#include "Graphics/Particles/ParticleEffect.h"

class PE_RadialSpread : public ParticleEffect
{
public:
    // The "Effect_Name" of this effect in data.
    static constexpr const char* kEffectName = "PE_RadialSpread";

    // The values the data keys of the same names set; degrees for angles.
    struct Settings
    {
        float rotation = 45.0f;
        float range = 90.0f;
        float minSpeed = 100.0f;
        float maxSpeed = 200.0f;
        float minStartRotation = 0.0f;
        float maxStartRotation = 0.0f;
        float minRotationSpeed = 0.0f;
        float maxRotationSpeed = 0.0f;
        bool useSpeedStretch = false;
        float minStretchRate = 0.0f;
        float maxStretchRate = 1.0f;
        float minStretch = 0.0f;
        float maxStretch = 0.0f;
        float stretchRotation = 0.0f;
        bool gravityOn = true;
        float minWeight = 1.0f;
        float maxWeight = 10.0f;
        // Seconds the spawner emits; 0 or less emits for ever.
        float lifetime = 0.0f;
        float minParticleLifetime = 0.5f;
        float maxParticleLifetime = 1.0f;
        float particlesPerSecond = 100.0f;
        float minStartSize = 0.5f;
        float maxStartSize = 1.0f;
        float minEndSize = 1.0f;
        float maxEndSize = 2.0f;
        bool isOnAtStart = true;
        glm::vec2 positionOffset{0.0f, 0.0f};
    };

    // Default settings; the start and end colours are drawn at random.
    PE_RadialSpread(ParticlePool* pool, const glm::vec2* position);

    // Emits what the elapsed time calls for, ages and colours the live particles, and returns
    // the dead ones to the pool in batches.
    void Update(float dt) override;
    void Save(DataNode& node) const override;
    // Reads the keys present (others keep their values) and rewinds the spawner. A non-finite
    // number, a "particles_per_second" below 0 or above 10000, and a particle lifetime that is
    // not above zero, raise
    // std::invalid_argument; the effect keeps its old settings then.
    void Load(const DataNode& node) override;
    ParticleEffect* Clone() const override;

    // OpenEditorPanel, the panel drawn, ApplyEditorPanel; a refused edit is shown under it.
    bool DrawEditor() override;
    // The editing panel over a copy of the settings and colours. A spawner whose lifetime has run
    // out with no particle left is restarted first, so that the effect shows again while edited.
    editor::EditorPanel OpenEditorPanel();
    // Takes what the panel changed: the settings (the spawner starts over when its lifetime was
    // changed), the colours, and a restart when "Restart Effect" was pressed. Settings the update
    // cannot take (a particle lifetime of 0, say) are refused whole: the effect keeps its own
    // and GetEditorError says why. Returns whether anything was taken.
    bool ApplyEditorPanel(const editor::EditorPanel& panel);
    // Why the last edit was refused; empty after an edit that was taken.
    const std::string& GetEditorError() const { return m_editorError; }
    // Whether the spawner's lifetime has run out and no particle is left.
    bool HasRunOut() const;

    const Settings& GetSettings() const { return m_settings; }
    // Validated like Load's values; rewinds the spawner.
    void SetSettings(const Settings& settings);
    const std::vector<glm::vec4>& GetColorKeys() const { return m_colorKeys; }
    void SetColors(const glm::vec4& start, const glm::vec4& end);
    float GetRemainingSpawnerTime() const { return m_remainingSpawnerTime; }
    float GetEmissionAccumulator() const { return m_accumulator; }

private:
    // Raises std::invalid_argument for values that would stall or poison the update.
    static void Validate(const Settings& settings);
    void Emit(float dt);
    void InitializeParticle(Particle& particle, const glm::vec2& gravity);

    Settings m_settings;
    float m_remainingSpawnerTime = 10.0f;
    float m_accumulator = 0.0f;
    std::vector<glm::vec4> m_colorKeys;

    // What the editing panel edits: copies taken when it opens.
    struct EditorValues
    {
        Settings settings;
        glm::vec4 startColor{1.0f};
        glm::vec4 endColor{1.0f};
        bool restartPressed = false;
    };
    EditorValues m_editor;
    std::string m_editorError;
};
