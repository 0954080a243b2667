// The component of a level's trigger boxes, "VictoryBox" and "DeathBox": it watches its own box
// for the object named "Player" and raises the matching flag, which the level state polls every
// frame; and it turns the level's remaining time into the score when the victory is scored.
//
// Contacts alone miss one way of being inside: a player narrower and taller than the box (or
// wider and shorter) that is put down across it, with no corner of either inside the other,
// has no contact points, so the physics never calls back. That happens when the player is put
// somewhere rather than moving there (leaving the time stop, a rewind, a teleport), so the level
// also asks each box once a frame whether the player's box overlaps it (CheckOverlap).
//
// The box never pushes back: its collision callback refuses every contact, so the player and
// everything else pass through it. Flags only ever go from false to true, and a rewind of the
// frame history leaves them alone (the recorded state is not copied back).
#pragma once

#include "Engine/Objects/BaseComponent.h"

class GameObject;
struct CollisionData;
struct ScoreInfoBlock;

class LevelDataComponent : public BaseComponent
{
    COMPONENT_TYPE(LevelDataComponent)
public:
    LevelDataComponent();
    // Score and flags; the event subscription stays with the source.
    LevelDataComponent(const LevelDataComponent& other);
    ~LevelDataComponent() override;

    BaseComponent* Clone() const override;
    // Restores nothing on a rewind (the score and flags stay the present's): one recorded clone
    // serves every frame.
    bool HasSameRestoredState(const BaseComponent& /*recorded*/) const override { return true; }
    // Subscribes to the score event and registers the callback on the owner's "Default" box;
    // std::out_of_range when the owner has no such box.
    void Initialize() override;
    void Shutdown() override;
    // Only the component name.
    void Save(DataNode& node) const override;
    void Load(const DataNode& node) override;

    bool IsVictory() const { return m_victory; }
    bool IsDead() const { return m_dead; }
    int GetScore() const { return m_score; }
    void ComputeScore(float timeLeft);
    bool OnCollide(CollisionData& data);
    // Raises the flag of this box, as a touch would, when the player's "Default" box overlaps
    // the owner's "Default" box (edges included, as the physics counts a touch) and the two may
    // touch at all (a player that ignores the box, in fly or god mode, is not caught). The
    // other object must be the one named "Player"; a missing box or player does nothing.
    void CheckOverlap(const GameObject* player);

private:
    void OnScore(const ScoreInfoBlock& block);
    void Unsubscribe();

    int m_score = 0;
    bool m_victory = false;
    bool m_dead = false;
    int m_listenerId = 0;  // 0 while not subscribed
};
