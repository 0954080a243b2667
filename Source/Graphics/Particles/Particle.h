// One particle: a coloured quad that flies, falls, spins and stretches until its life runs out.
// Particles are plain records owned by a ParticlePool and lent to effects; an effect initialises
// the ones it borrows and sets their colour every frame, the layer draw reads their matrices.
#pragma once

#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

class Particle
{
public:
    // What an effect draws for a new particle; angles in radians.
    struct Launch
    {
        glm::vec2 position{0.0f, 0.0f};
        glm::vec2 velocity{0.0f, 0.0f};
        glm::vec2 gravity{0.0f, 0.0f};
        float weight = 1.0f;
        float stretch = 0.0f;
        float stretchRotation = 0.0f;
        float rotation = 0.0f;
        float rotationSpeed = 0.0f;
        float startSize = 1.0f;
        float endSize = 1.0f;
        glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
        float lifetime = 1.0f;
    };

    // Both size keys (1, 1), white, free, no life.
    Particle();

    // Takes the launch values: full life, not free, matrix to be recomputed.
    void Init(const Launch& launch);
    // Ages and moves the particle by dt seconds; a particle whose life runs out becomes free and
    // does not move. With speed stretch on, the stretch follows the speed (about stretchRate x
    // the square root of the speed) and points along the velocity.
    void Update(float dt, bool useSpeedStretch, float stretchRate);
    // translate(position) x rotate(stretch rotation) x scale(1 + stretch, 1) x rotate(rotation)
    // x scale(size on the size curve), cached until the next update.
    const glm::mat3& GetMatrix();
    // Share of the life used, clamped to 0..1 (0 for a particle that never had a life).
    float GetAge() const;

    bool IsFree() const { return m_free; }
    void SetFree(bool free) { m_free = free; }
    const glm::vec4& GetColor() const { return m_color; }
    void SetColor(const glm::vec4& color) { m_color = color; }
    const glm::vec2& GetPosition() const { return m_position; }
    const glm::vec2& GetVelocity() const { return m_velocity; }
    float GetStretch() const { return m_stretch; }
    float GetStretchRotation() const { return m_stretchRotation; }
    float GetRotation() const { return m_rotation; }
    float GetRemainingLife() const { return m_remainingLife; }
    float GetLifetime() const { return m_lifetime; }
    const std::vector<glm::vec2>& GetSizeKeys() const { return m_sizeKeys; }

private:
    glm::vec2 m_position{0.0f, 0.0f};
    glm::vec2 m_velocity{0.0f, 0.0f};
    glm::vec2 m_gravity{0.0f, 0.0f};
    float m_weight = 1.0f;
    float m_stretch = 0.0f;
    float m_stretchRotation = 0.0f;
    float m_rotation = 0.0f;
    float m_rotationSpeed = 0.0f;
    std::vector<glm::vec2> m_sizeKeys;
    glm::vec4 m_color{1.0f, 1.0f, 1.0f, 1.0f};
    glm::mat3 m_model{1.0f};
    bool m_dirty = true;
    float m_remainingLife = 0.0f;
    float m_lifetime = 0.0f;
    bool m_free = true;
};
