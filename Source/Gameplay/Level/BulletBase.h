// The base of projectile components. It keeps a few construction values that projectiles may
// use; none of the current ones reads them.
#pragma once

#include <glm/vec2.hpp>

#include "Engine/Objects/UpdateComponent.h"

class BulletBase : public UpdateComponent
{
public:
    BulletBase(const ComponentTypeInfo& type, const glm::vec2& direction,
               double rate, float speed);
    BulletBase(const BulletBase& other) = default;
    ~BulletBase() override = default;

    float GetSpeed() const { return m_speed; }

private:
    glm::vec2 m_baseDirection;
    double m_rate;
    float m_speed;
};
