/*
 * Keeps a fixed row of particle pools and draws one of them on request. Effects and drawing meet
 * in a pool's used list, which DrawLayer walks after setting the state all its particles share.
 */
#include "Graphics/Particles/ParticleLayerSet.h"

#include "Graphics/Gpu/QuadMesh.h"
#include "Graphics/Gpu/Shader.h"

ParticleLayerSet::ParticleLayerSet(std::size_t particlesPerLayer)
{
    m_pools.reserve(kLayerCount);
    for (int i = 0; i < kLayerCount; ++i)
        m_pools.push_back(std::make_unique<ParticlePool>(particlesPerLayer));
}

ParticleLayerSet::~ParticleLayerSet() = default;

ParticlePool* ParticleLayerSet::GetPool(int layer)
{
    // Checked before the cast, which would turn a negative layer into a huge index.
    if (layer < 0 || layer >= kLayerCount)
        return nullptr;
    return m_pools[static_cast<std::size_t>(layer)].get();
}

const ParticlePool::ParticleList& ParticleLayerSet::GetUsedList(int layer) const
{
    // A negative layer becomes a huge index here, so at() throws for it as well.
    return m_pools.at(static_cast<std::size_t>(layer))->GetUsedList();
}

void ParticleLayerSet::DrawLayer(int layer, const Shader& shader, const glm::mat3& cameraMatrix, const QuadMesh& quad)
{
    ParticlePool* pool = GetPool(layer);
    if (pool == nullptr || pool->GetUsedList().empty())
        return;
    shader.Use();
    shader.SetMat3("cameraTransform", cameraMatrix);
    for (Particle* particle : pool->GetUsedList())
    {
        if (particle->IsFree())
            continue;
        shader.SetMat3("transform", particle->GetMatrix());
        shader.SetVec4("color", particle->GetColor());
        quad.Draw();
    }
}
