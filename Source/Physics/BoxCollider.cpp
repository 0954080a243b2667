/*
 * Keeps a box's world shape, mass and fitted size in the collider's record and recomputes them
 * only when needed. UpdateWorldShape gathers the placement and size and hands them to
 * ComputeWorldShape if they differ from the last ones used; that rewrites corners, bounding box
 * and faces and marks the stored mass stale. ComputeMass refreshes the shape first, then gives the
 * body stored or new values. Setting a size therefore needs no notice to the shape, while
 * RebuildShape forces the work and may queue a later fit to the owner's skeleton.
 */
#include "Physics/BoxCollider.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/common.hpp>
#include <limits>

#include "Engine/Core/ActionSystem.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Graphics/Skeleton/C_SpineAnimation.h"
#include "Engine/Objects/Transformation.h"
#include "Physics/RigidBody.h"

namespace
{
// The moment of the corner polygon is this sum divided by 24.
constexpr float kInertiaDivisor = 24.0f;
// Editor range of the box's sides, in units.
constexpr float kEditorMinimumSide = 64.0f;
const char* const kPlayerArchetype = "Player";
const char* const kGhostName = "Ghost";

// Bit-for-bit equality of two plain records of floats (so -0 differs from 0, and a NaN equals
// itself), without a call into the C library.
template <class T>
bool SameBits(const T& x, const T& y)
{
    // With a size that is no multiple of four, the arrays below would be rounded down and memcpy
    // would write past their ends.
    static_assert(sizeof(T) % sizeof(std::uint32_t) == 0, "a record of 32-bit values");
    std::uint32_t a[sizeof(T) / sizeof(std::uint32_t)];
    std::uint32_t b[sizeof(T) / sizeof(std::uint32_t)];
    std::memcpy(a, &x, sizeof(T));
    std::memcpy(b, &y, sizeof(T));
    std::uint32_t difference = 0;
    // XOR leaves a set bit wherever two words differ and OR keeps it, so the result is zero only
    // if every word matches.
    for (std::size_t i = 0; i < sizeof(T) / sizeof(std::uint32_t); ++i) difference |= a[i] ^ b[i];
    return difference == 0;
}
}  // namespace

BoxCollider::BoxCollider() : Collider(TypeInfo(), kShapeBox)
{
    m_worldVertices.assign(BoxGeometry::kCorners, glm::vec3(0.0f));
}

BoxCollider::BoxCollider(const BoxCollider& other) : Collider(other)
{
    m_record->width = other.m_record->width;
    m_record->height = other.m_record->height;
    m_worldVertices.assign(BoxGeometry::kCorners, glm::vec3(0.0f));
    for (int i = 0; i < BoxGeometry::kCorners; ++i)
        m_record->geometry.normals[i] = other.m_record->geometry.normals[i];
}

BaseComponent* BoxCollider::Clone() const
{
    return new BoxCollider(*this);
}

PropertyGroup BoxCollider::BuildPropertyGroup()
{
    PropertyRange range;
    // This limit belongs to the editor field alone: SetWidth, SetHeight and the skeleton fit can
    // store smaller sides.
    range.lower = PropertyValue::FromFloat(kEditorMinimumSide);
    range.upper = PropertyValue::FromFloat(std::numeric_limits<float>::max());
    auto side = [&range](float* value, const char* label)
    {
        PropertyField field;
        // The field holds the address of the record's own float, so an edit lands in the record
        // directly and the next shape update sees it as a changed input. The address holds only as
        // long as the record stays where it is.
        field.value = value;
        field.kind = kPropertyFloat;
        field.label = label;
        field.range = range;
        field.number = "64";
        return field;
    };
    PropertyGroup scale("Scale");
    scale.AddField(side(&m_record->width, "Width"));
    scale.AddField(side(&m_record->height, "Height"));
    PropertyGroup group("BoxCollider Data");
    group.AddGroup(std::move(scale));
    return group;
}

void BoxCollider::Save(DataNode& node) const
{
    node.SetName(GetClassName());
    node.AddVec2("Scale", m_record->width, m_record->height);
    node.AddUnsigned("CollisionGroup", m_record->group);
}

// No flag is cleared here: a new size shows up as a difference in UpdateWorldShape's inputs, and
// the group is not part of the shape.
void BoxCollider::Load(const DataNode& node)
{
    node.GetVec2("Scale", m_record->width, m_record->height);
    node.GetUnsigned("CollisionGroup", m_record->group);
}

void BoxCollider::UpdateWorldShape(bool /*draw*/)
{
    UpdateWorldShape(*m_record);
}

void BoxCollider::UpdateWorldShape(ColliderRecord& record)
{
    const Transformation& transform =
        record.transform != nullptr ? *record.transform
                                    : static_cast<BoxCollider*>(record.collider)->OwnerTransformation();
    // Everything the geometry is made from must be listed here; an input left out could change
    // without the shape being computed again.
    const ShapeInputs inputs{transform.GetTranslation().x, transform.GetTranslation().y, transform.GetRotation(),
                             record.offset.x,              record.offset.y,              record.width,
                             record.height};
    if (record.shapeCurrent && SameBits(inputs, record.shapeInputs))
    {
        // The same inputs give the same shape, vertices and bounding box.
        return;
    }
    static_cast<BoxCollider*>(record.collider)->ComputeWorldShape(transform, inputs);
}

void BoxCollider::ComputeWorldShape(const Transformation& transform, const ShapeInputs& inputs)
{
    ColliderRecord& record = *m_record;
    // Both flags drop before the work starts, so if the check below throws, the half-written shape
    // is not taken for current and the same bad inputs are computed, and refused, again next time.
    // The mass goes stale even for a mere turn, because the moment depends on the angle once x and
    // y are scaled by different sides.
    record.shapeCurrent = false;
    record.massCurrent = false;
    record.geometry = MakeBoxGeometry(glm::vec2(transform.GetTranslation()), transform.GetRotation(), record.offset,
                                      record.width, record.height);
    for (int i = 0; i < BoxGeometry::kCorners; ++i)
    {
        if (!std::isfinite(record.geometry.vertices[i].x) || !std::isfinite(record.geometry.vertices[i].y))
        {
            const GameObject* owner = GetOwner();
            throw Tracer::InvalidOperation(
                "the box collider of '" + (owner ? owner->GetName() : std::string("?")) +
                "' has left the finite world (its transform or size is not a number)");
        }
    }
    // The vertex list is written when someone reads it.
    m_worldVerticesPending = true;
    record.centroid = record.geometry.centroid;
    UpdateRotation();
    // The old bounds must be read before the refit overwrites them, since NoteBoundsFrom is told
    // where the box was.
    const glm::vec3 oldMin = m_box.GetMin();
    const glm::vec3 oldMax = m_box.GetMax();
    // The linked vertices are the corners just copied: the box is fitted from the copy at hand.
    if (m_box.GetVertices() != nullptr)
        m_box.RefitFromPoints(record.geometry.vertices, BoxGeometry::kCorners);
    NoteBoundsFrom(oldMin, oldMax);
    record.faces = MakeBoxFaces(record.geometry);
    record.shapeInputs = inputs;
    record.shapeCurrent = true;
}

void BoxCollider::ComputeMass(RigidBody& body)
{
    ComputeMass(*m_record, body);
}

void BoxCollider::ComputeMass(ColliderRecord& record, RigidBody& body)
{
    // The refresh has to precede the massCurrent test: it clears that flag when the shape changed,
    // and testing first would reuse the old shape's mass.
    UpdateWorldShape(record);
    const int kind = body.GetPhysType();
    // The record's area and inertia are left alone here, so a body that later changes to another
    // kind still gets its finite mass from them or from a new computation.
    if (kind == kPhysStatic || kind == kPhysInfiniteMass)
    {
        body.SetInfiniteMass();
        return;
    }
    if (record.massCurrent)
    {
        body.SetMass(record.area);
        body.SetInverseMass(record.area != 0.0f ? 1.0f / record.area : 0.0f);
        body.SetInertia(record.inertia);
        body.SetInverseInertia(record.inertia != 0.0f ? 1.0f / record.inertia : 0.0f);
        return;
    }
    const BoxGeometry& geometry = record.geometry;
    const float width = record.width;
    const float height = record.height;
    // The polygon formulas over the corners, each coordinate multiplied by the side it runs
    // along, so a w by h box weighs w^2 h^2: the game's tuning. The corners are taken about the
    // box's centre, so that neither value depends on where the box stands.
    float area = 0.0f;
    float moment = 0.0f;
    for (int i = 0; i < BoxGeometry::kCorners; ++i)
    {
        const int next = (i + 1) % BoxGeometry::kCorners;
        const glm::vec3 here = geometry.vertices[i] - geometry.centroid;
        const glm::vec3 there = geometry.vertices[next] - geometry.centroid;
        const float xi = here.x * width;
        const float yi = here.y * height;
        const float xn = there.x * width;
        const float yn = there.y * height;
        const float cross = xi * yn - xn * yi;
        // Each term is minus half of cross, so the area is positive for corners running clockwise
        // with y up. An unrotated 2 by 3 box has corners at (±1, ±1.5), scaled to (±2, ±4.5): a 4
        // by 9 rectangle of area 36.
        area += 0.5f * (xn * yi - xi * yn);
        // The absolute value keeps the moment from going negative whichever way the corners run.
        // For the same 2 by 3 box the two horizontal edges give 0 and the two vertical ones 648
        // each, so the inertia is 1296 / 24 = 54.
        moment += std::abs((3.0f * xi * yn + 2.0f * xn * yn + xn * yi) * cross);
    }
    const float inertia = moment / kInertiaDivisor;
    record.area = area;
    record.inertia = inertia;
    record.massCurrent = record.shapeCurrent;
    body.SetMass(area);
    // A box with no area gets inverse mass 0 instead of a division by zero.
    body.SetInverseMass(area != 0.0f ? 1.0f / area : 0.0f);
    body.SetInertia(inertia);
    body.SetInverseInertia(inertia != 0.0f ? 1.0f / inertia : 0.0f);
}

void BoxCollider::RebuildShape()
{
    // Clearing the flag makes the update below run even with unchanged inputs; otherwise it would
    // return early and leave the normals zeroed.
    m_record->shapeCurrent = false;
    m_record->massCurrent = false;
    m_worldVertices.assign(BoxGeometry::kCorners, glm::vec3(0.0f));
    m_worldVerticesPending = false;
    for (glm::vec3& normal : m_record->geometry.normals) normal = glm::vec3(0.0f);
    ScheduleSkeletonFit();
    UpdateWorldShape(true);
    if (RigidBody* body = FindBody())
        ComputeMass(*body);
}

void BoxCollider::OnPlacementWidened(float width)
{
    SetWidth(width);
    RebuildShape();
}

void BoxCollider::ScheduleSkeletonFit()
{
    GameObject* const owner = GetOwner();
    Engine* const engine = GetEngine();
    if (owner == nullptr || engine == nullptr || !owner->HasComponent<C_SpineAnimation>())
        return;
    // One token lives as long as the collider and is shared by all its queued fits, which hold it
    // only weakly. Each rebuild queues another fit without cancelling earlier ones.
    if (!m_fitToken)
        m_fitToken = std::make_shared<char>(0);
    std::weak_ptr<char> alive = m_fitToken;
    engine->GetActionSystem().AddFrameDelay(
        kSkeletonFitDelayFrames,
        [this, alive]
        {
            // This test must come before any use of the captured this, which dangles once the
            // collider is gone.
            if (alive.expired())
                return;
            // Owner and skeleton are looked up again because either may have changed during the
            // delay.
            GameObject* const current = GetOwner();
            if (current == nullptr || !current->HasComponent<C_SpineAnimation>())
                return;
            std::vector<glm::vec2> vertices;
            for (const glm::vec3& vertex : current->GetComponent<C_SpineAnimation>()->GetWorldVertices())
                vertices.emplace_back(vertex);
            // The fit only writes size and offset; ComputeMass then notices them and refreshes the
            // shape. Without a body, that waits for the next shape update.
            FitToSkeleton(vertices, true);
            if (RigidBody* body = FindBody())
                ComputeMass(*body);
        });
}

bool BoxCollider::FitToSkeleton(const std::vector<glm::vec2>& skeletonVertices, bool fitHeight)
{
    if (skeletonVertices.empty())
        return false;
    GameObject* const owner = GetOwner();
    const glm::vec2 translation(OwnerTransformation().GetTranslation());

    // The extents start at the owner's own position, so the box always reaches it.
    glm::vec2 minimum(0.0f);
    // Starting from zero, with an owner at x = 100 and vertices from 110 to 150, the differences
    // run from 10 to 50 but the minimum stays 0: width 50, offset 25, a box from 100 to 150.
    glm::vec2 maximum(0.0f);
    for (const glm::vec2& vertex : skeletonVertices)
    {
        const glm::vec2 d = vertex - translation;
        minimum = glm::min(minimum, d);
        maximum = glm::max(maximum, d);
    }
    // The box is centred on the middle of the extents, so it spans exactly what it measures
    // (centring on the vertices' mean shifts it towards wherever the mesh is densest).
    const glm::vec2 middle = (minimum + maximum) * 0.5f;
    const float width = maximum.x - minimum.x;
    const float height = maximum.y - minimum.y;
    // Tested before anything is written, so a refused fit leaves size and offset intact. A flat
    // skeleton is accepted when only the width is wanted.
    if (width == 0.0f || (fitHeight && height == 0.0f))
        return false;

    m_record->offset.x = middle.x;
    m_record->width = width;
    if (fitHeight)
    {
        m_record->height = height;
        m_record->offset.y = middle.y;
        // The player is recognised by its archetype's name, the ghost by the object's own name; an
        // object merely named like the player does not count.
        const bool isPlayer = owner != nullptr && owner->GetArchetypeBinding().HasArchetype() &&
                              owner->GetArchetypeBinding().GetArchetypeName() == kPlayerArchetype;
        const bool isGhost = owner != nullptr && owner->GetName() == kGhostName;
        if (isPlayer || isGhost)
            m_record->offset.y -= kPlayerFitDrop;
    }
    return true;
}

// The class's prototype, which CreateComponent clones.
GenerateClassData(BoxCollider)
