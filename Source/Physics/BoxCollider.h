// A box-shaped collider placed by its owner's transform: centred on the owner's translation plus
// an offset (the offset is not rotated), turned by the owner's rotation, sized by its own width
// and height (the transform's scale is not used), and optionally fitted to the owner's skeleton.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "Physics/BoxGeometry.h"
#include "Physics/Collider.h"

class GameObject;

class BoxCollider : public Collider
{
    COMPONENT_TYPE(BoxCollider)
public:
    // The skeleton fit waits this many frames after a rebuild, so that the skeleton has posed.
    static constexpr int kSkeletonFitDelayFrames = 5;
    // A fitted "Player" or "Ghost" box sits this much lower than its skeleton's mean, in units.
    static constexpr float kPlayerFitDrop = 9.0f;

    // Width and height 1, group 1, mask 0.
    BoxCollider();
    // Group, mask, offset, width and height; four zero world vertices.
    BoxCollider(const BoxCollider& other);

    BaseComponent* Clone() const override;
    // "BoxCollider Data" with the group "Scale" {Width, Height}.
    PropertyGroup BuildPropertyGroup() override;
    // Element "BoxCollider" with "Scale" (width, height) and "CollisionGroup"; no component name.
    void Save(DataNode& node) const override;
    // "Scale" and "CollisionGroup" by key, each kept when absent.
    void Load(const DataNode& node) override;

    // Box mass: for a body of kind 0 or -1 infinite; otherwise the area and moment of the
    // corners taken about the box's centre, each coordinate scaled by width and height.
    void ComputeMass(RigidBody& body) override;
    void UpdateWorldShape(bool draw) override;
    // The same two on a box collider's record, for the world's passes: the component itself is
    // read only when the shape has to be computed again.
    static void UpdateWorldShape(ColliderRecord& record);
    static void ComputeMass(ColliderRecord& record, RigidBody& body);
    // What a box test does before it measures the box: the mass when it has a body (which
    // refreshes the world shape first), else the world shape.
    static void RefreshShape(ColliderRecord& record)
    {
        if (record.body != nullptr)
            ComputeMass(record, *record.body);
        else
            UpdateWorldShape(record);
    }
    // Zeroes the shape, schedules the skeleton fit when the owner has a skeleton, then
    // updates the shape and the body's mass.
    void RebuildShape() override;
    // A collated level piece: the box takes the piece's width and rebuilds its shape.
    void OnPlacementWidened(float width) override;

    // Fits the box to skeleton world vertices: the box spans the vertices and the owner's own
    // position, centred on the vertices' mean; the height too when fitHeight is set. An empty
    // list, or a fit that would leave no width or no height, changes nothing and returns false.
    bool FitToSkeleton(const std::vector<glm::vec2>& skeletonVertices, bool fitHeight);

    float GetWidth() const { return m_record->width; }
    void SetWidth(float width) { m_record->width = width; }
    float GetHeight() const { return m_record->height; }
    void SetHeight(float height) { m_record->height = height; }
    const BoxGeometry& GetGeometry() const { return m_record->geometry; }
    const glm::vec3* GetEdgeNormals() const { return m_record->geometry.normals; }
    // The face axes of the geometry as it stands after the last UpdateWorldShape.
    const BoxFaces& GetFaces() const { return m_record->faces; }

private:
    using ShapeInputs = ColliderRecord::ShapeInputs;

    // Computes the world shape from the inputs (the shape update's work once they changed).
    void ComputeWorldShape(const Transformation& transform, const ShapeInputs& inputs);
    void ScheduleSkeletonFit();

    // Lets a scheduled skeleton fit notice that this collider has gone meanwhile.
    std::shared_ptr<char> m_fitToken;
};
