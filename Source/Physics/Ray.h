// A segment cast through the physics world's broad phase at construction, reporting the objects
// whose colliders it meets and the points where it crosses their outlines.
//
// Hits come nearest first: objects in the order of their nearest crossing (the distance along
// the ray), each object's points nearest first, so the first hit point is the nearest crossing
// of all. An object that the ray meets without crossing its outline (the whole segment lies
// inside it) is a hit without points and comes after every crossing. Callers that read a point
// must check that there is one (GetFirstHitPoint).
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "Physics/RayHit.h"

class GameObject;

class Ray
{
public:
    // Casts from origin to origin + direction * length (the direction is taken as given, not
    // normalised) against the colliders whose group is not entirely in ignoreMask; firstOnly
    // keeps only the nearest hit. The ignored object's colliders are never hit (a caster leaves
    // out its own). A length of 0 asks which collider strictly holds the origin: the first
    // registered one, whatever the mask, and no points.
    Ray(float length, const glm::vec3& origin, const glm::vec3& direction, std::uint32_t ignoreMask,
        bool firstOnly, const GameObject* ignoredObject = nullptr);

    // From one point to another: the direction is the normalised difference and the length the
    // distance between them (two equal points ask which collider holds the point).
    Ray(const glm::vec3& from, const glm::vec3& to, std::uint32_t ignoreMask, bool firstOnly,
        const GameObject* ignoredObject = nullptr);

    bool HasHit() const { return !m_hitObjects.empty(); }
    // The hit object at the index, in hit order; null past the end.
    GameObject* GetHitObject(std::size_t index) const;
    // The crossing points of one hit object, nearest first; null when the ray did not hit it.
    const std::vector<glm::vec3>* GetPointsOf(const GameObject* object) const;
    const std::vector<GameObject*>& GetHitObjects() const { return m_hitObjects; }
    const std::vector<glm::vec3>& GetHitPoints() const { return m_hitPoints; }
    const std::vector<RayHit>& GetHits() const { return m_hits; }
    // The nearest crossing; empty when the ray crossed no outline.
    std::optional<glm::vec3> GetFirstHitPoint() const;

    const glm::vec3& GetOrigin() const { return m_origin; }
    const glm::vec3& GetDirection() const { return m_direction; }
    float GetLength() const { return m_length; }

private:
    void Cast(std::uint32_t ignoreMask, const glm::vec2& from, const glm::vec2& to, bool firstOnly,
              const GameObject* ignoredObject);
    void CastPoint(const glm::vec2& point, const GameObject* ignoredObject);

    glm::vec3 m_origin;
    glm::vec3 m_direction;
    float m_length;
    std::vector<GameObject*> m_hitObjects;
    std::vector<glm::vec3> m_hitPoints;
    std::vector<RayHit> m_hits;
};
