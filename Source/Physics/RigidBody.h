// The component that moves its object under the physics world: mass data, linear and angular
// velocity, the force accumulator and the body kind, linked to the owner's transform (which it
// moves) and to the object's collider (which fills its mass).
//
// Body kinds (PhysType): 0 static (never registered, never integrated, infinite mass); 1 dynamic
// with rotation; -1 infinite-mass dynamic (moves only with the velocity code gives it); any
// other value dynamic without rotation.
//
// Every body draws a sequence number from its world when it initialises. The world orders
// everything by these numbers (arbiters, the two sides of a pair), so the same scene always
// resolves the same way, whatever the heap layout.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Objects/BaseComponent.h"

class Collider;
class GameObject;
class PhysicsWorld;
class Transformation;

enum PhysType : int
{
    kPhysInfiniteMass = -1,
    kPhysStatic = 0,
    kPhysRotating = 1,
    kPhysNonRotating = 2,
};

class alignas(64) RigidBody : public BaseComponent
{
    COMPONENT_TYPE(RigidBody)
public:
    RigidBody();
    // Gravity flag, mass data, body kind and transform link; no velocity, force or collider.
    RigidBody(const RigidBody& other);
    RigidBody& operator=(const RigidBody&) = delete;
    ~RigidBody() override;

    BaseComponent* Clone() const override;
    // Restores what changes in play and moves the body (rewind and ghost replay): the velocity
    // (all three components: moving tiles write z too), the angular velocity, and the gravity flag
    // (the dash, the vortex and the shards switch it off and on). Not restored: force and torque
    // (every velocity integration clears them, so a recorded frame holds none), the mass data (it
    // follows the collider's shape), the body kind and the links (set up at initialisation).
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    // The fields CopyStateFrom restores, bit for bit.
    bool HasSameRestoredState(const BaseComponent& recorded) const override;
    // Velocity, angular velocity (left out while it is +0) and gravity flag: a moving body
    // changes only these.
    std::size_t PackRestoredState(unsigned char* out) const override;
    void UnpackRestoredState(const unsigned char* in, std::size_t size) override;
    // Announces a non-static body to the world (it joins at the next event dispatch) and links
    // the owner's transform "Default". Without a collider the body gets infinite mass.
    void Initialize() override;
    // Leaves the world at once.
    void Shutdown() override;
    // Element "RigidBody" with "ComponentName" and the leaf "PhysType" in decimal.
    void Save(DataNode& node) const override;
    // The body kind from the node's last value; std::invalid_argument or std::out_of_range
    // naming the key when it is not a number that fits.
    void Load(const DataNode& node) override;

    // velocity += (force * inverse mass + g when gravity is on) * dt, and the torque likewise,
    // unless the inverse mass is 0; force and torque are cleared in every case.
    void IntegrateVelocity(float dt, const glm::vec3& gravity);
    // translation += velocity * 0.7 * dt; rotation += angular velocity (once per step).
    void IntegratePosition(float dt);

    void SetVelocity(const glm::vec2& velocity);
    void SetVelocityXY(float x, float y);
    glm::vec2 GetVelocity() const { return glm::vec2(m_velocity); }
    const glm::vec3& GetVelocity3() const { return m_velocity; }
    void SetVelocity3(const glm::vec3& velocity) { m_velocity = velocity; }
    void AddForce(const glm::vec2& force);
    // Helpers for code that drives a body by hand. Force and torque back to zero.
    void ClearAccumulators();
    // An impulse P at offset r from the translation: velocity += inverse mass * P, angular
    // velocity += inverse inertia * (r.x * P.y - r.y * P.x), whatever the body kind.
    void ApplyImpulse(const glm::vec2& impulse, const glm::vec2& offset);
    // Adds the vector straight to the velocity.
    void AddVelocity(const glm::vec2& velocity);
    const glm::vec3& GetForce() const { return m_force; }
    float GetAngularVelocity() const { return m_angularVelocity; }
    void SetAngularVelocity(float radiansPerStep) { m_angularVelocity = radiansPerStep; }
    float GetTorque() const { return m_torque; }
    void SetTorque(float torque) { m_torque = torque; }

    bool UsesGravity() const { return m_usesGravity; }
    void SetUsesGravity(bool usesGravity) { m_usesGravity = usesGravity; }
    int GetPhysType() const { return m_physType; }
    void SetPhysType(int physType);
    // Counts every change of any body's kind, so that a broad phase knows when its split into
    // static and moving boxes may be out of date.
    static std::uint64_t GetKindChangeCount();

    float GetMass() const { return m_mass; }
    void SetMass(float mass) { m_mass = mass; }
    float GetInverseMass() const { return m_inverseMass; }
    void SetInverseMass(float inverseMass) { m_inverseMass = inverseMass; }
    float GetInertia() const { return m_inertia; }
    void SetInertia(float inertia) { m_inertia = inertia; }
    float GetInverseInertia() const { return m_inverseInertia; }
    void SetInverseInertia(float inverseInertia) { m_inverseInertia = inverseInertia; }
    // Largest-float mass and inertia, zero inverses.
    void SetInfiniteMass();

    Transformation* GetTransformation() const { return m_transformation; }
    void SetTransformation(Transformation* transformation) { m_transformation = transformation; }
    Collider* GetCollider() const { return m_collider; }
    void SetCollider(Collider* collider) { m_collider = collider; }

    // The world's order of bodies; 0 until the body initialises.
    std::uint64_t GetSequence() const { return m_sequence; }
    void SetSequence(std::uint64_t sequence) { m_sequence = sequence; }
    // The world the body initialised in; null outside Initialize .. Shutdown.
    PhysicsWorld* GetWorld() const { return m_world; }

    // Keeps a copy of the owner among the fields the step reads, so that the world's passes
    // tell whether it has shut down (what IsOwnerShutDown tells) without the component's first line.
    void SetOwner(GameObject* owner) override;
    bool HasOwnerShutDown() const;
    GameObject* GetOwnerCopy() const { return m_ownerObject; }

private:
    friend class ContactSolver;

    void LeaveWorld();

    // The fields lie in the order the step reads them. The first line after the component's
    // own holds all that a box test reads of a tile's body (kind, mass data, sequence) and what
    // the solver reads of a mover's, besides its force; the body is aligned to cache lines, so
    // that this holds wherever it is allocated.
    bool m_usesGravity = true;
    int m_physType = kPhysStatic;
    float m_mass = 0.0f;
    float m_inertia = 0.0f;
    float m_inverseMass = 0.0f;
    float m_inverseInertia = 0.0f;
    std::uint64_t m_sequence = 0;
    Transformation* m_transformation = nullptr;
    glm::vec3 m_velocity{0.0f, 0.0f, 0.0f};
    float m_angularVelocity = 0.0f;
    glm::vec3 m_force{0.0f, 0.0f, 0.0f};
    float m_torque = 0.0f;
    Collider* m_collider = nullptr;
    PhysicsWorld* m_world = nullptr;
    // The contact solver's place for this body in its current run (stamp and slot); never copied.
    std::uint64_t m_solverStamp = 0;
    std::uint32_t m_solverSlot = 0;
    // The owner, as SetOwner set it (the component's own copy lies in its first line).
    GameObject* m_ownerObject = nullptr;
};
