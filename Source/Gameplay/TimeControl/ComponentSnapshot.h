// One recorded component: an immutable clone of a live component, made on the recorder thread.
//
// The clone keeps its class's type name ("class X") and the component name of the component it
// was cloned from, so that restoring finds that very component again even when an object holds
// several components of one class. Clones are shared: when a component's recorded state has not
// changed since the previous frame, the new frame holds the previous frame's clone instead of a
// new one (see SameStateTest below), which bounds the memory of a long history of a mostly still
// level.
#pragma once

#include <memory>
#include <string>

class BaseComponent;

class ComponentSnapshot
{
public:
    // Tells whether a live component would restore to exactly the state of a recorded clone of its
    // class. It runs on the recorder thread and may only read the two components.
    using SameStateTest = bool (*)(const BaseComponent& live, const BaseComponent& recorded);

    // Takes ownership of a clone.
    explicit ComponentSnapshot(BaseComponent* clone);
    explicit ComponentSnapshot(std::shared_ptr<const BaseComponent> clone);

    const std::string& GetTypeName() const;
    const std::string& GetComponentName() const;
    const BaseComponent& GetClone() const { return *m_clone; }
    // Whether this snapshot and another hold the same clone object (shared between frames).
    bool SharesCloneWith(const ComponentSnapshot& other) const { return m_clone == other.m_clone; }

    // Puts the recorded state back into target through its CopyStateFrom.
    void RestoreInto(BaseComponent& target) const;

    // Enters the test for the class with this type name; a class without a test is cloned anew
    // every frame. Call during static initialisation or before the first snapshot: the table is
    // read by the recorder thread without a lock.
    static bool RegisterSameStateTest(const std::string& typeName, SameStateTest test);
    // The test for a class whose CopyStateFrom restores nothing: one clone serves every frame.
    static bool RestoresNothing(const BaseComponent& live, const BaseComponent& recorded);
    static SameStateTest FindSameStateTest(const std::string& typeName);

private:
    std::shared_ptr<const BaseComponent> m_clone;
};
