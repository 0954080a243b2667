// A circle collider centred on its owner's translation. Its body's inertia is the mean of two
// values that only code sets; the circle never sets the body's mass, so a dynamic circle stays
// immovable until code gives its body a mass.
#pragma once

#include <glm/vec4.hpp>

#include "Physics/Collider.h"

class CircleCollider : public Collider
{
    COMPONENT_TYPE(CircleCollider)
public:
    // The colour of the debug outline that a world update with draw set asks for.
    static constexpr glm::vec4 kDebugColour{0.0f, 1.0f, 0.0f, 0.0f};

    CircleCollider();
    // The inertia values and the radius; group 1 and mask 0 until data is loaded.
    CircleCollider(const CircleCollider& other);

    BaseComponent* Clone() const override;
    // Element "CircleCollider" with "ComponentName", "Radius" and "CollisionGroup".
    void Save(DataNode& node) const override;
    // The radius from the node's first value and the group from its second, by position; each
    // kept when absent. std::invalid_argument or std::out_of_range name the key of a bad number.
    void Load(const DataNode& node) override;

    void ComputeMass(RigidBody& body) override;
    // The centre follows the owner's translation; the flag asks for no drawing here.
    void UpdateWorldShape(bool draw) override;
    void RebuildShape() override;

    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    void SetInertiaValues(float first, float second);

private:
    float m_inertiaValues[2] = {0.0f, 0.0f};
    float m_radius = 0.0f;
};
