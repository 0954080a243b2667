// A transform that follows another TransformComponent of the same object (its parent, named by
// ParentTransformName): the inherited transformation is the local offset, and the derived
// transformation is parent plus offset. The offset is added without being rotated by the
// parent; rotations add and scales multiply per axis. Data files may use it; nothing in the
// game looks it up.
#pragma once

#include <string>

#include "Engine/Objects/C_TransformData.h"

class C_ChildTransform : public C_TransformData
{
    COMPONENT_TYPE(C_ChildTransform)
public:
    // The parent's placement combined with the local offset, recomputed when either changes.
    class ChildTransformation : public Transformation
    {
    public:
        explicit ChildTransformation(Transformation* local) : m_local(local) {}
        // Recomputes and marks the result seen when the local or the parent transformation
        // changed since they were last combined.
        bool HasChanged() override;
        void Recompute();
        void SetParent(Transformation* parent) { m_parent = parent; }
        const Transformation* GetParent() const { return m_parent; }

    private:
        Transformation* m_local;
        Transformation* m_parent = nullptr;
    };

    // Offset (0, 0), rotation 0, scale (1, 1), parent "Default".
    C_ChildTransform();
    // Offset, parent name and component name; no parent until initialised.
    C_ChildTransform(const C_ChildTransform& other);

    BaseComponent* Clone() const override;
    // Parent name and local offset of another C_ChildTransform.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    // "Child Transform Data": the local offset's Translation {X, Y}, Rotation, Scale {X, Y}.
    PropertyGroup BuildPropertyGroup() override;
    // Finds the parent; an owner without that TransformComponent raises std::out_of_range.
    void Initialize() override;
    void Shutdown() override;
    // A group "C_ChildTransform" with "ComponentName", the leaf "ParentTransformName" and the
    // offset saved as a TransformComponent group.
    void Save(DataNode& node) const override;
    // The first leaf is the parent's name and the first child group the offset, by position;
    // a node without either keeps that value.
    void Load(const DataNode& node) override;

    const std::string& GetParentTransformName() const { return m_parentTransformName; }
    ChildTransformation& GetDerived() { return m_derived; }
    const ChildTransformation& GetDerived() const { return m_derived; }

private:
    std::string m_parentTransformName = "Default";
    ChildTransformation m_derived;
};
