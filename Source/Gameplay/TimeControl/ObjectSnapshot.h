// One object's part of a recorded frame: the live object, its life state at the snapshot, and the
// recorded components in the object's component order.
//
// Storage: a component list (shared between consecutive frames while no clone in it changes),
// and, when only packed state changed since that list was made (a moving transform or body,
// BaseComponent::PackRestoredState), the object's packed bytes for this frame in the frame's
// state block: every packed entry of the list, in order, takes its bytes from there instead of
// its own (a class packs a different number of bytes for some states; a change of size makes a
// new list, so the block's bytes always have the sizes of the list's packed entries). A moving
// object thus costs its packed bytes a frame, and a still one nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Gameplay/TimeControl/ComponentSnapshot.h"

class GameObject;

// The packed bytes of one frame's moving objects, shared by the snapshots that point into it.
class StateBlock
{
public:
    explicit StateBlock(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}
    const unsigned char* At(std::uint32_t offset) const { return m_bytes.data() + offset; }
    std::size_t GetSize() const { return m_bytes.size(); }

private:
    friend class ObjectSnapshot;
    std::vector<unsigned char> m_bytes;
    // Complete component lists made on request (main thread only), by offset.
    mutable std::unordered_map<std::uint32_t, std::unique_ptr<std::vector<ComponentSnapshot>>> m_lists;
};

class ObjectSnapshot
{
public:
    using ComponentList = std::vector<ComponentSnapshot>;

    ObjectSnapshot() = default;
    // A complete list: every entry holds its own state.
    ObjectSnapshot(GameObject* object, int lifeState, std::shared_ptr<const ComponentList> components);
    // A shared list whose packed entries take their bytes, in order, from the block at offset.
    ObjectSnapshot(GameObject* object, int lifeState, std::shared_ptr<const ComponentList> components,
                   std::shared_ptr<const StateBlock> block, std::uint32_t offset);

    // The live object (not owned); valid while the state that owns it is loaded.
    GameObject* GetObject() const { return m_object; }
    // The object's life state when it was recorded (0 created, 1 initialised, 2 shut down).
    int GetLifeState() const { return m_lifeState; }
    // The recorded components with this frame's state. Without state of its own in a block this
    // is the shared list itself; otherwise a complete list is made on the first call (main
    // thread only, while no snapshot is being taken) and kept with the block.
    const ComponentList& GetComponents() const;
    // The shared list (its packed entries hold the bytes of the frame that made it).
    const std::shared_ptr<const ComponentList>& GetSharedComponents() const { return m_components; }
    // This frame's packed bytes: null when the shared list holds them.
    const std::shared_ptr<const StateBlock>& GetStateBlock() const { return m_block; }
    const unsigned char* GetPackedBytes() const { return m_block ? m_block->At(m_offset) : nullptr; }
    // The same snapshot as a complete list of its own (the ghost replay keeps these).
    ObjectSnapshot Detached() const;

    // Every recorded component restores the live component it was cloned from: the one of its
    // class and component name on the object. A recorded component the object no longer has is
    // skipped. Returns how many were restored. The object's life state is left alone: bringing a
    // destroyed object back goes through its manager.
    int RestoreComponents() const;

private:
    GameObject* m_object = nullptr;
    int m_lifeState = 0;
    std::uint32_t m_offset = 0;
    std::shared_ptr<const ComponentList> m_components;
    std::shared_ptr<const StateBlock> m_block;
};
