// A list of particle effects that share one render layer and one emission position. The
// emitter owns its effects; a copy clones them (on the same pools, without their particles).
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

class DataNode;
class ParticleEffect;
class ParticleLayerSet;

class ParticleEmitter
{
public:
    // Effects take their particles from the layer's pool of the set (none without a set).
    ParticleEmitter(ParticleLayerSet* layers, int layer, const glm::vec2* position);
    ParticleEmitter(const ParticleEmitter& other);
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;
    // Clears and deletes every effect.
    ~ParticleEmitter();

    // One effect per child group of the node, through CreateParticleEffect; groups that name no
    // known effect are skipped.
    void LoadEffects(const DataNode& node);
    // Takes ownership of an effect made elsewhere (on this emitter's pool).
    void AddEffect(ParticleEffect* effect);
    // Every effect in order.
    void Update(float dt);
    // An "Emitter" group holding one "ParticleEffect" group per effect.
    void Save(DataNode& node) const;
    // The position every effect emits from.
    void SetPosition(const glm::vec2* position);

    int GetLayer() const { return m_layer; }
    const std::vector<std::unique_ptr<ParticleEffect>>& GetEffects() const { return m_effects; }

private:
    std::vector<std::unique_ptr<ParticleEffect>> m_effects;
    ParticleLayerSet* m_layers;
    int m_layer;
    const glm::vec2* m_position;
};
