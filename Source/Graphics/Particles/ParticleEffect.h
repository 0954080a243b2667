// The base of the particle effects an emitter runs. An effect borrows particles from the pool
// of its emitter's layer, keeps the live ones in emission order and hands dead ones back in
// batches. It is emitting (making particles), frozen (keeping them in place, unaged) or off
// (clearing them at its next update).
#pragma once

#include <list>
#include <vector>

#include <glm/vec2.hpp>

#include "Graphics/Particles/ParticlePool.h"

class DataNode;

class ParticleEffect
{
public:
    // The pool and the position (the owner's, where particles are emitted) are not owned.
    ParticleEffect(ParticlePool* pool, const glm::vec2* position);
    ParticleEffect(const ParticleEffect&) = delete;
    ParticleEffect& operator=(const ParticleEffect&) = delete;
    // Gives every particle back to the pool.
    virtual ~ParticleEffect();

    // Every live particle goes back to the pool at once.
    virtual void Clear();
    virtual void Update(float dt);
    // The "ParticleEffect" group of the effect's settings.
    virtual void Save(DataNode& node) const = 0;
    // Reads the settings present in the group; bad values raise std::invalid_argument naming
    // the key and the value.
    virtual void Load(const DataNode& node) = 0;
    // The effect's editing panel, drawn inside an open GUI frame (the developer editor); an
    // edit takes effect at once. Returns whether a setting changed or a restart was asked for.
    virtual bool DrawEditor() = 0;
    // The same settings on the same pool and position, with no particles.
    virtual ParticleEffect* Clone() const = 0;

    // Emitting, not frozen.
    virtual void TurnOn();
    // Off (neither emitting nor frozen): the particles are cleared at the next update.
    virtual void TurnOff();
    // At the next update: clear, rewind the spawner and take the start-up emitting state.
    virtual void Restart();
    // Not emitting; the particles stay where they are and do not age.
    virtual void Freeze();

    void SetPosition(const glm::vec2* position) { m_position = position; }
    ParticlePool* GetPool() const { return m_pool; }
    bool IsEmitting() const { return m_emitting; }
    bool IsFrozen() const { return m_frozen; }
    bool IsRestartRequested() const { return m_restartRequested; }
    const std::list<Particle*>& GetLiveParticles() const { return m_live; }
    std::size_t GetReleaseBatchSize() const { return m_releaseBatch.size(); }

protected:
    // Gives the release batch back to the pool and empties it.
    void ReleaseBatch();
    glm::vec2 EmitterPosition() const { return m_position != nullptr ? *m_position : glm::vec2(0.0f, 0.0f); }

    std::list<Particle*> m_live;
    std::vector<Particle*> m_releaseBatch;
    ParticlePool* m_pool;
    const glm::vec2* m_position;
    bool m_emitting = true;
    bool m_restartRequested = false;
    bool m_frozen = false;
};

// The effect an "Effect_Name" names, with default settings and then the group's own; null for
// an unknown or missing name. Bad settings raise std::invalid_argument.
ParticleEffect* CreateParticleEffect(const DataNode& node, ParticlePool* pool, const glm::vec2* position);
