// Gives a game object an animated skeleton. Between Initialize and Shutdown the component owns
// one SpineObject of its skeleton asset, filed on its render layer, and listens to the time-
// control signals: a time stop freezes the skeleton, resuming lets it run again.
//
// What a snapshot records (and rewind or the ghost restore) is the component's own state: layer,
// skeleton and animation names, loop flag, time scale and track time. A restored component that
// is initialised again (an object brought back by rewind) re-applies that animation and time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Objects/UpdateComponent.h"

class SpineObject;
enum class ActionSignal : std::int32_t;

class C_SpineAnimation : public UpdateComponent
{
    COMPONENT_TYPE(C_SpineAnimation)
public:
    static constexpr int kDefaultLayer = 9;

    // The registry prototype: layer 9, skeleton "raptor", animation "idle", time scale 1.
    C_SpineAnimation();
    // Layer, names, loop flag and track time at the running speed; no skeleton, no listener, not
    // restored.
    C_SpineAnimation(const C_SpineAnimation& other);
    C_SpineAnimation& operator=(const C_SpineAnimation&) = delete;
    // Destroys a remaining skeleton and drops a remaining listener.
    ~C_SpineAnimation() override;

    BaseComponent* Clone() const override;
    // Layer, skeleton and animation names, time scale, loop flag and track time of another
    // C_SpineAnimation; marks this one restored. A skeleton it owns is left as it is.
    BaseComponent* CopyStateFrom(const BaseComponent* other) override;
    // The frame history's same-state test: whether live holds exactly what CopyStateFrom would
    // restore from recorded, so that the history may keep recorded in place of a new clone.
    static bool SameRestoredState(const BaseComponent& live, const BaseComponent& recorded);
    bool HasSameRestoredState(const BaseComponent& recorded) const override;
    // Loads the skeleton of the asset (SpineObject raises an error naming a missing or malformed
    // file), files it on the layer and subscribes to the time-control signals.
    void Initialize() override;
    void Shutdown() override;
    // Keeps the skeleton's track time for snapshots.
    void Update(float* dt) override;
    // "Name": the skeleton asset.
    void Save(DataNode& node) const override;
    void Load(const DataNode& node) override;

    // Stores the name and loop flag and, with a skeleton, starts that animation.
    void SetAnimation(const std::string& name, bool loop, int track = 0);
    // Moves the skeleton to another render layer and stores the layer.
    void SetLayer(int layer);
    int GetLayer() const { return m_layer; }
    // The world positions of the skeleton's mesh points, each once; empty without a skeleton.
    std::vector<glm::vec3> GetWorldVertices() const;
    void SetTrackTime(float time);
    // The skeleton's track time; 0 without a skeleton.
    float GetTrackTime() const;
    // Replaces an existing skeleton by one of another asset on the same layer; the stored
    // skeleton name stays.
    void ChangeSkeleton(const std::string& name);
    // The playback speed, on the component and its skeleton.
    void SetTimeScale(float timeScale);
    float GetTimeScale() const { return m_timeScale; }

    SpineObject* GetSpineObject() const { return m_spine.get(); }
    const std::string& GetSkeletonName() const { return m_skeletonName; }
    void SetSkeletonName(const std::string& name) { m_skeletonName = name; }
    const std::string& GetAnimationName() const { return m_animationName; }
    bool IsLooping() const { return m_loop; }
    bool IsRestored() const { return m_restored; }
    // The id of the time-control listener; 0 when not subscribed.
    int GetListenerId() const { return m_listenerId; }

private:
    void OnActionSignal(ActionSignal signal);
    // Unfiles and deletes the skeleton, if any.
    void DestroySpine();
    void Unsubscribe();

    std::unique_ptr<SpineObject> m_spine;
    int m_layer = kDefaultLayer;
    std::string m_skeletonName = "raptor";
    std::string m_animationName = "idle";
    float m_timeScale = 1.0f;
    int m_listenerId = 0;
    bool m_loop = false;
    float m_trackTime = 0.0f;
    bool m_restored = false;
};
