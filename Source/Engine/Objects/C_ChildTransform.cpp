/*
 * Combines a local offset, held in the component's own Transformation base, with a sibling
 * transform into a second transformation, m_derived. Initialize looks the sibling up by name and
 * computes the first result; after that HasChanged recomputes it when a reader asks. CopyStateFrom
 * and Load may change the name, but neither looks the sibling up again.
 */
#include "Engine/Objects/C_ChildTransform.h"

#include "Engine/Data/DataNode.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"

namespace
{
// The prototype's offset is neutral: no shift, no turn, the parent's own size.
const Transformation kNeutralOffset(glm::vec2(0.0f, 0.0f), 0.0f, glm::vec2(1.0f, 1.0f));
}  // namespace

GenerateClassData(C_ChildTransform)

C_ChildTransform::C_ChildTransform() : C_TransformData(TypeInfo(), kNeutralOffset), m_derived(this) {}

// m_derived is built afresh around this object's own offset; copying it from other would leave the
// clone reading the source's offset and parent.
C_ChildTransform::C_ChildTransform(const C_ChildTransform& other)
    : C_TransformData(other), m_parentTransformName(other.m_parentTransformName), m_derived(this)
{
}

BaseComponent* C_ChildTransform::Clone() const
{
    return new C_ChildTransform(*this);
}

BaseComponent* C_ChildTransform::CopyStateFrom(const BaseComponent* other)
{
    const auto* source = static_cast<const C_ChildTransform*>(other);
    m_parentTransformName = source->m_parentTransformName;
    SetFrom(*source);
    return this;
}

PropertyGroup C_ChildTransform::BuildPropertyGroup() { return DescribeTransformation("Child Transform Data"); }

void C_ChildTransform::Initialize()
{
    m_derived.SetParent(GetOwner()->GetComponent<TransformComponent>(m_parentTransformName));
    m_derived.Recompute();
}

void C_ChildTransform::Shutdown()
{
    // The derived transformation does not own its parent, so the pointer is dropped here rather
    // than kept past the sibling's life.
    m_derived.SetParent(nullptr);
}

void C_ChildTransform::Save(DataNode& node) const
{
    BaseComponent::Save(node);
    node.AddString("ParentTransformName", m_parentTransformName);
    TransformComponent::SaveTransformation(*this, node.AddChild(DataNode()));
}

void C_ChildTransform::Load(const DataNode& node)
{
    if (!node.GetLeaves().empty())
        m_parentTransformName = node.GetLeaves().front().GetValue();
    if (!node.GetChildren().empty())
        TransformComponent::LoadTransformation(*this, node.GetChildren().front());
}

void C_ChildTransform::ChildTransformation::Recompute()
{
    if (!m_parent)
        return;
    const glm::vec3& offset = m_local->GetTranslation();
    const glm::vec3& parent = m_parent->GetTranslation();
    // A parent at (10, 5) with rotation 1 and scale (2, 2) and an offset of (3, 0) with rotation
    // 0.5 and scale (1, 3) give (13, 5), 1.5 and (2, 6).
    SetTranslation(offset.x + parent.x, offset.y + parent.y);
    SetRotation(m_parent->GetRotation() + m_local->GetRotation());
    SetScale(m_local->GetScale().x * m_parent->GetScale().x, m_local->GetScale().y * m_parent->GetScale().y);
    MarkSeen();
}

bool C_ChildTransform::ChildTransformation::HasChanged()
{
    // The sources are not marked seen here: their change tests belong to their own readers.
    if (!m_local->HasChanged() && !(m_parent && m_parent->HasChanged()))
        return false;
    Recompute();
    return true;
}
