// One object's part of a recorded frame: the live object, its life state at the snapshot, and the
// recorded components in the object's component order.
//
// The component list is immutable once recorded and shared between consecutive frames while none
// of the object's recorded components changes.
#pragma once

#include <memory>
#include <vector>

#include "Gameplay/TimeControl/ComponentSnapshot.h"

class GameObject;

class ObjectSnapshot
{
public:
    using ComponentList = std::vector<ComponentSnapshot>;

    ObjectSnapshot() = default;
    ObjectSnapshot(GameObject* object, int lifeState, std::shared_ptr<const ComponentList> components);

    // The live object (not owned); valid while the state that owns it is loaded.
    GameObject* GetObject() const { return m_object; }
    // The object's life state when it was recorded (0 created, 1 initialised, 2 shut down).
    int GetLifeState() const { return m_lifeState; }
    const ComponentList& GetComponents() const;
    const std::shared_ptr<const ComponentList>& GetSharedComponents() const { return m_components; }

    // Every recorded component restores the live component it was cloned from: the one of its
    // class and component name on the object. A recorded component the object no longer has is
    // skipped. Returns how many were restored. The object's life state is left alone: bringing a
    // destroyed object back goes through its manager.
    int RestoreComponents() const;


private:
    GameObject* m_object = nullptr;
    int m_lifeState = 0;
    std::shared_ptr<const ComponentList> m_components;
};
