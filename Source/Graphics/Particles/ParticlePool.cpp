/*
 * Lends out particles by moving plain pointers between a free and a used list, while m_particles
 * owns the objects until the pool dies. Acquire takes from the back of the free list, calling Grow
 * first when it is short, and Release puts particles back there. Each particle is its own heap
 * object, so lent pointers stay valid when m_particles reallocates.
 */
#include "Graphics/Particles/ParticlePool.h"

#include <algorithm>
#include <iostream>

namespace
{
// A short pool grows by this share of its size, so that few growth steps reach the cap.
constexpr double kGrowthFactor = 1.5;
}  // namespace

ParticlePool::ParticlePool(std::size_t n)
{
    m_particles.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        m_particles.push_back(std::make_unique<Particle>());
        m_free.push_back(m_particles.back().get());
    }
}

ParticlePool::~ParticlePool() = default;

ParticlePool::ParticleList::iterator ParticlePool::Acquire(int& count, ParticleList& live)
{
    // A negative count becomes zero, where the cast alone would make it an enormous request.
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    // Grow takes the number to add, not the new size: 1000 particles gain 1500 and become 2500,
    // and the next growth asks for 3750 but stops at 5000. It runs once per call, so a large
    // request can still come up short.
    if (m_free.size() < wanted && m_particles.size() < kMaxParticles)
        Grow(static_cast<std::size_t>(kGrowthFactor * static_cast<double>(m_particles.size())));

    auto first = live.end();
    int obtained = 0;
    while (static_cast<std::size_t>(obtained) < wanted && !m_free.empty())
    {
        Particle* particle = m_free.back();
        m_free.pop_back();
        particle->SetFree(true);
        m_used.push_back(particle);
        const auto appended = live.insert(live.end(), particle);
        // List iterators survive later insertions, so the first position can be kept while more
        // are appended.
        if (obtained == 0)
            first = appended;
        ++obtained;
    }
    count = obtained;
    return first;
}

void ParticlePool::Release(const std::vector<Particle*>& batch)
{
    for (Particle* particle : batch)
    {
        // Searching the used list first also means a particle named twice in the batch is freed
        // only once.
        const auto found = std::find(m_used.begin(), m_used.end(), particle);
        if (found == m_used.end())
            continue;
        m_used.erase(found);
        m_free.push_back(particle);
    }
}

void ParticlePool::Grow(std::size_t n)
{
    if (m_particles.size() >= kMaxParticles)
    {
        std::cout << "ERROR : Particle Pool failed to grow because max size reached. Current Size : "
                  << m_particles.size() << "\n";
        return;
    }
    std::size_t added = 0;
    while (added < n)
    {
        m_particles.push_back(std::make_unique<Particle>());
        m_free.push_back(m_particles.back().get());
        ++added;
        if (m_particles.size() >= kMaxParticles)
        {
            std::cout << "Particle Pool Grown by " << added << " : current pool size : " << m_particles.size()
                      << "\n"
                      << "Max particle count for this layer reached\n";
            return;
        }
    }
    std::cout << "Particle Pool Grown by " << n << " : current pool size : " << m_particles.size() << "\n";
}
