/*
 * Stores a 2D placement and derives a model matrix, corner points and a change test from it. The
 * test compares the current values with the m_seen baseline and does not update it, so a change
 * keeps being reported until MarkSeen runs or the old values return.
 */
#include "Engine/Objects/Transformation.h"

#include <cmath>
#include <cstring>


Transformation::Transformation()
{
    // Without this m_seen would stay all zeros, and the default scale of 64 would already count as
    // a change.
    MarkSeen();
}

Transformation::Transformation(const glm::vec2& translation, float rotation, const glm::vec2& scale)
    : m_translation(translation, 0.0f), m_rotation(rotation), m_scale(scale, 1.0f)
{
    MarkSeen();
}

Transformation& Transformation::operator=(const Transformation& other)
{
    SetFrom(other);
    return *this;
}

void Transformation::SetTranslation(float x, float y)
{
    m_translation.x = x;
    m_translation.y = y;
}

void Transformation::SetScale(float x, float y)
{
    m_scale.x = x;
    m_scale.y = y;
}

void Transformation::SetFrom(const Transformation& other)
{
    m_translation = other.m_translation;
    m_rotation = other.m_rotation;
    m_scale = other.m_scale;
}

glm::mat3 Transformation::GetMatrix() const
{
    const float c = std::cos(m_rotation);
    const float s = std::sin(m_rotation);
    glm::mat3 matrix(1.0f);
    // With scale (64, 32), a quarter turn and translation (100, 50), the columns are about (0, 64,
    // 0), (-32, 0, 0) and (100, 50, 1), so the unit square's corner (0.5, 0.5) lands on (84, 82).
    matrix[0] = glm::vec3(c * m_scale.x, s * m_scale.x, 0.0f);
    matrix[1] = glm::vec3(-s * m_scale.y, c * m_scale.y, 0.0f);
    matrix[2] = glm::vec3(m_translation.x, m_translation.y, 1.0f);
    return matrix;
}

glm::mat3 Transformation::GetMatrixAndMarkSeen()
{
    MarkSeen();
    return GetMatrix();
}

// MarkSeen and HasChanged both fill their arrays here, which keeps the slots in the same order for
// the byte comparison.
void Transformation::CurrentValues(float (&values)[kSeenValueCount]) const
{
    values[0] = m_translation.x;
    values[1] = m_translation.y;
    values[2] = m_rotation;
    values[3] = m_scale.x;
    values[4] = m_scale.y;
}

void Transformation::MarkSeen()
{
    CurrentValues(m_seen);
}

bool Transformation::HasChanged()
{
    float current[kSeenValueCount];
    CurrentValues(current);
    // Bit patterns, not values: -0 against 0 or a NaN still counts as a change.
    return std::memcmp(current, m_seen, sizeof(current)) != 0;
}

glm::vec2 Transformation::GetMinCorner() const
{
    // Translation x 100 and scale x 64 give 68 here and 132 in GetMaxCorner; a negative scale
    // would swap the two.
    return {m_translation.x - m_scale.x * 0.5f, m_translation.y - m_scale.y * 0.5f};
}

glm::vec2 Transformation::GetMaxCorner() const
{
    return {m_translation.x + m_scale.x * 0.5f, m_translation.y + m_scale.y * 0.5f};
}
