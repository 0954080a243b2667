// The preallocated particles of one render layer. Effects borrow particles (Acquire) and give
// them back in batches (Release); no particle is allocated per emission. Every particle is on
// exactly one of the two lists: free, or used (lent to an effect, and drawn by the layer while
// it is not marked free).
//
// When an emission asks for more than the free list holds, the pool grows by half as much again
// as it has, up to kMaxParticles; the growth is reported on standard output.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <vector>

#include "Graphics/Particles/Particle.h"

class ParticlePool
{
public:
    using ParticleList = std::list<Particle*>;

    // A layer never holds more particles than this: beyond it an emission gets fewer.
    static constexpr std::size_t kMaxParticles = 5000;

    // n particles, all free.
    explicit ParticlePool(std::size_t n);
    ParticlePool(const ParticlePool&) = delete;
    ParticlePool& operator=(const ParticlePool&) = delete;
    ~ParticlePool();

    // Moves up to count particles (the most recently released first) from the free list to the
    // used list and appends them to live, each marked free until its effect initialises it;
    // count becomes the number obtained. Returns the position of the first appended particle in
    // live (live's end when none was).
    ParticleList::iterator Acquire(int& count, ParticleList& live);
    // Returns each particle of the batch from the used list to the back of the free list; a
    // particle that is not on the used list is skipped.
    void Release(const std::vector<Particle*>& batch);
    // Adds up to n free particles without passing kMaxParticles.
    void Grow(std::size_t n);

    std::size_t GetSize() const { return m_particles.size(); }
    std::size_t GetFreeCount() const { return m_free.size(); }
    std::size_t GetUsedCount() const { return m_used.size(); }
    ParticleList& GetUsedList() { return m_used; }
    const ParticleList& GetUsedList() const { return m_used; }

private:
    std::vector<std::unique_ptr<Particle>> m_particles;
    ParticleList m_free;
    ParticleList m_used;
};
