/*
 * Owns a list of effects and passes updates, saving and position changes to each in list order.
 * Loaded effects take the pool of the emitter's layer, while cloned and added ones bring their
 * own. The position is a borrowed pointer that must stay valid while effects run.
 */
#include "Graphics/Particles/ParticleEmitter.h"

#include "Engine/Data/DataNode.h"
#include "Graphics/Particles/ParticleEffect.h"
#include "Graphics/Particles/ParticleLayerSet.h"

ParticleEmitter::ParticleEmitter(ParticleLayerSet* layers, int layer, const glm::vec2* position)
    : m_layers(layers), m_layer(layer), m_position(position)
{
}

// The copy keeps the other's position pointer until SetPosition redirects it.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : m_layers(other.m_layers), m_layer(other.m_layer), m_position(other.m_position)
{
    m_effects.reserve(other.m_effects.size());
    for (const auto& effect : other.m_effects)
        m_effects.emplace_back(effect->Clone());
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::LoadEffects(const DataNode& node)
{
    ParticlePool* pool = m_layers != nullptr ? m_layers->GetPool(m_layer) : nullptr;
    for (const DataNode& group : node.GetChildren())
    {
        ParticleEffect* effect = CreateParticleEffect(group, pool, m_position);
        // A group with an unknown effect name is skipped, so a later Save leaves it out.
        if (effect != nullptr)
            m_effects.emplace_back(effect);
    }
}

void ParticleEmitter::AddEffect(ParticleEffect* effect)
{
    if (effect != nullptr)
        m_effects.emplace_back(effect);
}

void ParticleEmitter::Update(float dt)
{
    for (const auto& effect : m_effects)
        effect->Update(dt);
}

void ParticleEmitter::Save(DataNode& node) const
{
    DataNode& group = node.AddChild(DataNode("Emitter"));
    for (const auto& effect : m_effects)
    {
        DataNode saved("ParticleEffect");
        effect->Save(saved);
        group.AddChild(std::move(saved));
    }
}

void ParticleEmitter::SetPosition(const glm::vec2* position)
{
    m_position = position;
    // Each effect stores the pointer itself, so changing only m_position would leave them at the
    // old place.
    for (const auto& effect : m_effects)
        effect->SetPosition(position);
}
