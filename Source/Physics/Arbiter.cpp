#include "Physics/Arbiter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "Engine/Objects/Transformation.h"
#include "Physics/Collider.h"
#include "Physics/NarrowPhase.h"
#include "Physics/RigidBody.h"

namespace
{
glm::vec3 Translation(const RigidBody& body)
{
    const Transformation* transformation = body.GetTransformation();
    return transformation != nullptr ? transformation->GetTranslation() : glm::vec3(0.0f);
}

// Offset of a contact from a body's translation; the third component is the point's z - 1,
// so that the homogeneous 1 of world points drops out.
glm::vec3 Offset(const glm::vec3& position, const RigidBody& body)
{
    const glm::vec3 translation = Translation(body);
    return glm::vec3(position.x - translation.x, position.y - translation.y, position.z - 1.0f);
}

// 1 / k, or no mass at all when nothing can move along the direction (k is 0 or not finite).
float EffectiveMass(float k)
{
    return (k > 0.0f && k < std::numeric_limits<float>::infinity()) ? 1.0f / k : 0.0f;
}

float Cross(const glm::vec3& r, const glm::vec3& p)
{
    return r.x * p.y - r.y * p.x;
}

// Impulse P applied at the two offsets: the first body gets -P, the second +P. Only bodies of
// kind 1 turn.
void ApplyPair(RigidBody& first, RigidBody& second, const glm::vec3& r1, const glm::vec3& r2,
               const glm::vec3& p)
{
    first.SetVelocity3(first.GetVelocity3() - first.GetInverseMass() * p);
    if (first.GetPhysType() == kPhysRotating)
        first.SetAngularVelocity(first.GetAngularVelocity() - first.GetInverseInertia() * Cross(r1, p));
    second.SetVelocity3(second.GetVelocity3() + second.GetInverseMass() * p);
    if (second.GetPhysType() == kPhysRotating)
        second.SetAngularVelocity(second.GetAngularVelocity() + second.GetInverseInertia() * Cross(r2, p));
}
}  // namespace

bool Arbiter::ComesFirst(const Collider& x, const Collider& y)
{
    return x.GetBody()->GetSequence() <= y.GetBody()->GetSequence();
}

Arbiter::Arbiter(Collider* x, Collider* y)
{
    Build(x, y);
}

void Arbiter::Build(Collider* x, Collider* y)
{
    Build(*x->GetRecord(), *y->GetRecord());
}

void Arbiter::Build(ColliderRecord& x, ColliderRecord& y)
{
    ColliderRecord* first = &x;
    ColliderRecord* second = &y;
    if (first->body->GetSequence() > second->body->GetSequence())
        std::swap(first, second);
    m_first = first->body;
    m_second = second->body;
    m_recordA = first;
    m_recordB = second;
    Collide(*first, *second, m_data);
    m_contactCount = m_data.count;
}

Arbiter::Arbiter(RigidBody* first, RigidBody* second, const CollisionData& data)
    : m_first(first), m_second(second), m_contactCount(data.count), m_data(data)
{
}


void Arbiter::PreStep(float dt)
{
    if (m_first == nullptr || m_second == nullptr || m_contactCount == 0)
        return;
    RigidBody& first = *m_first;
    RigidBody& second = *m_second;
    const float inverseMasses = first.GetInverseMass() + second.GetInverseMass();
    for (int i = 0; i < m_contactCount; ++i)
    {
        Contact& c = m_data.contacts[i];
        c.r1 = Offset(c.position, first);
        c.r2 = Offset(c.position, second);

        const float r1n = glm::dot(c.r1, c.normal);
        const float r2n = glm::dot(c.r2, c.normal);
        const float kNormal = inverseMasses + first.GetInverseInertia() * (glm::dot(c.r1, c.r1) - r1n * r1n) +
                              second.GetInverseInertia() * (glm::dot(c.r2, c.r2) - r2n * r2n);
        c.massNormal = EffectiveMass(kNormal);

        const glm::vec3 tangent(c.normal.y, -c.normal.x, 0.0f);
        const float r1t = glm::dot(c.r1, tangent);
        const float r2t = glm::dot(c.r2, tangent);
        const float kTangent = inverseMasses +
                               first.GetInverseInertia() * (glm::dot(c.r1, c.r1) - r1t * r1t) +
                               second.GetInverseInertia() * (glm::dot(c.r2, c.r2) - r2t * r2t);
        c.massTangent = EffectiveMass(kTangent);

        c.bias = -(kBiasFactor / dt) * std::min(c.separation + kAllowedPenetration, 0.0f);

        // Fresh contacts carry no impulse: applying zero would change no velocity.
        if (c.Pn != 0.0f || c.Pt != 0.0f)
        {
            const glm::vec3 warmStart = c.Pn * c.normal + c.Pt * tangent;
            ApplyPair(first, second, c.r1, c.r2, warmStart);
        }
    }
}

float Arbiter::ChooseFriction() const
{
    // Off while either box of the pair touches a wall with both corners of one side, whichever
    // of the two bodies came first: a body slides down a wall alike on both sides of the pair.
    for (const Collider* box : {m_data.colliderA, m_data.colliderB})
    {
        if (box == nullptr)
            continue;
        const ColliderRecord& record = Collider::CurrentRecord(box == m_data.colliderA ? m_recordA : m_recordB, *box);
        if (record.shapeKind == Collider::kShapeBox && (Collider::HasAllBits(record, Collider::kTouchingRightBits) ||
                                                        Collider::HasAllBits(record, Collider::kTouchingLeftBits)))
            return 0.0f;
    }
    return kFriction;
}

void Arbiter::ApplyImpulse()
{
    if (m_first == nullptr || m_second == nullptr)
        return;
    RigidBody& first = *m_first;
    RigidBody& second = *m_second;
    const float friction = ChooseFriction();
    for (int i = 0; i < m_contactCount; ++i)
    {
        Contact& c = m_data.contacts[i];
        c.r1 = Offset(c.position, first);
        c.r2 = Offset(c.position, second);

        // A separating first contact ends the pass for this arbiter: the bodies are leaving.
        const float vn = glm::dot(second.GetVelocity3() - first.GetVelocity3(), c.normal);
        if (vn > 0.0f)
            return;

        float dPn = c.massNormal * (c.bias - vn);
        const float pn = std::max(c.Pn + dPn, 0.0f);
        dPn = pn - c.Pn;
        c.Pn = pn;
        ApplyPair(first, second, c.r1, c.r2, dPn * c.normal);

        const float w1 = first.GetAngularVelocity();
        const float w2 = second.GetAngularVelocity();
        const glm::vec3 dv = second.GetVelocity3() + glm::vec3(-w2 * c.r2.y, w2 * c.r2.x, 0.0f) -
                             first.GetVelocity3() - glm::vec3(-w1 * c.r1.y, w1 * c.r1.x, 0.0f);
        glm::vec3 tangent = dv - c.normal * glm::dot(dv, c.normal);
        const float tangentLength = glm::length(tangent);
        if (tangentLength != 0.0f)
            tangent /= tangentLength;

        const float vt = glm::dot(dv, tangent);
        const float limit = friction * c.Pn;
        const float pt = std::clamp(c.Pt - c.massTangent * vt, -limit, limit);
        const float dPt = pt - c.Pt;
        c.Pt = pt;
        ApplyPair(first, second, c.r1, c.r2, dPt * tangent);
    }
}

// The impulse passes.

namespace
{
// Every run of any solver draws its own stamp, so a body's slot from an earlier run never
// passes for a current one.
std::atomic<std::uint64_t> g_solverStamps{0};
}  // namespace

void ContactSolver::Begin()
{
    m_bodies.clear();
    m_bodyLinks.clear();
    m_points.clear();
    m_pairs.clear();
    m_pairArbiters.clear();
    m_stamp = g_solverStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint32_t ContactSolver::SlotOf(RigidBody& body)
{
    if (body.m_solverStamp != m_stamp)
    {
        body.m_solverStamp = m_stamp;
        body.m_solverSlot = static_cast<std::uint32_t>(m_bodies.size());
        const glm::vec3& v = body.GetVelocity3();
        const bool rotating = body.GetPhysType() == kPhysRotating;
        const bool plain = !rotating && body.GetAngularVelocity() == 0.0f && v.z == 0.0f && std::isfinite(v.x) &&
                           std::isfinite(v.y) && std::isfinite(body.GetInverseMass());
        m_bodies.push_back(Body{v, body.GetAngularVelocity(), body.GetInverseMass(), body.GetInverseInertia(),
                                rotating, plain});
        m_bodyLinks.push_back(&body);
    }
    return body.m_solverSlot;
}

void ContactSolver::Add(Arbiter& arbiter, bool offsetsCurrent)
{
    RigidBody& first = *arbiter.GetFirstBody();
    RigidBody& second = *arbiter.GetSecondBody();
    Pair pair;
    pair.first = SlotOf(first);
    pair.second = SlotOf(second);
    pair.begin = static_cast<std::uint32_t>(m_points.size());
    pair.friction = arbiter.ChooseFriction();
    CollisionData& data = arbiter.GetData();
    pair.contacts = data.contacts;
    // The shortened pass needs both bodies plain and every normal along one axis.
    int axis = m_bodies[pair.first].plain && m_bodies[pair.second].plain ? -2 : -1;
    for (int i = 0; i < arbiter.GetContactCount(); ++i)
    {
        Contact& c = data.contacts[i];
        // The passes read the offsets from the contact; nothing else reads them before Finish,
        // which would write these same values.
        if (!offsetsCurrent)
        {
            c.r1 = Offset(c.position, first);
            c.r2 = Offset(c.position, second);
        }
        const Contact& point = c;
        const bool finite = std::isfinite(point.r1.x) && std::isfinite(point.r1.y) && std::isfinite(point.r2.x) &&
                            std::isfinite(point.r2.y) && std::isfinite(c.massNormal) &&
                            std::isfinite(c.massTangent) && std::isfinite(c.bias) && std::isfinite(c.Pn) &&
                            std::isfinite(c.Pt);
        int along = -1;
        if (c.normal.z == 0.0f && c.normal.y == 0.0f && (c.normal.x == 1.0f || c.normal.x == -1.0f))
            along = 0;
        else if (c.normal.z == 0.0f && c.normal.x == 0.0f && (c.normal.y == 1.0f || c.normal.y == -1.0f))
            along = 1;
        if (!finite || along < 0 || (axis >= 0 && axis != along))
            axis = -1;
        else if (axis == -2)
            axis = along;
        m_points.push_back(Point{c.Pn, c.Pt, c.massNormal, c.massTangent, c.bias, along >= 0 ? c.normal[along] : 0.0f});
    }
    pair.axis = axis;
    pair.end = static_cast<std::uint32_t>(m_points.size());
    m_pairs.push_back(pair);
    m_pairArbiters.push_back(&arbiter);
}

namespace
{
// Squares of magnitudes in this range are normal floats, so the square root of the square gives
// the magnitude back exactly.
constexpr float kExactSquareLow = 1.0e-18f;
constexpr float kExactSquareHigh = 1.0e18f;

// The unit sliding direction, exactly as dividing t by its length gives it. When at most one
// component is non-zero (every contact between unrotated boxes), its length is that component's
// magnitude and the division yields +-1 and the zeros as they are, so the square root and the
// three divisions can be skipped without changing a bit.
inline glm::vec3 UnitSliding(const glm::vec3& t)
{
    const bool xZero = t.x == 0.0f;
    const bool yZero = t.y == 0.0f;
    const bool zZero = t.z == 0.0f;
    const int nonZero = (xZero ? 0 : 1) + (yZero ? 0 : 1) + (zZero ? 0 : 1);
    if (nonZero == 0)
        return t;
    if (nonZero == 1)
    {
        const float magnitude = std::abs(xZero ? (yZero ? t.z : t.y) : t.x);
        if (magnitude >= kExactSquareLow && magnitude <= kExactSquareHigh)
            return glm::vec3(xZero ? t.x : std::copysign(1.0f, t.x), yZero ? t.y : std::copysign(1.0f, t.y),
                             zZero ? t.z : std::copysign(1.0f, t.z));
    }
    glm::vec3 unit = t;
    const float length = glm::length(t);
    if (length != 0.0f)
        unit /= length;
    return unit;
}

template <class Body>
inline __attribute__((always_inline)) void ApplyPairTo(Body& first, Body& second, const glm::vec3& r1, const glm::vec3& r2, const glm::vec3& p)
{
    first.velocity = first.velocity - first.inverseMass * p;
    if (first.rotating)
        first.angularVelocity = first.angularVelocity - first.inverseInertia * Cross(r1, p);
    second.velocity = second.velocity + second.inverseMass * p;
    if (second.rotating)
        second.angularVelocity = second.angularVelocity + second.inverseInertia * Cross(r2, p);
}
}  // namespace

namespace
{
// The sliding part of a contact's impulse, as Arbiter::ApplyImpulse computes it, after the
// normal part.
template <class Body, class Point, class Reach>
inline __attribute__((always_inline)) void SolveSliding(Body& first, Body& second, Point& c, const Reach& g,
                                                        float friction)
{
    const float w1 = first.angularVelocity;
    const float w2 = second.angularVelocity;
    const glm::vec3 dv = second.velocity + glm::vec3(-w2 * g.r2.y, w2 * g.r2.x, 0.0f) - first.velocity -
                         glm::vec3(-w1 * g.r1.y, w1 * g.r1.x, 0.0f);
    const glm::vec3 tangent = UnitSliding(dv - g.normal * glm::dot(dv, g.normal));

    const float vt = glm::dot(dv, tangent);
    const float limit = friction * c.Pn;
    const float pt = std::clamp(c.Pt - c.massTangent * vt, -limit, limit);
    const float dPt = pt - c.Pt;
    c.Pt = pt;
    ApplyPairTo(first, second, g.r1, g.r2, dPt * tangent);
}

// One pass over a pair's contacts, exactly as Arbiter::ApplyImpulse. False ends the pair's pass.
template <class Body, class Point, class Reach>
inline __attribute__((always_inline)) bool SolveContact(Body& first, Body& second, Point& c, const Reach& g,
                                                        float friction)
{
    const float vn = glm::dot(second.velocity - first.velocity, g.normal);
    if (vn > 0.0f)
        return false;

    float dPn = c.massNormal * (c.bias - vn);
    const float pn = std::max(c.Pn + dPn, 0.0f);
    dPn = pn - c.Pn;
    c.Pn = pn;
    ApplyPairTo(first, second, g.r1, g.r2, dPn * g.normal);
    SolveSliding(first, second, c, g, friction);
    return true;
}

// The same pass for a pair whose normal lies exactly along axis A (its other components 0) and
// whose bodies neither turn nor spin and move only in x and y. Every term that the full
// formulas multiply by a zero component is a zero, the sliding direction is +-1 along the other
// axis or nothing, so only the non-zero terms are computed. The results are the same numbers;
// at most a zero may come out with the other sign, which no later step tells apart.
template <int A, class Body, class Point, class Reach>
inline __attribute__((always_inline)) bool SolveAxisContact(Body& first, Body& second, Point& c, const Reach* g,
                                                            float friction)
{
    constexpr int B = 1 - A;
    const float s = c.sign;
    const float vn = (second.velocity[A] - first.velocity[A]) * s;
    if (vn > 0.0f)
        return false;

    float dPn = c.massNormal * (c.bias - vn);
    const float pn = std::max(c.Pn + dPn, 0.0f);
    dPn = pn - c.Pn;
    c.Pn = pn;
    const float p = dPn * s;
    first.velocity[A] = first.velocity[A] - first.inverseMass * p;
    second.velocity[A] = second.velocity[A] + second.inverseMass * p;

    const float dvB = second.velocity[B] - first.velocity[B];
    float along = 0.0f;
    if (dvB != 0.0f)
    {
        const float magnitude = std::abs(dvB);
        if (magnitude < kExactSquareLow || magnitude > kExactSquareHigh)
        {
            SolveSliding(first, second, c, *g, friction);
            return true;
        }
        along = std::copysign(1.0f, dvB);
    }
    const float vt = dvB * along;
    const float limit = friction * c.Pn;
    const float pt = std::clamp(c.Pt - c.massTangent * vt, -limit, limit);
    const float dPt = pt - c.Pt;
    c.Pt = pt;
    const float q = dPt * along;
    first.velocity[B] = first.velocity[B] - first.inverseMass * q;
    second.velocity[B] = second.velocity[B] + second.inverseMass * q;
    return true;
}
}  // namespace

void ContactSolver::Solve(int iterations)
{
    Body* const bodies = m_bodies.data();
    Point* const points = m_points.data();
    for (int pass = 0; pass < iterations; ++pass)
    {
        for (const Pair& pair : m_pairs)
        {
            Body& first = bodies[pair.first];
            Body& second = bodies[pair.second];
            const float friction = pair.friction;
            // The pair's contacts, one for each of its points from begin.
            const Contact* const reaches = pair.contacts;
            switch (pair.axis)
            {
            case 0:
                for (std::uint32_t k = pair.begin; k < pair.end && SolveAxisContact<0>(first, second, points[k], reaches + (k - pair.begin), friction); ++k) {}
                break;
            case 1:
                for (std::uint32_t k = pair.begin; k < pair.end && SolveAxisContact<1>(first, second, points[k], reaches + (k - pair.begin), friction); ++k) {}
                break;
            default:
                for (std::uint32_t k = pair.begin; k < pair.end && SolveContact(first, second, points[k], reaches[k - pair.begin], friction); ++k) {}
                break;
            }
        }
    }
}

void ContactSolver::Finish()
{
    for (std::size_t i = 0; i < m_bodies.size(); ++i)
    {
        m_bodyLinks[i]->SetVelocity3(m_bodies[i].velocity);
        m_bodyLinks[i]->SetAngularVelocity(m_bodies[i].angularVelocity);
    }
    for (std::size_t i = 0; i < m_pairs.size(); ++i)
    {
        const Pair& pair = m_pairs[i];
        Contact* const contacts = m_pairArbiters[i]->GetData().contacts;
        for (std::uint32_t k = pair.begin; k < pair.end; ++k)
        {
            Contact& contact = contacts[k - pair.begin];
            const Point& point = m_points[k];
            contact.Pn = point.Pn;
            contact.Pt = point.Pt;
        }
    }
}
