// Shows particle effects at its object's position. The component holds emitters, each a list
// of effects on render layer 9; every update it takes the position of the object's "Default"
// transform and runs the emitters. Particle components are never recorded: particles are not
// rewound, and their clones draw from the shared random generator (main thread only).
//
// Saved form: the component element with one "Emitter" group per emitter, each holding one
// "ParticleEffect" group per effect.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Objects/UpdateComponent.h"

class ParticleEmitter;

class ParticleComponent : public UpdateComponent
{
    COMPONENT_TYPE(ParticleComponent)
public:
    // Every emitter of a particle component draws on this render layer.
    static constexpr int kParticleLayer = 9;
    // The particle editor window first opens at the top right of the screen, this size and this
    // far from the screen's top and right edges, in pixels.
    static constexpr float kEditorWindowWidth = 460.0f;
    static constexpr float kEditorWindowHeight = 600.0f;
    static constexpr float kEditorWindowTop = 60.0f;
    static constexpr float kEditorWindowRightMargin = 20.0f;

    ParticleComponent();
    // Clones every emitter and effect, emitting from the copy's own position.
    ParticleComponent(const ParticleComponent& other);
    ~ParticleComponent() override;

    BaseComponent* Clone() const override;
    // Particles are not recorded state: copies nothing.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    // Never recorded: Clone draws from the shared random generator, which only the main thread
    // may use, and rewinding restores no particle state.
    bool IsRecordedInFrames() const override { return false; }
    // "Particle Data" with the toggle "Open Particle Editor Window".
    PropertyGroup BuildPropertyGroup() override;
    // Turns every effect on.
    void Initialize() override;
    // Turns every effect off and clears their particles.
    void Shutdown() override;
    void Update(float* dt) override;
    void Save(DataNode& node) const override;
    // One new emitter per child group of the node (added to those already held). A bad effect
    // value raises std::invalid_argument (the file loaders put the file name in front).
    void Load(const DataNode& node) override;
    // One update with the engine's last frame time, so that an edit shows at once (also while
    // the level stands still under an overlay).
    void ApplyEditorChanges() override;
    // While "Open Particle Editor Window" is set: a GUI window of that title with every effect's
    // panel, emitter by emitter (inside an open GUI frame). An edit is applied at once through
    // ApplyEditorChanges. Closing the window clears the toggle. Returns whether anything changed.
    bool DrawEditorWindow(const std::string& title);
    bool IsEditorWindowOpen() const { return m_editorOpen; }

    // TurnOn or TurnOff on every effect.
    void SetEffectsOn(bool on);
    // Takes ownership of an emitter set up in code; it emits from this component's position.
    void AddEmitter(ParticleEmitter* emitter);
    const std::vector<std::unique_ptr<ParticleEmitter>>& GetEmitters() const { return m_emitters; }
    const glm::vec2& GetPosition() const { return m_position; }

private:
    void Step(float dt);

    std::vector<std::unique_ptr<ParticleEmitter>> m_emitters;
    glm::vec2 m_position{0.0f, 0.0f};
    bool m_editorOpen = false;
};
