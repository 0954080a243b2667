/*
 * Owns a set of game objects inside a temporary engine and steps that engine's physics world by
 * hand. The add methods build an object, attach a body where one is needed and then the collider,
 * and pass it to Adopt, which initialises and stores it. Callers add objects, call Join so the
 * queued events are delivered, then call Step; HashPositions reduces the resulting poses to one
 * number for comparing runs.
 */
#include "PhysicsSceneRig.h"

#include <cstring>

#include "Engine/Engine.h"
#include "Engine/Core/EventRegistry.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Physics/BoxCollider.h"
#include "Physics/CircleCollider.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"

namespace
{
constexpr float kFrameTime = 1.0f / 60.0f;  // seconds
constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void HashFloat(std::uint64_t& hash, float value)
{
    // The bit pattern is hashed, not the value, so 0.0 and -0.0 give different results even though
    // they compare equal.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    // Shifting takes the bytes from lowest to highest, so the order does not depend on how the
    // machine stores them.
    for (int i = 0; i < 4; ++i)
    {
        hash ^= (bits >> (8 * i)) & 0xFFu;
        hash *= kFnvPrime;
    }
}

// A static object gets no body of its own: its collider makes one when it initialises.
void AddBodyUnlessStatic(GameObject& object, int physType)
{
    if (physType == kPhysStatic)
        return;
    auto* body = new RigidBody();
    body->SetPhysType(physType);
    object.AddComponent(body);
}
}  // namespace

// m_previousEngine is declared first and so is read before the new engine is constructed; the
// destructor needs that value.
PhysicsSceneRig::PhysicsSceneRig() : m_previousEngine(::GetEngine()), m_engine(std::make_unique<Engine>())
{
    SetEngine(m_engine.get());
    // Events left queued by an earlier engine must not reach this one's world.
    DispatchAllEvents();
}

PhysicsSceneRig::~PhysicsSceneRig()
{
    // Shutting down is a pass of its own, so every object still exists while the others shut down.
    for (GameObject* object : m_objects) object->Shutdown();
    for (GameObject* object : m_objects) delete object;
    // The objects are gone by now, and the process's engine is switched back only after this one
    // is destroyed.
    m_engine.reset();
    SetEngine(m_previousEngine);
}

GameObject* PhysicsSceneRig::Adopt(std::unique_ptr<GameObject> object)
{
    object->Initialize();
    m_objects.push_back(object.release());
    return m_objects.back();
}

GameObject* PhysicsSceneRig::AddBox(const BoxSpec& spec)
{
    auto object =
        std::make_unique<GameObject>(spec.name, 4, Transformation(spec.position, spec.rotation, spec.size));
    AddBodyUnlessStatic(*object, spec.physType);
    auto* box = new BoxCollider();
    box->SetWidth(spec.size.x);
    box->SetHeight(spec.size.y);
    box->SetCollisionGroup(spec.group);
    box->SetIgnoreMask(spec.mask);
    object->AddComponent(box);
    return Adopt(std::move(object));
}

GameObject* PhysicsSceneRig::AddCircle(const std::string& name, const glm::vec2& position, float radius,
                                       int physType, std::uint32_t group)
{
    // The transform takes the full width, so a radius of 16 gives a size of 32 by 32.
    auto object = std::make_unique<GameObject>(
        name, 4, Transformation(position, 0.0f, glm::vec2(radius * 2.0f, radius * 2.0f)));
    AddBodyUnlessStatic(*object, physType);
    auto* circle = new CircleCollider();
    circle->SetRadius(radius);
    circle->SetCollisionGroup(group);
    object->AddComponent(circle);
    return Adopt(std::move(object));
}

void PhysicsSceneRig::Join()
{
    DispatchAllEvents();
}

void PhysicsSceneRig::Step(int count)
{
    for (int i = 0; i < count; ++i) World().Update(kFrameTime);
}

PhysicsWorld& PhysicsSceneRig::World()
{
    return m_engine->GetPhysicsWorld();
}

std::uint64_t PhysicsSceneRig::HashPositions() const
{
    std::uint64_t hash = kFnvOffset;
    // Order counts: the same poses added in another order normally hash differently.
    for (const GameObject* object : m_objects)
    {
        const Transformation& transform = Transform(*object);
        HashFloat(hash, transform.GetTranslation().x);
        HashFloat(hash, transform.GetTranslation().y);
        HashFloat(hash, transform.GetRotation());
    }
    return hash;
}

RigidBody& PhysicsSceneRig::Body(const GameObject& object)
{
    // The object must have the component, as the pointer is dereferenced unchecked; the same holds
    // for the three accessors below.
    return *object.GetComponent<RigidBody>();
}

BoxCollider& PhysicsSceneRig::Box(const GameObject& object)
{
    return *object.GetComponent<BoxCollider>();
}

CircleCollider& PhysicsSceneRig::Circle(const GameObject& object)
{
    return *object.GetComponent<CircleCollider>();
}

Transformation& PhysicsSceneRig::Transform(const GameObject& object)
{
    return *object.GetComponent<TransformComponent>();
}
