// The laser beam (object "Laser" of the archetype "morosLaser"): fired, it finds its far end with
// a ray, grows along the shooter's facing to that length over its lifetime while it stays at the
// shooter, destroys the enemies it touches (collision groups 4 and 0x20), passes through the
// player's group 2, and its object is destroyed when the lifetime is over.
//
// The shooter sets the shooter handle and transformation, direction, origin and lifetime, then
// calls FireLaser. If the shooter goes while the beam grows, the beam stops growing where it is.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "Gameplay/Level/BulletBase.h"

struct CollisionData;
class TransformComponent;
class Transformation;

class BulletLinear : public BulletBase
{
    COMPONENT_TYPE(BulletLinear)
public:
    static constexpr float kRange = 25000.0f;          // units
    static constexpr unsigned kRayIgnoreMask = 87;     // what the ray looks through
    static constexpr unsigned kBulletGroup = 0x40;

    BulletLinear();
    explicit BulletLinear(const glm::vec2& direction);
    BulletLinear(const BulletLinear& other) = default;
    ~BulletLinear() override = default;

    BaseComponent* Clone() const override;
    // Joins collision group 0x40 on the owner's "Default" box and registers the callback.
    void Initialize() override;
    void Shutdown() override;
    void Save(DataNode& node) const override;
    void Load(const DataNode& node) override;
    void Update(float* dt) override;

    // The shooter's set-up.
    void SetShooter(const std::shared_ptr<TransformComponent>& shooter);
    void SetDirection(const glm::vec2& direction) { m_direction = direction; }
    void SetOrigin(const glm::vec2& origin) { m_origin = origin; }
    void SetLifetime(float seconds) { m_lifetime = seconds; }

    // Casts the ray, schedules the removal after the lifetime and starts the growth. The beam's
    // object needs a "Default" transform (std::out_of_range otherwise).
    void FireLaser();
    bool OnCollide(CollisionData& data);

    const glm::vec2& GetEndPoint() const { return m_endPoint; }
    const glm::vec2& GetMidpoint() const { return m_midpoint; }
    float GetBeamLength() const { return m_beamLength; }
    float GetLifetime() const { return m_lifetime; }

private:
    // One step of the growth; false once the shooter is gone.
    bool GrowStep();

    Transformation* m_ownTransform = nullptr;
    std::weak_ptr<TransformComponent> m_shooter;
    Transformation* m_shooterTransform = nullptr;
    glm::vec2 m_direction{0.0f, 0.0f};
    glm::vec2 m_origin{0.0f, 0.0f};
    glm::vec2 m_endPoint{0.0f, 0.0f};
    glm::vec2 m_midpoint{0.0f, 0.0f};
    float m_lifetime = 0.0f;
    float m_beamLength = 0.0f;
    float m_length = 0.0f;  // the growing length
};
