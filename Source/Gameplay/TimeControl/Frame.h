// One recorded snapshot of a game state's objects.
//
// A frame holds, for every object of the state except those named "Ghost", the recorded state of
// its components, and separately the object named "Player" with its components (handed to the
// ghost replay). Components whose class is not recorded in frames (BaseComponent::
// IsRecordedInFrames: particles, whose Clone draws from the shared random generator that only the
// main thread may use, and colliders, which restore nothing) are left out.
//
// Storage is shared with the neighbouring frames: the object snapshots are kept in runs of
// kRunLength consecutive objects, and a run in which no object changed is the previous frame's
// run itself; within a run, an unchanged object keeps its previous component list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "Gameplay/TimeControl/ObjectSnapshot.h"

class Frame;
class GameObject;
class GameStateBaseData;

// The first half of recording a frame: what the live objects hold, read on the thread that owns
// them (Frame::Capture). Frame::Build finishes the frame from it on any thread, reading only
// recorded data, so the live objects may change as soon as the capture is made. The history's
// newest frame, which the capture shares with, must stay as it is until the frame is built.
// A capture keeps its buffers, and what it found of each object's components, from frame to frame.
class FrameCapture
{
public:
    // How one object enters the frame: the previous snapshot as it is, the previous list with
    // this frame's packed bytes (at offset in the capture's bytes), or a list of its own.
    struct Entry
    {
        enum Kind
        {
            kSameAsBefore,
            kBytesInBlock,
            kOwnList,
        };
        GameObject* object;
        int lifeState;
        Kind kind;
        const ObjectSnapshot* before;
        std::shared_ptr<const ObjectSnapshot::ComponentList> list;
        std::uint32_t offset;
        bool isPlayer;
    };

    // Lets go of the lists the entries share (the buffers stay).
    void Clear();
    std::size_t GetObjectCount() const { return m_entries.size(); }

    // One object's recorded components as the last capture found them at its position in the
    // list (kept from capture to capture while the object's layout stamp holds), and the
    // component list that last held them one for one, in order.
    struct Layout
    {
        const GameObject* object = nullptr;
        std::uint64_t stamp = 0;
        std::vector<const BaseComponent*> recorded;
        // Held, so that no other list is ever made at its address while it is compared with.
        std::shared_ptr<const ObjectSnapshot::ComponentList> inPlace;
    };

private:
    friend class Frame;
    const Frame* m_previous = nullptr;
    std::vector<Entry> m_entries;
    std::vector<unsigned char> m_blockBytes;
    std::vector<Layout> m_layouts;  // not cleared: kept for the next capture
};

class Frame
{
public:
    // Objects per shared run of snapshots.
    static constexpr std::size_t kRunLength = 16;
    using Run = std::vector<ObjectSnapshot>;

    // The frame's object snapshots in recording order, as a read-only sequence.
    class ObjectSnapshots
    {
    public:
        class Iterator
        {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = ObjectSnapshot;
            using difference_type = std::ptrdiff_t;
            using pointer = const ObjectSnapshot*;
            using reference = const ObjectSnapshot&;

            Iterator(const ObjectSnapshots* owner, std::size_t index) : m_owner(owner), m_index(index) {}
            reference operator*() const { return (*m_owner)[m_index]; }
            pointer operator->() const { return &(*m_owner)[m_index]; }
            Iterator& operator++()
            {
                ++m_index;
                return *this;
            }
            Iterator operator++(int)
            {
                Iterator before = *this;
                ++m_index;
                return before;
            }
            bool operator==(const Iterator& other) const { return m_index == other.m_index; }
            bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

        private:
            const ObjectSnapshots* m_owner;
            std::size_t m_index;
        };

        explicit ObjectSnapshots(const Frame& frame) : m_frame(&frame) {}
        std::size_t size() const { return m_frame->m_count; }
        bool empty() const { return m_frame->m_count == 0; }
        const ObjectSnapshot& operator[](std::size_t index) const
        {
            return (*m_frame->m_runs[index / kRunLength])[index % kRunLength];
        }
        const ObjectSnapshot& front() const { return (*this)[0]; }
        const ObjectSnapshot& back() const { return (*this)[size() - 1]; }
        Iterator begin() const { return Iterator(this, 0); }
        Iterator end() const { return Iterator(this, size()); }

    private:
        const Frame* m_frame;
    };

    Frame() = default;
    Frame(Frame&&) noexcept = default;
    Frame& operator=(Frame&&) noexcept = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Records every filed object of a state, shut-down ones with their life state and still
    // ones without update components alike, in ID order. What is unchanged since previous (the
    // newest frame so far, or null) is shared with it.
    static Frame Record(const GameStateBaseData& data, const Frame* previous);
    // The same over a list of objects, in the list's order.
    static Frame Record(const std::vector<GameObject*>& objects, const Frame* previous);
    // Record in two halves: Capture reads the objects (in the list's order) into capture,
    // replacing what it held; Build makes the frame from it and clears it. Capture clones the
    // components whose state changed, so it runs where those may be cloned (the main thread).
    static void Capture(const std::vector<GameObject*>& objects, const Frame* previous, FrameCapture& capture);
    static Frame Build(FrameCapture& capture);

    // Appends the next object's snapshot, in the manager's order.
    void AddObject(ObjectSnapshot snapshot);
    void SetPlayerPart(ObjectSnapshot player) { m_player = std::move(player); }

    // Null when the state has no object named "Player".
    GameObject* GetPlayer() const { return m_player.GetObject(); }
    const ObjectSnapshot::ComponentList& GetPlayerComponents() const { return m_player.GetComponents(); }
    // The player's object and components in the shape the ghost replay takes, as a complete list
    // of its own (it outlives the frame); the frame keeps no player part after.
    ObjectSnapshot TakePlayerPart();
    // Returned by value: a light view of this frame, valid while the frame lives.
    ObjectSnapshots GetObjectSnapshots() const { return ObjectSnapshots(*this); }
    // The shared runs (for tests and figures: consecutive frames hold the same run object
    // where nothing in it changed).
    const std::vector<std::shared_ptr<const Run>>& GetRuns() const { return m_runs; }

private:
    ObjectSnapshot m_player;
    std::vector<std::shared_ptr<const Run>> m_runs;
    std::size_t m_count = 0;
};
