// One ParticlePool per render layer, owned by the graphics system. Effects take their particles
// from the pool of their layer; the layer draw shows that pool's used list.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/mat3x3.hpp>

#include "Graphics/Particles/ParticlePool.h"

class QuadMesh;
class Shader;

class ParticleLayerSet
{
public:
    // One pool per render layer.
    static constexpr int kLayerCount = 16;
    // Particles each pool starts with.
    static constexpr std::size_t kStartParticles = 1000;

    explicit ParticleLayerSet(std::size_t particlesPerLayer = kStartParticles);
    ParticleLayerSet(const ParticleLayerSet&) = delete;
    ParticleLayerSet& operator=(const ParticleLayerSet&) = delete;
    ~ParticleLayerSet();

    // The pool of a layer; null outside 0 to 15.
    ParticlePool* GetPool(int layer);
    // The used list the render layer draws; std::out_of_range outside 0 to 15.
    const ParticlePool::ParticleList& GetUsedList(int layer) const;

    // Draws every used particle of the layer that is not marked free as a quad of its colour
    // through its matrix, with the flat-colour program; the caller has bound the quad mesh and
    // the layer's framebuffer.
    void DrawLayer(int layer, const Shader& shader, const glm::mat3& cameraMatrix, const QuadMesh& quad);

private:
    std::vector<std::unique_ptr<ParticlePool>> m_pools;
};
