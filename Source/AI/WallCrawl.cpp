/*
 * Makes an object crawl along the edges of the boxes it touches. A contact reaching OnCollision
 * while it is unattached leads to AttachToSurface, which takes one face or, through BuildOutline,
 * the merged outline of touching boxes, samples it into m_samples and finds the parameters m_t1
 * and m_t2 nearest two corners of the crawler. Update then moves both parameters by the same step,
 * and PlaceOnOutline turns them into rotation and position. Initialize must come first, since it
 * finds the transformation and collider used by the rest.
 */
#include "AI/WallCrawl.h"

#include <cmath>
#include <limits>
#include <set>

// The geometry library's union trips a false "may be used uninitialised" in its rescaling policy.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop
#include <glm/geometric.hpp>

#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/Curves.h"
#include "Physics/AABB.h"
#include "Physics/BoxCollider.h"
#include "Physics/BroadPhase.h"
#include "Physics/CollisionData.h"
#include "Physics/PhysicsWorld.h"
#include "Physics/RigidBody.h"

namespace
{
namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point>;  // clockwise, closed
using MultiPolygon = bg::model::multi_polygon<Polygon>;

// The crawler's "up" leans 45 degrees from its own box's bottom edge.
constexpr float kUpAngle = 0.7853982f;  // radians
// Outline points are sampled ten times more finely than the outline when looking for the
// crawler's corners.
constexpr float kCornerSearchDensity = 10.0f;

// The face of a box named by corner bits: left, top, bottom, right.
bool FaceOfCornerBits(std::uint32_t bits, int& first, int& second)
{
    // Corners are numbered round the box, so each face is a pair of neighbours and 3 to 0 closes
    // the ring. Bits naming more than one face match no case; the function then returns false and
    // leaves both outputs untouched.
    switch (bits)
    {
    case Collider::kTouchingLeftBits: first = 0; second = 1; return true;
    case Collider::kTouchingTopBits: first = 1; second = 2; return true;
    case Collider::kGroundedBits: first = 3; second = 0; return true;
    case Collider::kTouchingRightBits: first = 2; second = 3; return true;
    default: return false;
    }
}

float SegmentDistance(const glm::vec2& point, const glm::vec2& a, const glm::vec2& b)
{
    const glm::vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // The projection onto the line is clamped to the segment's ends, and a segment of no length
    // counts as its start point. For the point (5, 3) and the segment (0, 0) to (4, 0), 20 / 16 =
    // 1.25 becomes 1, so the distance is measured to (4, 0).
    const float s = lengthSquared > 0.0f ? glm::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(point - (a + ab * s));
}

Polygon BoxPolygon(const AABB& box)
{
    Polygon polygon;
    bg::convert(bg::model::box<Point>(Point(box.GetMin().x, box.GetMin().y), Point(box.GetMax().x, box.GetMax().y)),
                polygon);
    return polygon;
}

bool Intersects(const AABB& a, const AABB& b)
{
    // The comparisons include equality, so boxes that only share an edge or a corner count as
    // touching: spans 0 to 64 and 64 to 128 meet at 64. Rows of adjoining boxes depend on this to
    // join into one outline.
    return a.GetMin().x <= b.GetMax().x && b.GetMin().x <= a.GetMax().x && a.GetMin().y <= b.GetMax().y &&
           b.GetMin().y <= a.GetMax().y;
}
} // namespace

GenerateClassData(WallCrawl)

WallCrawl::WallCrawl() : Component<WallCrawl>(TypeInfo()) {}

WallCrawl::WallCrawl(const WallCrawl& other) : Component<WallCrawl>(other) { CopyCrawlState(other); }

// The cached transformation and collider are left out because they belong to the owner; Initialize
// looks them up.
void WallCrawl::CopyCrawlState(const WallCrawl& other)
{
    m_up = other.m_up;
    m_offset = other.m_offset;
    m_pointA = other.m_pointA;
    m_pointB = other.m_pointB;
    m_direction = other.m_direction;
    m_t1 = other.m_t1;
    m_t2 = other.m_t2;
    // Only the pointer is copied, so both crawlers share one list. That works because attaching
    // builds a new list and does not alter the old one.
    m_samples = other.m_samples;
    m_surface = other.m_surface;
    m_surfaceCollider = other.m_surfaceCollider;
    m_outlineLength = other.m_outlineLength;
    m_distance = other.m_distance;
    m_counterClockwise = other.m_counterClockwise;
    m_singleSurface = other.m_singleSurface;
    m_speed = other.m_speed;
    m_maskAdded = other.m_maskAdded;
}

BaseComponent* WallCrawl::CopyStateFrom(const BaseComponent* other)
{
    const auto& recorded = *static_cast<const WallCrawl*>(other);
    // Rewound to before it attached, the crawler lets go: it touches the surface's group again and
    // falls, so that it can attach anew; brought forward onto a surface, it ignores that group.
    if (m_collider != nullptr && IsAttached() != recorded.IsAttached())
    {
        RigidBody* body = GetOwner() != nullptr && GetOwner()->HasComponent<RigidBody>() ? GetOwner()->GetComponent<RigidBody>() : nullptr;
        if (IsAttached())
        {
            // Only the bits that attaching added are cleared. If the mask was 0100 and the
            // surface's group 0110, m_maskAdded is 0010, and clearing it gives back 0100 with the
            // earlier bit kept.
            m_collider->SetIgnoreMask(m_collider->GetIgnoreMask() & ~m_maskAdded);
            if (body != nullptr)
                body->SetUsesGravity(true);
        }
        else
        {
            m_collider->SetIgnoreMask(m_collider->GetIgnoreMask() | recorded.m_maskAdded);
            if (body != nullptr)
                body->SetUsesGravity(false);
        }
    }
    // This comes after the mask and gravity changes, which compare the old state with the recorded
    // one and need this crawler's own m_maskAdded before it is overwritten.
    CopyCrawlState(recorded);
    return this;
}

PropertyGroup WallCrawl::BuildPropertyGroup()
{
    // Each field stores the address of a member, so the group must not be used after this
    // component is gone.
    auto field = [](void* value, int kind, const char* label, PropertyValue lower, PropertyValue upper,
                    const char* number) {
        PropertyField f;
        f.value = value;
        f.kind = kind;
        f.label = label;
        f.range.lower = lower;
        f.range.upper = upper;
        f.number = number;
        PropertyGroup group(label);
        group.AddField(f);
        return group;
    };
    PropertyGroup group("WallCrawl");
    const float largest = std::numeric_limits<float>::max();
    group.AddGroup(field(&m_speed, kPropertyFloat, "Speed", PropertyValue::FromFloat(-largest),
                         PropertyValue::FromFloat(largest), "300"));
    group.AddGroup(field(&m_counterClockwise, kPropertyBool, "CounterClockwise", PropertyValue::FromInt(0),
                         PropertyValue::FromInt(1), "true"));
    group.AddGroup(field(&m_singleSurface, kPropertyBool, "SingleSurface", PropertyValue::FromInt(0),
                         PropertyValue::FromInt(1), "false"));
    return group;
}

void WallCrawl::Initialize()
{
    m_transformation = GetOwner()->GetComponent<TransformComponent>();
    m_collider = GetOwner()->GetComponent<BoxCollider>();
    // The callback captures this object, so Shutdown has to remove it before the component is
    // destroyed.
    m_collider->AddCollisionCallback(this, [this](CollisionData& data) { return OnCollision(data); });
}

void WallCrawl::Shutdown()
{
    if (m_collider != nullptr)
        m_collider->RemoveCollisionCallback(this);
}

bool WallCrawl::OnCollision(CollisionData& data)
{
    GameObject* other = data.objectA == GetOwner() ? data.objectB : data.objectA;
    // Once attached, further contacts are ignored, so the crawler keeps to its first surface until
    // CopyStateFrom releases it.
    if (!IsAttached() && other != nullptr)
        AttachToSurface(other, data);
    return false;
}

void WallCrawl::AttachToSurface(GameObject* surface, const CollisionData& data)
{
    if (!surface->HasComponent<BoxCollider>())
        return;
    GetOwner()->GetComponent<RigidBody>()->SetUsesGravity(false);
    m_surface = surface;
    m_surfaceCollider = surface->GetComponent<BoxCollider>();

    // Without contact points the crawler's own position stands in, which makes the offset computed
    // below zero and puts its centre on the outline. Otherwise the contacts are averaged: (0, 64)
    // and (32, 64) give (16, 64).
    glm::vec2 contact(m_transformation->GetTranslation());
    if (data.count > 0)
    {
        glm::vec2 sum(0.0f);
        for (int i = 0; i < data.count; ++i)
            sum += glm::vec2(data.contacts[i].position);
        contact = sum / static_cast<float>(data.count);
    }

    Outline outline;
    const std::vector<glm::vec3>& box = m_surfaceCollider->GetWorldVertices();
    if (m_singleSurface && box.size() >= 4)
    {
        int first = 0;
        int second = 0;
        if (!FaceOfCornerBits(m_surfaceCollider->GetCornerBits(), first, second))
        {
            // The bits name several faces (the box met several contacts this step): take the face
            // nearest the contact.
            float best = std::numeric_limits<float>::max();
            for (int i = 0; i < 4; ++i)
            {
                const int j = (i + 1) % 4;
                const float d = SegmentDistance(contact, glm::vec2(box[static_cast<std::size_t>(i)]),
                                                glm::vec2(box[static_cast<std::size_t>(j)]));
                if (d < best)
                {
                    best = d;
                    first = i;
                    second = j;
                }
            }
        }
        outline = {box[static_cast<std::size_t>(first)], box[static_cast<std::size_t>(second)]};
        m_outlineLength = glm::length(glm::vec2(outline[1] - outline[0]));
    }
    else if (!m_singleSurface)
    {
        outline = BuildOutline(m_outlineLength);
    }

    // One sample every kSampleSpacing units; a single face samples its one segment.
    auto samples = std::make_shared<Outline>();
    // A full outline has a segment from each point to the next, wrapping from the last to the
    // first. A single face has two points but only one segment, as the wrap would walk the same
    // face back again.
    const std::size_t segments = m_singleSurface ? std::min<std::size_t>(outline.size(), 1) : outline.size();
    for (std::size_t i = 0; i < segments && outline.size() >= 2; ++i)
    {
        const glm::vec3& cur = outline[i];
        const glm::vec3& next = outline[(i + 1) % outline.size()];
        const float length = glm::length(glm::vec2(next - cur));
        // The merged ring is closed, repeating its first point at the end, so its wrapping segment
        // has no length. Skipping it avoids duplicate samples and a division by zero in the loop
        // below.
        if (!(length > 0.0f))
            continue;
        // The end point is left out because the next segment starts with it. A segment four
        // spacings long gives samples at 0, 0.25, 0.5 and 0.75.
        for (float s = 0.0f; s < 1.0f; s += kSampleSpacing / length)
            samples->push_back(cur + (next - cur) * s);
    }
    m_samples = samples;
    // OutlinePoint needs at least one sample, and Update divides by the outline length.
    if (m_samples->empty() || !(m_outlineLength > 0.0f))
        return;

    const std::vector<glm::vec3>& own = m_collider->GetWorldVertices();
    if (own.size() >= 4)
    {
        // Corners 0 and 3 are the ends of the bottom edge, the pair FaceOfCornerBits returns for
        // the grounded bits. These two points are what later ride on the outline.
        const glm::vec3 a = own[0];
        const glm::vec3 b = own[3];
        float bestA = std::numeric_limits<float>::max();
        float bestB = std::numeric_limits<float>::max();
        // With 50 samples the step is 1 / 500 = 0.002, so about 500 points are tried. The search
        // is exhaustive but runs only when attaching.
        const float step = 1.0f / (kCornerSearchDensity * static_cast<float>(m_samples->size()));
        for (float v = 0.0f; v < 1.0f; v += step)
        {
            const glm::vec3 point = OutlinePoint(v);
            const float da = glm::length(glm::vec2(point - a));
            const float db = glm::length(glm::vec2(point - b));
            // The strict comparison keeps the lowest parameter when several points are equally
            // near.
            if (da < bestA)
            {
                bestA = da;
                m_t1 = v;
            }
            if (db < bestB)
            {
                bestB = db;
                m_t2 = v;
            }
        }
    }

    // The sign of the x scale goes with the direction of travel: it is mirrored here when the
    // parameters will fall, and flipped again whenever Update reverses the direction.
    if (!m_counterClockwise)
        m_transformation->SetScaleOnX(-m_transformation->GetScale().x);
    m_offset = glm::vec2(m_transformation->GetTranslation()) - contact;
    // This distance from contact to centre is kept for the whole crawl; PlaceOnOutline uses it to
    // hold the crawler off the outline.
    m_distance = glm::length(m_offset);
    // The new bits must be worked out before the next line merges the group into the mask;
    // afterwards the difference would be empty and detaching could not undo it.
    m_maskAdded = m_surfaceCollider->GetCollisionGroup() & ~m_collider->GetIgnoreMask();
    m_collider->SetIgnoreMask(m_collider->GetIgnoreMask() | m_surfaceCollider->GetCollisionGroup());
}

WallCrawl::Outline WallCrawl::BuildOutline(float& outlineLength) const
{
    // Cleared first so that each early return reports a length of zero along with its empty
    // outline.
    outlineLength = 0.0f;
    Engine* engine = GetEngine();
    if (engine == nullptr || m_collider == nullptr)
        return {};
    const std::vector<AABB*>& boxes = engine->GetPhysicsWorld().GetBroadPhase().GetBoxes();
    const AABB* own = &m_collider->GetAABB();

    // Flood fill over touching bounding boxes, from the crawler's own box; list positions keep
    // the order the same on every run.
    std::set<std::size_t> visited;
    std::vector<const AABB*> stack = {own};
    std::vector<const AABB*> connected;
    // The crawler's own box counts as seen from the start, so it is used to find neighbours but is
    // not entered in visited, and the merged shape leaves it out.
    std::set<const AABB*> seen = {own};
    while (!stack.empty())
    {
        const AABB* box = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < boxes.size(); ++i)
        {
            const AABB* candidate = boxes[i];
            // Marking a box as seen when it is pushed means it is pushed once, which ends the loop
            // even where boxes touch in a circle. A box that the crawler does not touch itself is
            // still reached through its neighbours.
            if (seen.count(candidate) != 0 || !Intersects(*box, *candidate))
                continue;
            seen.insert(candidate);
            visited.insert(i);
            stack.push_back(candidate);
        }
    }
    if (visited.empty())
        return {};

    MultiPolygon merged;
    for (std::size_t i : visited)
    {
        MultiPolygon next;
        // The union needs an output separate from its inputs, hence the second shape that is moved
        // back. Shared edges disappear: two 64-unit squares side by side become one 128 by 64
        // rectangle with a perimeter of 384.
        bg::union_(merged, BoxPolygon(*boxes[i]), next);
        merged = std::move(next);
    }
    if (merged.empty())
        return {};

    // The ring to walk: the polygon that holds the surface's box, else the last one.
    const Polygon* walked = &merged.back();
    if (m_surfaceCollider != nullptr)
    {
        const AABB& surface = m_surfaceCollider->GetAABB();
        const Point centre((surface.GetMin().x + surface.GetMax().x) / 2.0, (surface.GetMin().y + surface.GetMax().y) / 2.0);
        for (const Polygon& polygon : merged)
        {
            // Blocks joined only through the crawler's own box, or only at a corner, can remain
            // separate polygons, so the one with the surface's centre is looked for. The pointer
            // stays valid because merged is not changed after this.
            if (bg::covered_by(centre, polygon))
                walked = &polygon;
        }
    }
    Outline outline;
    // Only the outer ring is walked; holes enclosed by the boxes are ignored.
    for (const Point& point : walked->outer())
        outline.emplace_back(static_cast<float>(point.x()), static_cast<float>(point.y()), 1.0f);
    // The length the parameters are measured against is the length of the ring walked.
    outlineLength = static_cast<float>(bg::perimeter(walked->outer()));
    return outline;
}

glm::vec3 WallCrawl::OutlinePoint(float t) const
{
    const Outline& points = *m_samples;
    const std::size_t n = points.size();
    if (n == 1)
        return points.front();
    // The parameter runs over sample indices, not exact length: with 101 samples, t = 0.505 gives
    // x = 50.5, so i = 50 and u = 0.5, halfway between samples 50 and 51. Callers must pass t from
    // 0 to 1 and have a filled sample list.
    const float x = static_cast<float>(n - 1) * t;
    const long i = std::min(static_cast<long>(x), static_cast<long>(n) - 1);
    const float u = x - static_cast<float>(i);
    auto at = [&points, n](long index) {
        // Neighbours beyond either end repeat the end sample, so the curve can be evaluated at t =
        // 0 and t = 1 without reading outside the list.
        return points[static_cast<std::size_t>(std::clamp(index, 0L, static_cast<long>(n) - 1))];
    };
    return CatmullRomVec3(at(i - 1), at(i), at(i + 1), at(i + 2), u);
}

void WallCrawl::Update(float* dt)
{
    // A step along the outline each update; a frame without time (a level waiting for its first
    // input) takes none.
    if (dt != nullptr && *dt == 0.0f)
        return;
    if (!IsAttached() || !m_samples || m_samples->empty() || !(m_outlineLength > 0.0f))
        return;
    // The position is set directly from the outline, so any velocity left over would let physics
    // push the crawler off it.
    GetOwner()->GetComponent<RigidBody>()->SetVelocity3(glm::vec3(0.0f));
    // The step is a fraction of the whole outline and uses the fixed kFrameStep rather than the
    // time passed in. At speed 300 on an outline of 1500 units it is 0.2 times kFrameStep, and a
    // longer outline gives a smaller fraction for the same ground speed.
    const float step = m_speed * kFrameStep / m_outlineLength;
    if (m_singleSurface &&
        (m_t1 + step > 1.0f || m_t1 - step < 0.0f || m_t2 + step > 1.0f || m_t2 - step < 0.0f))
    {
        m_counterClockwise = !m_counterClockwise;
        m_transformation->SetScaleOnX(-m_transformation->GetScale().x);
    }
    if (m_counterClockwise)
    {
        // Rising parameters follow the order of the outline's points. Each one wraps by itself, so
        // one corner can pass the seam before the other: 0.998 plus 0.004 becomes 0.002. A single
        // subtraction is enough for steps from 0 to 1.
        m_t1 += step;
        m_t2 += step;
        if (m_t1 > 1.0f)
            m_t1 -= 1.0f;
        if (m_t2 > 1.0f)
            m_t2 -= 1.0f;
    }
    else
    {
        // The same walk in the opposite order, where 0.002 minus 0.004 becomes 0.998. Equal steps
        // keep the gap between the two corners' parameters constant, apart from the wrap.
        m_t1 -= step;
        m_t2 -= step;
        if (m_t1 < 0.0f)
            m_t1 += 1.0f;
        if (m_t2 < 0.0f)
            m_t2 += 1.0f;
    }
    PlaceOnOutline();
}

void WallCrawl::PlaceOnOutline()
{
    m_pointA = OutlinePoint(m_t1);
    m_pointB = OutlinePoint(m_t2);
    m_direction = NormalizeVec3(m_pointB - m_pointA);
    // The crawler is turned so that the line from the first corner point to the second gives its
    // angle, which makes it tilt gradually while its corners are on different sides of a bend.
    m_transformation->SetRotation(std::atan2(m_direction.y, m_direction.x));
    const std::vector<glm::vec3>& own = m_collider->GetWorldVertices();
    if (own.size() < 4)
        return;
    const glm::vec3 e = NormalizeVec3(own[3] - own[0]);
    const float c = std::cos(kUpAngle);
    const float s = std::sin(kUpAngle);
    // Rotates the bottom edge's unit vector by 45 degrees in the plane: an edge along (1, 0) gives
    // an up of about (0.707, 0.707).
    m_up = glm::vec3(c * e.x - s * e.y, s * e.x + c * e.y, e.z);
    // The centre goes at the midpoint of the two corner points, pushed along up by the distance
    // kept from attaching. With midpoint (100, 64) and distance 45.25 it lands at about (132, 96).
    m_transformation->SetTranslation((m_pointA.x + m_pointB.x) / 2.0f + m_up.x * m_distance,
                                     (m_pointA.y + m_pointB.y) / 2.0f + m_up.y * m_distance);
}

void WallCrawl::Save(DataNode& node) const
{
    // Only the three settings are saved. The surface, samples and parameters are not, as
    // AttachToSurface works them out from a contact.
    Component<WallCrawl>::Save(node);
    node.AddFloat("Speed", m_speed);
    node.AddBool("CounterClockwise", m_counterClockwise);
    node.AddBool("SingleSurface", m_singleSurface);
}

void WallCrawl::Load(const DataNode& node)
{
    node.GetFloat("Speed", m_speed);
    node.GetBool("CounterClockwise", m_counterClockwise);
    node.GetBool("SingleSurface", m_singleSurface);
}
