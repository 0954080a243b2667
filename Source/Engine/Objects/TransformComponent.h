// Gives an object its place in the world. The object's own transform is the TransformComponent
// named "Default"; sprites, colliders, the camera and the player read and write it.
//
// From Initialize to Shutdown the component holds a self handle: a shared pointer to itself
// that owns nothing, to which render sprites keep weak references, so that they notice when the
// transform has shut down. A clone never shares the handle of its source: it makes its own
// when it is initialised, so a copied object is drawn where its own transform is, and a
// recorded snapshot never keeps a shut-down transform looking alive.
#pragma once

#include <memory>

#include "Engine/Objects/C_TransformData.h"

class TransformComponent : public C_TransformData
{
    COMPONENT_TYPE(TransformComponent)
public:
    // The default transformation: at the origin, unrotated, 64 by 64.
    TransformComponent();
    explicit TransformComponent(const Transformation& transformation);
    TransformComponent(const glm::vec2& translation, float rotation, const glm::vec2& scale);
    // Translation, rotation, scale and component name; no owner, no handle.
    TransformComponent(const TransformComponent& other);

    BaseComponent* Clone() const override;
    // Translation, rotation and scale of another TransformComponent.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    // Translation, rotation and scale equal bit for bit, so that a shared recorded clone restores
    // exactly what a fresh one would.
    bool HasSameRestoredState(const BaseComponent& recorded) const override;
    // Translation, rotation and scale: 5 floats when the z values are the usual 0 and 1, else 7.
    std::size_t PackRestoredState(unsigned char* out) const override;
    void UnpackRestoredState(const unsigned char* in, std::size_t size) override;
    // "Transform Data": Translation {X, Y}, Rotation, Scale {X, Y} (C_TransformData).
    PropertyGroup BuildPropertyGroup() override;
    void Initialize() override;
    void Shutdown() override;
    // A group "TransformComponent" with the group "Translation" {X, Y}, the leaf "Rotation" and
    // the group "Scale" {X, Y}; no "ComponentName" (a transform saved this way loads as "Default").
    void Save(DataNode& node) const override;
    // "Translation", "Rotation" and "Scale", each kept when absent; then marks the values seen.
    void Load(const DataNode& node) override;

    // Empty outside Initialize .. Shutdown.
    const std::shared_ptr<TransformComponent>& GetSelfHandle() const { return m_selfHandle; }
    std::weak_ptr<TransformComponent> GetWeakHandle() const { return m_selfHandle; }

    // The groups Save writes, for components that store a transformation of their own.
    static void SaveTransformation(const Transformation& transformation, DataNode& node);
    static void LoadTransformation(Transformation& transformation, const DataNode& node);

private:
    std::shared_ptr<TransformComponent> m_selfHandle;
};
