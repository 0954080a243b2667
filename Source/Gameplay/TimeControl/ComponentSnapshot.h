// One recorded component: an immutable clone of a live component, made on the recorder thread.
//
// The clone keeps its class's type name ("class X") and the component name of the component it
// was cloned from, so that restoring finds that very component again even when an object holds
// several components of one class. Clones are shared: when a component's recorded state has not
// changed since the previous frame, the new frame holds the previous frame's clone instead of a
// new one (see BaseComponent::HasSameRestoredState), which bounds the memory of a long history of a mostly still
// level.
#pragma once

#include <memory>
#include <string>

class BaseComponent;

class ComponentSnapshot
{
public:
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

private:
    std::shared_ptr<const BaseComponent> m_clone;
};
