// An object's placement in the 2D world: translation, rotation in radians and scale, with the
// model matrix the renderer draws it with and a change test against the values last marked seen.
//
// The vectors are three-component for the renderer's and the spatial index's convenience; only x
// and y take part in the placement, the matrix and the change test. The scale is the object's
// width and height in world units (64 by 64 unless set).
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>


class Transformation
{
public:
    // The edge of a default object's square, in world units.
    static constexpr float kDefaultScale = 64.0f;

    // Translation (0, 0), rotation 0, scale (64, 64).
    Transformation();
    Transformation(const glm::vec2& translation, float rotation, const glm::vec2& scale);
    Transformation(const Transformation& other) = default;
    // Copies translation, rotation and scale; the last-seen copy stays this object's own.
    Transformation& operator=(const Transformation& other);
    virtual ~Transformation() = default;

    const glm::vec3& GetTranslation() const { return m_translation; }
    float GetRotation() const { return m_rotation; }
    const glm::vec3& GetScale() const { return m_scale; }

    // Plain stores; the last-seen copy is not touched.
    void SetTranslation(float x, float y);
    void SetTranslation(const glm::vec2& translation) { SetTranslation(translation.x, translation.y); }
    void SetTranslationX(float x) { m_translation.x = x; }
    void SetTranslationY(float y) { m_translation.y = y; }
    void SetRotation(float radians) { m_rotation = radians; }
    void SetScale(float x, float y);
    void SetScale(const glm::vec2& scale) { SetScale(scale.x, scale.y); }
    void SetScaleOnX(float x) { m_scale.x = x; }
    void SetScaleOnY(float y) { m_scale.y = y; }
    // The stored values, for an editor's property fields to write through (the game never does).
    glm::vec3& EditTranslation() { return m_translation; }
    float& EditRotation() { return m_rotation; }
    glm::vec3& EditScale() { return m_scale; }
    // All three components, as a restore puts recorded values back.
    void SetTranslation3(const glm::vec3& translation) { m_translation = translation; }
    void SetScale3(const glm::vec3& scale) { m_scale = scale; }
    // Translation, rotation and scale of another transformation.
    void SetFrom(const Transformation& other);

    // Column-major translation * rotation * scale: columns (c*sx, s*sx, 0), (-s*sy, c*sy, 0),
    // (tx, ty, 1), so the unit square centred on the origin maps onto the object's rectangle.
    glm::mat3 GetMatrix() const;
    // Marks the current values seen, then returns the matrix.
    glm::mat3 GetMatrixAndMarkSeen();
    void MarkSeen();
    // Whether translation x, y, rotation or scale x, y differ, bit for bit, from the values last
    // marked seen. A transformation never marked seen compares against its construction values.
    virtual bool HasChanged();

    // The unrotated extent is centre -/+ half the scale (as a physics box: BoundingBoxOf in
    // "Physics/AABB.h").
    glm::vec2 GetMinCorner() const;
    glm::vec2 GetMaxCorner() const;

private:
    static constexpr int kSeenValueCount = 5;
    void CurrentValues(float (&values)[kSeenValueCount]) const;

    glm::vec3 m_translation{0.0f, 0.0f, 0.0f};
    float m_rotation = 0.0f;
    glm::vec3 m_scale{kDefaultScale, kDefaultScale, 1.0f};
    float m_seen[kSeenValueCount] = {};
};
