// One recorded component, made on the recorder thread: either an immutable clone of the live
// component, or (for a class that packs its restored state, BaseComponent::PackRestoredState)
// a few bytes of packed state over a clone of the component that supplies its class and name.
//
// The clone keeps its class's type name ("class X") and the component name of the component it
// was cloned from, so that restoring finds that very component again even when an object holds
// several components of one class. Clones are shared: when a component's recorded state has not
// changed since the previous frame, the new frame holds the previous frame's clone instead of a
// new one (see BaseComponent::HasSameRestoredState), and packed snapshots share one clone for as
// long as the component is recorded, each holding only its own bytes. This bounds the memory of
// a long history: a still component costs nothing per frame, a moving one its packed bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Objects/BaseComponent.h"

class ComponentSnapshot
{
public:
    // Takes ownership of a clone.
    explicit ComponentSnapshot(BaseComponent* clone);
    explicit ComponentSnapshot(std::shared_ptr<const BaseComponent> clone);
    // Packed state (size bytes, at most BaseComponent::kPackedStateBytes) over a clone of the
    // component's class and name.
    ComponentSnapshot(std::shared_ptr<const BaseComponent> base, const unsigned char* state, std::size_t size);
    ComponentSnapshot(const ComponentSnapshot& other);
    ComponentSnapshot& operator=(const ComponentSnapshot& other);
    ComponentSnapshot(ComponentSnapshot&&) noexcept = default;
    ComponentSnapshot& operator=(ComponentSnapshot&&) noexcept = default;
    ~ComponentSnapshot();

    const std::string& GetTypeName() const;
    const std::string& GetComponentName() const;
    const ComponentTypeInfo& GetTypeInfo() const { return m_clone->GetTypeInfo(); }
    // A component holding the recorded state: the clone itself, or for packed state a clone
    // with the state unpacked into it, made on the first call (main thread only, while no
    // snapshot is being taken) and kept with this snapshot.
    const BaseComponent& GetClone() const;
    // Whether this snapshot and another hold the same stored state: the same clone object
    // (shared between frames) and, when packed, the same bytes.
    bool SharesCloneWith(const ComponentSnapshot& other) const;

    bool IsPacked() const { return m_size > 0; }
    std::size_t GetPackedSize() const { return m_size; }
    const unsigned char* GetPackedState() const { return m_state; }
    // The clone packed state is unpacked over (for an unpacked snapshot, the clone itself).
    const std::shared_ptr<const BaseComponent>& GetSharedClone() const { return m_clone; }
    // Whether this is packed state equal, byte for byte, to the given bytes.
    bool HoldsPackedState(const unsigned char* state, std::size_t size) const;

    // Puts the recorded state back into target through its CopyStateFrom (packed state is first
    // unpacked into a fresh clone).
    void RestoreInto(BaseComponent& target) const;
    // The same with other packed bytes of this snapshot's size in place of its own.
    void RestoreInto(BaseComponent& target, const unsigned char* state) const;

private:
    std::shared_ptr<const BaseComponent> m_clone;
    mutable std::unique_ptr<BaseComponent> m_unpacked;  // GetClone's copy of packed state
    std::uint8_t m_size = 0;
    unsigned char m_state[BaseComponent::kPackedStateBytes];
};
