// The base of every enemy component: hit points and movement speed with their saved form, the
// default collider set-up that puts enemies in collision group 4 (so they pass through each
// other), and the collision handler that enemies bind to their collider.
//
// Saved form, shared by every enemy: a group "AIData" whose first two leaves are the hit points
// and the movement speed, read by position. Enemies write it as the first child of their own
// element and hand that child back to LoadAIData.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Core/Tracer.h"
#include "Engine/Objects/UpdateComponent.h"

class AIBody;
class Collider;
class DataNode;
class GameObject;
class Transformation;
struct CollisionData;

class AI : public UpdateComponent
{
public:
    // Enemies ignore each other: group 4, and 4 in the mask.
    static constexpr std::uint32_t kEnemyGroup = 4;

    class AIDeadOnArrival : public Tracer::Exception
    {
    public:
        AIDeadOnArrival() : Tracer::Exception("The AI was created with 0 or less health!") {}
    };

    AI(std::int32_t hp, std::uint32_t movementSpeed, const ComponentTypeInfo& type);
    AI(const AI& other) = default;
    AI& operator=(const AI& other) = default;

    // Puts the owner's "Default" box collider (else its "Default" circle collider) into the enemy
    // group; std::out_of_range when the owner has neither.
    void Initialize() override;
    // The "AI Data" group: "Starting HP" and "Movement Speed".
    PropertyGroup BuildPropertyGroup() override;
    // The group "AIData" with "HP" and "MovementSpeed".
    void Save(DataNode& node) const override;
    // HP and MovementSpeed from the node's first two leaves, by position. A node with fewer
    // leaves raises DataNode::MissingValues; texts that are no numbers std::invalid_argument or
    // std::out_of_range.
    void Load(const DataNode& node) override;

    // The physical response to a contact: false in the base (none).
    virtual bool OnCollision(CollisionData& data);

    std::int32_t& Health() { return m_hp; }
    std::int32_t GetHealth() const { return m_hp; }
    std::uint32_t& Speed() { return m_movementSpeed; }
    std::uint32_t GetMovementSpeed() const { return m_movementSpeed; }

protected:
    // Writes the enemy's element: named after the class, "ComponentName", then the "AIData" child.
    void SaveWithAIData(DataNode& node) const;
    // Copies hit points and speed of another enemy of the same class; returns this.
    AI* CopyAIStateFrom(const BaseComponent* other);
    // An enemy's editor group: "<class> Data" holding the "AI Data" group, and an empty group
    // "Follow Path Start Location" when asked.
    PropertyGroup BuildEnemyPropertyGroup(bool followPathGroup);
    // The first child group of an enemy node: its "AIData"; DataNode::MissingValues naming the
    // element when there is none.
    static const DataNode& FirstChild(const DataNode& node);

    // The owner's "Default" transformation.
    Transformation& OwnerTransform() const;

    // The path body some enemies carry only to read and write it with their data. A copy is a
    // walker of its own over the same graph (null stays null).
    static std::unique_ptr<AIBody> CopyPathBody(const std::unique_ptr<AIBody>& body);
    // When the element has at least two child groups: a new body loaded from the last one, which
    // replaces body only once it loaded. Otherwise body is left as it is.
    static void LoadPathBody(const DataNode& node, std::unique_ptr<AIBody>& body);
    // Appends the empty "AIBodyData" group.
    static void SavePathBody(DataNode& node);

private:
    std::int32_t m_hp;
    std::uint32_t m_movementSpeed;
};

// The current state's object named "Player", or null.
GameObject* FindPlayer();
