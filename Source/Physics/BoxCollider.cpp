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
    static_assert(sizeof(T) % sizeof(std::uint32_t) == 0, "a record of 32-bit values");
    std::uint32_t a[sizeof(T) / sizeof(std::uint32_t)];
    std::uint32_t b[sizeof(T) / sizeof(std::uint32_t)];
    std::memcpy(a, &x, sizeof(T));
    std::memcpy(b, &y, sizeof(T));
    std::uint32_t difference = 0;
    for (std::size_t i = 0; i < sizeof(T) / sizeof(std::uint32_t); ++i) difference |= a[i] ^ b[i];
    return difference == 0;
}
}  // namespace

BoxCollider::BoxCollider() : Collider(TypeInfo(), kShapeBox)
{
    m_worldVertices.assign(BoxGeometry::kCorners, glm::vec3(0.0f));
}

BoxCollider::BoxCollider(const BoxCollider& other)
    : Collider(other), m_width(other.m_width), m_height(other.m_height)
{
    m_worldVertices.assign(BoxGeometry::kCorners, glm::vec3(0.0f));
    for (int i = 0; i < BoxGeometry::kCorners; ++i) m_geometry.normals[i] = other.m_geometry.normals[i];
}

BaseComponent* BoxCollider::Clone() const
{
    return new BoxCollider(*this);
}

PropertyGroup BoxCollider::BuildPropertyGroup()
{
    PropertyRange range;
    range.lower = PropertyValue::FromFloat(kEditorMinimumSide);
    range.upper = PropertyValue::FromFloat(std::numeric_limits<float>::max());
    auto side = [&range](float* value, const char* label)
    {
        PropertyField field;
        field.value = value;
        field.kind = kPropertyFloat;
        field.label = label;
        field.range = range;
        field.number = "64";
        return field;
    };
    PropertyGroup scale("Scale");
    scale.AddField(side(&m_width, "Width"));
    scale.AddField(side(&m_height, "Height"));
    PropertyGroup group("BoxCollider Data");
    group.AddGroup(std::move(scale));
    return group;
}

void BoxCollider::Save(DataNode& node) const
{
    node.SetName(GetClassName());
    node.AddVec2("Scale", m_width, m_height);
    node.AddUnsigned("CollisionGroup", m_group);
}

void BoxCollider::Load(const DataNode& node)
{
    node.GetVec2("Scale", m_width, m_height);
    node.GetUnsigned("CollisionGroup", m_group);
}

void BoxCollider::UpdateWorldShape(bool /*draw*/)
{
    const Transformation& transform = OwnerTransformation();
    const ShapeInputs inputs{transform.GetTranslation().x, transform.GetTranslation().y, transform.GetRotation(),
                             m_offset.x,                   m_offset.y,                   m_width,
                             m_height};
    if (m_shapeCurrent && SameBits(inputs, m_shapeInputs))
    {
        // The same inputs give the same shape, vertices and bounding box.
        return;
    }
    m_shapeCurrent = false;
    m_massCurrent = false;
    m_geometry = MakeBoxGeometry(glm::vec2(transform.GetTranslation()), transform.GetRotation(), m_offset,
                                 m_width, m_height);
    for (int i = 0; i < BoxGeometry::kCorners; ++i)
    {
        if (!std::isfinite(m_geometry.vertices[i].x) || !std::isfinite(m_geometry.vertices[i].y))
        {
            const GameObject* owner = GetOwner();
            throw Tracer::InvalidOperation(
                "the box collider of '" + (owner ? owner->GetName() : std::string("?")) +
                "' has left the finite world (its transform or size is not a number)");
        }
    }
    m_worldVertices.assign(m_geometry.vertices, m_geometry.vertices + BoxGeometry::kCorners);
    m_centroid = m_geometry.centroid;
    UpdateRotation();
    const glm::vec3 oldMin = m_box.GetMin();
    const glm::vec3 oldMax = m_box.GetMax();
    m_box.RefitFromVertices();
    NoteBoundsFrom(oldMin, oldMax);
    m_faces = MakeBoxFaces(m_geometry);
    m_shapeInputs = inputs;
    m_shapeCurrent = true;
}

void BoxCollider::ComputeMass(RigidBody& body)
{
    UpdateWorldShape(true);
    const int kind = body.GetPhysType();
    if (kind == kPhysStatic || kind == kPhysInfiniteMass)
    {
        body.SetInfiniteMass();
        return;
    }
    if (m_massCurrent)
    {
        body.SetMass(m_area);
        body.SetInverseMass(m_area != 0.0f ? 1.0f / m_area : 0.0f);
        body.SetInertia(m_inertia);
        body.SetInverseInertia(m_inertia != 0.0f ? 1.0f / m_inertia : 0.0f);
        return;
    }
    // The polygon formulas over the corners, each coordinate multiplied by the side it runs
    // along, so a w by h box weighs w^2 h^2: the game's tuning. The corners are taken about the
    // box's centre, so that neither value depends on where the box stands.
    float area = 0.0f;
    float moment = 0.0f;
    for (int i = 0; i < BoxGeometry::kCorners; ++i)
    {
        const int next = (i + 1) % BoxGeometry::kCorners;
        const glm::vec3 here = m_geometry.vertices[i] - m_geometry.centroid;
        const glm::vec3 there = m_geometry.vertices[next] - m_geometry.centroid;
        const float xi = here.x * m_width;
        const float yi = here.y * m_height;
        const float xn = there.x * m_width;
        const float yn = there.y * m_height;
        const float cross = xi * yn - xn * yi;
        area += 0.5f * (xn * yi - xi * yn);
        moment += std::abs((3.0f * xi * yn + 2.0f * xn * yn + xn * yi) * cross);
    }
    const float inertia = moment / kInertiaDivisor;
    m_area = area;
    m_inertia = inertia;
    m_massCurrent = m_shapeCurrent;
    body.SetMass(area);
    body.SetInverseMass(area != 0.0f ? 1.0f / area : 0.0f);
    body.SetInertia(inertia);
    body.SetInverseInertia(inertia != 0.0f ? 1.0f / inertia : 0.0f);
}

void BoxCollider::RebuildShape()
{
    m_shapeCurrent = false;
    m_massCurrent = false;
    m_worldVertices.assign(BoxGeometry::kCorners, glm::vec3(0.0f));
    for (glm::vec3& normal : m_geometry.normals) normal = glm::vec3(0.0f);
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
    if (!m_fitToken)
        m_fitToken = std::make_shared<char>(0);
    std::weak_ptr<char> alive = m_fitToken;
    engine->GetActionSystem().AddFrameDelay(
        kSkeletonFitDelayFrames,
        [this, alive]
        {
            if (alive.expired())
                return;
            GameObject* const current = GetOwner();
            if (current == nullptr || !current->HasComponent<C_SpineAnimation>())
                return;
            std::vector<glm::vec2> vertices;
            for (const glm::vec3& vertex : current->GetComponent<C_SpineAnimation>()->GetWorldVertices())
                vertices.emplace_back(vertex);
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
    if (width == 0.0f || (fitHeight && height == 0.0f))
        return false;

    m_offset.x = middle.x;
    m_width = width;
    if (fitHeight)
    {
        m_height = height;
        m_offset.y = middle.y;
        const bool isPlayer = owner != nullptr && owner->GetArchetypeBinding().HasArchetype() &&
                              owner->GetArchetypeBinding().GetArchetypeName() == kPlayerArchetype;
        const bool isGhost = owner != nullptr && owner->GetName() == kGhostName;
        if (isPlayer || isGhost)
            m_offset.y -= kPlayerFitDrop;
    }
    return true;
}

// The class's prototype, which CreateComponent clones.
GenerateClassData(BoxCollider)
