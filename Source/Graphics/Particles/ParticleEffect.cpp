/*
 * Holds the particles on loan and the flags that steer them. Clear moves the live ones into the
 * release batch, which ReleaseBatch gives to the pool and empties. The switching methods only set
 * flags for a derived Update to act on.
 */
#include "Graphics/Particles/ParticleEffect.h"

#include <memory>
#include <string>

#include "Engine/Data/DataNode.h"
#include "Graphics/Particles/PE_RadialSpread.h"

ParticleEffect::ParticleEffect(ParticlePool* pool, const glm::vec2* position) : m_pool(pool), m_position(position) {}

ParticleEffect::~ParticleEffect()
{
    // Runs this class's own Clear, so a pool must outlive its effects.
    Clear();
}

void ParticleEffect::Clear()
{
    m_releaseBatch.insert(m_releaseBatch.end(), m_live.begin(), m_live.end());
    m_live.clear();
    ReleaseBatch();
}

void ParticleEffect::ReleaseBatch()
{
    if (m_pool != nullptr)
        m_pool->Release(m_releaseBatch);
    m_releaseBatch.clear();
}

void ParticleEffect::Update(float /*dt*/) {}

void ParticleEffect::TurnOn()
{
    m_emitting = true;
    m_frozen = false;
}

void ParticleEffect::TurnOff()
{
    // Off also ends a freeze, so a frozen effect's particles go at the next update.
    m_emitting = false;
    m_frozen = false;
}

void ParticleEffect::Restart()
{
    m_restartRequested = true;
}

void ParticleEffect::Freeze()
{
    m_emitting = false;
    m_frozen = true;
}

ParticleEffect* CreateParticleEffect(const DataNode& node, ParticlePool* pool, const glm::vec2* position)
{
    std::string name;
    node.GetString("Effect_Name", name);
    if (name != PE_RadialSpread::kEffectName)
        return nullptr;
    // Owned here until Load succeeds, so a throw frees the effect.
    auto effect = std::make_unique<PE_RadialSpread>(pool, position);
    effect->Load(node);
    return effect.release();
}
