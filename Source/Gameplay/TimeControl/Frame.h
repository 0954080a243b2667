// One recorded snapshot of a game state's objects.
//
// A frame holds, for every object of the state except those named "Ghost", the clones of its
// components except particle components, and separately the object named "Player" with its
// component clones (handed to the ghost replay). Components whose class is not recorded in frames
// (BaseComponent::IsRecordedInFrames: particles, whose Clone draws from the shared random
// generator that only the main thread may use) are left out.
#pragma once

#include <memory>
#include <vector>

#include "Gameplay/TimeControl/ObjectSnapshot.h"

class GameObject;
class GameStateBaseData;

class Frame
{
public:
    Frame() = default;
    Frame(Frame&&) noexcept = default;
    Frame& operator=(Frame&&) noexcept = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Records every filed object of a state, shut-down ones with their life state and still
    // ones without update components alike, in ID order. Components whose recorded state equals
    // their clone in previous (the newest frame so far, or null) share that clone.
    static Frame Record(const GameStateBaseData& data, const Frame* previous);
    // The same over a list of objects, in the list's order.
    static Frame Record(const std::vector<GameObject*>& objects, const Frame* previous);

    // Appends the next object's snapshot, in the manager's order.
    void AddObject(ObjectSnapshot snapshot);
    void SetPlayerPart(ObjectSnapshot player) { m_player = std::move(player); }

    // Null when the state has no object named "Player".
    GameObject* GetPlayer() const { return m_player.GetObject(); }
    const ObjectSnapshot::ComponentList& GetPlayerComponents() const { return m_player.GetComponents(); }
    // The player's object and components, moved out in the shape the ghost replay takes.
    ObjectSnapshot TakePlayerPart() { return std::move(m_player); }
    const std::vector<ObjectSnapshot>& GetObjectSnapshots() const { return m_objects; }

private:
    ObjectSnapshot m_player;
    std::vector<ObjectSnapshot> m_objects;
};
