#include "Graphics/Particles/Particle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Graphics/Curves.h"

namespace
{
// The bit estimate of 1/sqrt(v) that one Newton step refines: the speed stretch is tuned to
// this approximation, so it is kept rather than replaced by an exact square root.
constexpr uint32_t kInverseRootMagic = 0x5F375A86u;
// How closely the unsigned arc cosine must reproduce the velocity's direction for the angle to
// count as positive.
constexpr float kDirectionTolerance = 0.0001f;

float ApproximateInverseRoot(float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    bits = kInverseRootMagic - (bits >> 1);
    float y = 0.0f;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - 0.5f * v * y * y);
}

glm::mat3 Translation(const glm::vec2& t)
{
    glm::mat3 m(1.0f);
    m[2][0] = t.x;
    m[2][1] = t.y;
    return m;
}

glm::mat3 Rotation(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return m;
}

glm::mat3 Scaling(const glm::vec2& s)
{
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
}  // namespace

Particle::Particle() : m_sizeKeys{glm::vec2(1.0f, 1.0f), glm::vec2(1.0f, 1.0f)} {}

void Particle::Init(const Launch& launch)
{
    m_position = launch.position;
    m_velocity = launch.velocity;
    m_gravity = launch.gravity;
    m_weight = launch.weight;
    m_stretch = launch.stretch;
    m_stretchRotation = launch.stretchRotation;
    m_rotation = launch.rotation;
    m_rotationSpeed = launch.rotationSpeed;
    m_sizeKeys.assign({glm::vec2(launch.startSize), glm::vec2(launch.endSize)});
    m_color = launch.color;
    m_remainingLife = launch.lifetime;
    m_lifetime = launch.lifetime;
    m_free = false;
    m_dirty = true;
}

void Particle::Update(float dt, bool useSpeedStretch, float stretchRate)
{
    m_remainingLife -= dt;
    if (m_remainingLife <= 0.0f)
    {
        m_free = true;
        return;
    }
    m_position += m_velocity * dt;
    m_velocity += m_gravity * m_weight * dt;
    m_rotation += m_rotationSpeed * dt;
    if (useSpeedStretch)
    {
        const float speed = std::sqrt(m_velocity.x * m_velocity.x + m_velocity.y * m_velocity.y);
        m_stretch = speed * ApproximateInverseRoot(speed) * stretchRate;
        // A particle at rest has no direction; it keeps the one it had.
        if (speed > 0.0f)
        {
            const glm::vec2 direction = m_velocity / speed;
            const float angle = std::acos(std::clamp(direction.x, -1.0f, 1.0f));
            const bool positive = std::fabs(std::cos(angle) - direction.x) < kDirectionTolerance &&
                                  std::fabs(std::sin(angle) - direction.y) < kDirectionTolerance;
            m_stretchRotation = positive ? angle : -angle;
        }
    }
    m_dirty = true;
}

float Particle::GetAge() const
{
    if (m_lifetime <= 0.0f)
        return 0.0f;
    return std::clamp(1.0f - m_remainingLife / m_lifetime, 0.0f, 1.0f);
}

const glm::mat3& Particle::GetMatrix()
{
    if (m_dirty)
    {
        m_dirty = false;
        const glm::vec2 size = EvaluateKeys(m_sizeKeys, GetAge());
        m_model = Translation(m_position) * Rotation(m_stretchRotation) * Scaling({1.0f + m_stretch, 1.0f}) *
                  Rotation(m_rotation) * Scaling(size);
    }
    return m_model;
}
