// One loaded skeleton of a game object: its atlas, skeleton data, posed skeleton and animation
// state, placed in the world by the owner's transform.
//
// A C_SpineAnimation creates it and files it on a render layer of the graphics system, which
// advances every active skeleton once per frame (scaled by its time scale, negative while time
// runs backwards) and draws the slots that CollectSlotDraws hands out. Positions handed out are
// skeleton units times the skeleton's scale plus its offset; the owner's model matrix then places
// them in the world.
//
// Disposal runs in reverse order of creation (animation state, its mix data, the posed skeleton,
// the skeleton data, the atlas), so nothing is freed while something else still points into it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Core/Tracer.h"

class Transformation;
struct SkeletonSlotDraw;

namespace rig
{
class ClipPlayer;
class MixTable;
class SkeletonModel;
class SkeletonPose;
class TextureAtlas;
struct PlayEntry;
}  // namespace rig

class SpineObject
{
public:
    // The atlas or skeleton file of the asset is missing or malformed; the message names the file.
    class AtlasNotFound : public Tracer::Exception
    {
    public:
        explicit AtlasNotFound(const std::string& reason) : Tracer::Exception("Failed to load atlas: " + reason) {}
    };
    class SkeletonDataNotFound : public Tracer::Exception
    {
    public:
        explicit SkeletonDataNotFound(const std::string& reason)
            : Tracer::Exception("Failed to skeleton data: " + reason)
        {
        }
    };

    // Where the assets are: folder + name + ".atlas" and ".skel", relative to the working folder.
    static constexpr const char* kFolder = "Data/Spine/";
    // Attachments with more world-vertex floats than this are neither drawn nor measured.
    static constexpr int kMaxWorldVertexFloats = 1000;
    // The graphics system's skeleton vertex buffer; a slot needing more vertices is not drawn.
    static constexpr int kMaxDrawVertices = 1000;

    // Loads the asset and starts its first animation, looping, at trackTime. transform (not owned)
    // may be null: the skeleton then sits at the origin. Raises AtlasNotFound or
    // SkeletonDataNotFound. The skeleton starts inactive.
    SpineObject(const std::string& name, int layer, Transformation* transform, float trackTime);
    SpineObject(const SpineObject&) = delete;
    SpineObject& operator=(const SpineObject&) = delete;
    ~SpineObject();

    // One animation step: stores the track time from before it, then advances the skeleton's
    // clock and its animation by dt (which may be negative) and poses the bones.
    void Update(float dt);
    // Starts the named animation on the track (only track 0 exists). An unknown name or track
    // leaves the track as it was and returns null.
    rig::PlayEntry* SetAnimation(const std::string& name, bool loop, int track);
    // Sets the time of the animation playing on track 0; nothing with an empty track.
    void SetTrackTime(float time);
    // The track time stored by the latest Update (from before that step).
    float GetTrackTime() const { return m_trackTime; }

    // Clears local and fills it, for each slot in draw order: six vertices (two triangles) per
    // region attachment, one per triangle index of each mesh attachment, each (x, y, 1) scaled and
    // offset. When world is given, appends each vertex of each mesh attachment once, through the
    // owner's model matrix. Returns local.
    std::vector<glm::vec3>& GetWorldVertices(std::vector<glm::vec3>& local, std::vector<glm::vec3>* world);
    // Fills out with one record per drawn slot in draw order (region and mesh attachments; other
    // kinds draw nothing), reusing the records' storage.
    void CollectSlotDraws(std::vector<SkeletonSlotDraw>& out);
    // The owner transform's model matrix; identity without a transform.
    glm::mat3 GetModelMatrix() const;

    const std::string& GetName() const { return m_name; }
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    float GetTimeScale() const { return m_timeScale; }
    void SetTimeScale(float timeScale) { m_timeScale = timeScale; }
    Transformation* GetTransform() const { return m_transform; }
    // Skeleton units to world units, and what is added after scaling.
    glm::vec2 GetScale() const { return m_scale; }
    glm::vec2 GetOffset() const { return m_offset; }
    // The names of all animations of the skeleton data, in the data's order.
    const std::vector<std::string>& GetAnimationNames() const { return m_animationNames; }

    // The cross-fade times between animations (the player controller sets its own).
    rig::MixTable& GetAnimationStateData() { return *m_mixes; }
    rig::ClipPlayer& GetAnimationState() { return *m_player; }
    rig::SkeletonPose& GetSkeleton() { return *m_pose; }

private:
    glm::vec3 ToLocal(float x, float y) const;

    int m_layer;
    std::string m_name;
    // Declared in the order they are made; destroyed in reverse.
    std::unique_ptr<rig::TextureAtlas> m_atlas;
    std::unique_ptr<rig::SkeletonModel> m_model;
    std::unique_ptr<rig::SkeletonPose> m_pose;
    std::unique_ptr<rig::MixTable> m_mixes;
    std::unique_ptr<rig::ClipPlayer> m_player;
    Transformation* m_transform;
    std::vector<float> m_worldVertices;  // scratch for one attachment's (x, y) pairs
    glm::vec2 m_scale{0.0f, 0.0f};
    glm::vec2 m_offset{0.0f, 0.0f};
    float m_timeScale = 1.0f;
    float m_trackTime;
    std::vector<std::string> m_animationNames;
    bool m_active = false;
};
