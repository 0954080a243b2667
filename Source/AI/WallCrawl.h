// The wall crawler: it falls until it first touches a collider, then clings to the outline of what
// it touched and crawls along it at a fixed speed, turning with the surface. The outline is the
// single touched face ("SingleSurface", turning back at its ends) or the outer boundary of the
// union of every box connected to the crawler through overlapping bounding boxes.
//
// The outline is computed once, at attachment, and resampled every 3.2 units; it is immutable
// from then on and shared with the crawler's copies (recorded snapshots), which therefore cost no
// more than the crawler's few numbers. A crawler with no outline to walk (an empty union) stays
// where it touched.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Objects/Component.h"

class BoxCollider;
class GameObject;
class Transformation;
struct CollisionData;

class WallCrawl : public Component<WallCrawl>
{
    COMPONENT_TYPE(WallCrawl)
public:
    using Outline = std::vector<glm::vec3>;

    static constexpr float kDefaultSpeed = 600.0f;   // units per second along the outline
    static constexpr float kSampleSpacing = 3.2f;    // units between outline samples
    static constexpr float kFrameStep = 0.016666668f;  // seconds: the crawl assumes 60 frames a second

    WallCrawl();
    // Settings and the place on the outline (shared, immutable); no links to the owner's parts.
    WallCrawl(const WallCrawl& other);
    WallCrawl& operator=(const WallCrawl&) = delete;

    // Settings, attachment and the place on the outline of another crawler. Going back to before
    // its attachment also undoes what attaching changed (the ignored group, gravity off).
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    PropertyGroup BuildPropertyGroup() override;
    // Links the owner's transform and box collider and registers the collision handler.
    void Initialize() override;
    void Shutdown() override;
    void Update(float* dt) override;
    // Element "WallCrawl": "ComponentName", "Speed", "CounterClockwise", "SingleSurface".
    void Save(DataNode& node) const override;
    // The three settings by key, each kept when absent.
    void Load(const DataNode& node) override;

    // Attaches to the other side of the first contact; never a physical response.
    bool OnCollision(CollisionData& data);
    void AttachToSurface(GameObject* surface, const CollisionData& data);
    // The outer ring of the union of the boxes connected to the crawler (not its own box), and
    // its length in outlineLength; empty when no other box is connected.
    Outline BuildOutline(float& outlineLength) const;
    void PlaceOnOutline();
    // The Catmull-Rom point of the sampled outline at t in [0, 1].
    glm::vec3 OutlinePoint(float t) const;

    bool IsAttached() const { return m_surface != nullptr; }
    GameObject* GetSurface() const { return m_surface; }
    float GetT1() const { return m_t1; }
    float GetT2() const { return m_t2; }
    float GetOutlineLength() const { return m_outlineLength; }
    std::size_t GetSampleCount() const { return m_samples ? m_samples->size() : 0; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    bool IsCounterClockwise() const { return m_counterClockwise; }
    void SetCounterClockwise(bool ccw) { m_counterClockwise = ccw; }
    bool IsSingleSurface() const { return m_singleSurface; }
    void SetSingleSurface(bool single) { m_singleSurface = single; }

private:
    void CopyCrawlState(const WallCrawl& other);

    glm::vec3 m_up{0.0f, 1.0f, 0.0f};
    glm::vec2 m_offset{0.0f, 0.0f};
    glm::vec3 m_pointA{0.0f, 0.0f, 1.0f};
    glm::vec3 m_pointB{0.0f, 0.0f, 1.0f};
    glm::vec3 m_direction{0.0f, 0.0f, 0.0f};
    float m_t1 = 0.0f;
    float m_t2 = 0.0f;
    std::shared_ptr<const Outline> m_samples;
    Transformation* m_transformation = nullptr;
    BoxCollider* m_collider = nullptr;
    GameObject* m_surface = nullptr;
    BoxCollider* m_surfaceCollider = nullptr;
    float m_outlineLength = 0.0f;
    float m_distance = 0.0f;
    bool m_counterClockwise = true;
    bool m_singleSurface = false;
    float m_speed = kDefaultSpeed;
    std::uint32_t m_maskAdded = 0;  // the mask bits attaching added
};
