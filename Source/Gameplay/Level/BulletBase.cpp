/*
 * Passes the type to UpdateComponent and stores the other three arguments unchanged.
 */
#include "Gameplay/Level/BulletBase.h"

BulletBase::BulletBase(const ComponentTypeInfo& type, const glm::vec2& direction,
                       double rate, float speed)
    : UpdateComponent(type), m_baseDirection(direction), m_rate(rate), m_speed(speed)
{
}
