// Recording a frame comes in two halves (see FrameRecorder.h): the capture reads the live objects
// and clones the components whose state changed, on the main thread; the build makes the frame's
// shared runs from the capture alone, on the recorder thread.
//
// Sharing: consecutive frames of a level differ in few components (most tiles never move). A
// component whose restored state equals its snapshot in the newest frame keeps that snapshot
// (compared through BaseComponent::HasSameRestoredState, or byte for byte for a class that packs
// its state); a moving component of a class that packs (transforms, bodies) adds only its packed
// bytes over the clone it shares with its earlier snapshots; an object none of whose recorded
// components changed keeps its whole component list, and a run of such objects the whole run.
// Restoring from shared storage is exactly restoring from a fresh clone.
#include "Gameplay/TimeControl/Frame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "Engine/Objects/BaseComponent.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateBaseData.h"

namespace
{
const char* const kPlayerName = "Player";
const char* const kGhostName = "Ghost";

// Finds each object's snapshot in the previous frame. Objects come in the same order frame after
// frame, so a cursor finds them; an index by object is built only when the order changed.
class PreviousLookup
{
public:
    explicit PreviousLookup(const Frame* previous) : m_previous(previous) {}

    const ObjectSnapshot* Find(const GameObject* object)
    {
        if (m_previous == nullptr)
            return nullptr;
        const Frame::ObjectSnapshots snapshots = m_previous->GetObjectSnapshots();
        if (m_cursor < snapshots.size() && snapshots[m_cursor].GetObject() == object)
            return &snapshots[m_cursor++];
        if (m_index.empty())
        {
            for (std::size_t i = 0; i < snapshots.size(); ++i)
                m_index.emplace(snapshots[i].GetObject(), i);
        }
        const auto found = m_index.find(object);
        if (found == m_index.end())
            return nullptr;
        m_cursor = found->second + 1;
        return &snapshots[found->second];
    }

private:
    const Frame* m_previous;
    std::size_t m_cursor = 0;
    std::unordered_map<const GameObject*, std::size_t> m_index;  // lookup only, never walked
};

bool SameSnapshot(const ObjectSnapshot& a, const ObjectSnapshot& b)
{
    return a.GetObject() == b.GetObject() && a.GetLifeState() == b.GetLifeState() &&
           a.GetSharedComponents() == b.GetSharedComponents() && a.GetPackedBytes() == b.GetPackedBytes();
}

// Collects a frame's object snapshots run by run, keeping the previous frame's run where every
// snapshot in it is the same.
class RunBuilder
{
public:
    RunBuilder(const Frame* previous, std::vector<std::shared_ptr<const Frame::Run>>& runs)
        : m_previous(previous), m_runs(runs)
    {
        m_pending.reserve(Frame::kRunLength);
    }

    void Add(ObjectSnapshot snapshot)
    {
        m_pending.push_back(std::move(snapshot));
        if (m_pending.size() == Frame::kRunLength)
            Flush();
    }

    void Flush()
    {
        if (m_pending.empty())
            return;
        const std::size_t index = m_runs.size();
        if (m_previous != nullptr && index < m_previous->GetRuns().size())
        {
            const std::shared_ptr<const Frame::Run>& old = m_previous->GetRuns()[index];
            if (old->size() == m_pending.size() &&
                std::equal(old->begin(), old->end(), m_pending.begin(), SameSnapshot))
            {
                m_runs.push_back(old);
                m_pending.clear();
                return;
            }
        }
        auto run = std::make_shared<Frame::Run>();
        run->reserve(m_pending.size());
        for (ObjectSnapshot& snapshot : m_pending)
            run->push_back(std::move(snapshot));
        m_runs.push_back(std::move(run));
        m_pending.clear();
    }

private:
    const Frame* m_previous;
    std::vector<std::shared_ptr<const Frame::Run>>& m_runs;
    std::vector<ObjectSnapshot> m_pending;
};

bool SameComponent(const BaseComponent& live, const ComponentSnapshot& recorded)
{
    return &live.GetTypeInfo() == &recorded.GetTypeInfo() && live.GetName() == recorded.GetComponentName();
}

// The old snapshot of the component, looked for at its old position first (the usual case), then
// anywhere in the old list (the object's tables changed); null when there is none.
const ComponentSnapshot* FindOld(const BaseComponent& live, const ObjectSnapshot::ComponentList& old, std::size_t position)
{
    if (position < old.size() && SameComponent(live, old[position]))
        return &old[position];
    for (const ComponentSnapshot& candidate : old)
    {
        if (SameComponent(live, candidate))
            return &candidate;
    }
    return nullptr;
}


// One live component on its way into a frame.
struct Decision
{
    const BaseComponent* live;
    const ComponentSnapshot* old;  // its snapshot in the previous list, if any
    std::size_t packedOffset;      // where its packed bytes start in the object's bytes
    std::size_t packedSize;        // 0: recorded by clone
    bool unchanged;                // a clone-recorded component whose old clone still holds
};

using Pending = FrameCapture::Entry;

// Builds the pending entries of a frame, reusing its scratch buffers from object to object.
class ObjectRecorder
{
public:
    explicit ObjectRecorder(std::vector<unsigned char>& blockBytes) : m_blockBytes(blockBytes) {}

    // components: the object's recorded components, in its order. inPlace: they are known to
    // stand at their own positions in before's list (the object's components and that list are
    // the ones that matched so last frame).
    Pending Record(GameObject& object, const ObjectSnapshot* before, const BaseComponent* const* components,
                   std::size_t count, bool inPlace)
    {
        static const ObjectSnapshot::ComponentList kNone;
        const ObjectSnapshot::ComponentList& old =
            before != nullptr && before->GetSharedComponents() ? *before->GetSharedComponents() : kNone;
        m_decisions.clear();
        m_liveBytes.clear();
        bool sameList = before != nullptr && before->GetSharedComponents() != nullptr;
        inPlace = inPlace && sameList && count == old.size();
        unsigned char state[BaseComponent::kPackedStateBytes];
        for (std::size_t position = 0; position < count; ++position)
        {
            const BaseComponent* const component = components[position];
            const ComponentSnapshot* const found = inPlace ? &old[position] : FindOld(*component, old, position);
            Decision decision{component, found, m_liveBytes.size(), 0, false};
            if (decision.old == nullptr || position >= old.size() || decision.old != &old[position])
                sameList = false;
            decision.packedSize = component->PackRestoredState(state);
            if (decision.packedSize > 0)
            {
                m_liveBytes.insert(m_liveBytes.end(), state, state + decision.packedSize);
                if (decision.old == nullptr || decision.old->GetPackedSize() != decision.packedSize)
                    sameList = false;
            }
            else
            {
                decision.unchanged = decision.old != nullptr && !decision.old->IsPacked() &&
                                     component->HasSameRestoredState(decision.old->GetClone());
                if (!decision.unchanged)
                    sameList = false;
            }
            m_decisions.push_back(decision);
        }
        if (sameList && count == old.size())
            return Reuse(object, *before);
        return Pending{&object, object.GetLifeState(), Pending::kOwnList, nullptr, NewList(), 0, false};
    }

    // The entry's list when it holds one snapshot per recorded component, each at the component's
    // own position; null otherwise.
    const std::shared_ptr<const ObjectSnapshot::ComponentList>& InPlace(const Pending& entry) const
    {
        static const std::shared_ptr<const ObjectSnapshot::ComponentList> kNone;
        const std::shared_ptr<const ObjectSnapshot::ComponentList>& list =
            entry.kind == Pending::kSameAsBefore ? entry.before->GetSharedComponents() : entry.list;
        return list != nullptr && list->size() == m_decisions.size() ? list : kNone;
    }

private:
    // The previous list still fits: what differs, if anything, is packed bytes.
    Pending Reuse(GameObject& object, const ObjectSnapshot& before)
    {
        const int lifeState = object.GetLifeState();
        const unsigned char* effective = before.GetPackedBytes();
        if (effective == nullptr)
        {
            m_listBytes.clear();
            for (const ComponentSnapshot& entry : *before.GetSharedComponents())
                m_listBytes.insert(m_listBytes.end(), entry.GetPackedState(), entry.GetPackedState() + entry.GetPackedSize());
            effective = m_listBytes.data();
        }
        const bool sameBytes = m_liveBytes.empty() || std::memcmp(effective, m_liveBytes.data(), m_liveBytes.size()) == 0;
        if (sameBytes && lifeState == before.GetLifeState())
            return Pending{&object, lifeState, Pending::kSameAsBefore, &before, nullptr, 0, false};
        // Only the life state changed: the list alone holds the bytes, or they go into the block.
        if (sameBytes && before.GetStateBlock() == nullptr)
            return Pending{&object, lifeState, Pending::kOwnList, nullptr, before.GetSharedComponents(), 0, false};
        const auto offset = static_cast<std::uint32_t>(m_blockBytes.size());
        m_blockBytes.insert(m_blockBytes.end(), m_liveBytes.begin(), m_liveBytes.end());
        return Pending{&object, lifeState, Pending::kBytesInBlock, nullptr, before.GetSharedComponents(), offset, false};
    }

    // A list of the object's own: unchanged clones kept, packed entries over their old clones.
    std::shared_ptr<const ObjectSnapshot::ComponentList> NewList()
    {
        auto list = std::make_shared<ObjectSnapshot::ComponentList>();
        list->reserve(m_decisions.size());
        for (const Decision& decision : m_decisions)
        {
            if (decision.packedSize > 0)
            {
                std::shared_ptr<const BaseComponent> base;
                if (decision.old != nullptr && decision.old->IsPacked())
                    base = decision.old->GetSharedClone();
                else
                    base.reset(decision.live->Clone());
                if (base != nullptr)
                    list->emplace_back(std::move(base), m_liveBytes.data() + decision.packedOffset, decision.packedSize);
            }
            else if (decision.unchanged)
            {
                list->push_back(*decision.old);
            }
            else if (BaseComponent* const clone = decision.live->Clone())
            {
                // A class without a Clone of its own has no state to restore.
                list->emplace_back(clone);
            }
        }
        return list;
    }

    std::vector<unsigned char>& m_blockBytes;
    // Scratch kept on the recording thread from object to object and frame to frame.
    static thread_local std::vector<Decision> m_decisions;
    static thread_local std::vector<unsigned char> m_liveBytes;
    static thread_local std::vector<unsigned char> m_listBytes;
};
}  // namespace

thread_local std::vector<Decision> ObjectRecorder::m_decisions;
thread_local std::vector<unsigned char> ObjectRecorder::m_liveBytes;
thread_local std::vector<unsigned char> ObjectRecorder::m_listBytes;

Frame Frame::Record(const GameStateBaseData& data, const Frame* previous)
{
    return Record(data.GetObjectManager().GetFiledObjects(), previous);
}

Frame Frame::Record(const std::vector<GameObject*>& objects, const Frame* previous)
{
    // Kept from frame to frame on the recording thread, so that an unchanged object costs no
    // allocation.
    thread_local FrameCapture capture;
    Capture(objects, previous, capture);
    return Build(capture);
}

void FrameCapture::Clear()
{
    m_previous = nullptr;
    m_entries.clear();
    m_blockBytes.clear();
}

void Frame::Capture(const std::vector<GameObject*>& objects, const Frame* previous, FrameCapture& capture)
{
    capture.Clear();
    capture.m_previous = previous;
    capture.m_entries.reserve(objects.size());
    PreviousLookup lookup(previous);
    ObjectRecorder recorder(capture.m_blockBytes);
    // Most of a capture's time is waiting for memory: each live component is read once a frame,
    // scattered over the heap, and finding it through its object's tables (a hash table of
    // classes, a tree of names) takes as many reads again. So each object's recorded components
    // are kept from frame to frame, by position in the list, for as long as the object's layout
    // stamp holds. (Asking for the components' memory ahead, before recording them, made no
    // difference.)
    std::vector<FrameCapture::Layout>& layouts = capture.m_layouts;
    layouts.resize(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        const GameObject* const object = objects[i];
        FrameCapture::Layout& layout = layouts[i];
        // A new history shares nothing with the lists of the old one: let go of them.
        if (previous == nullptr)
            layout.inPlace.reset();
        if (layout.object != object || layout.stamp != object->GetLayoutStamp())
        {
            layout.object = object;
            layout.stamp = object->GetLayoutStamp();
            layout.inPlace = nullptr;
            layout.recorded.clear();
            // What a class leaves out of frames (particles, whose Clone may not run here;
            // colliders, which restore nothing) is never recorded; a class answers that once
            // for all its components.
            for (const BaseComponent* component : object->Components())
            {
                if (component->IsRecordedInFrames())
                    layout.recorded.push_back(component);
            }
        }
    }
    try
    {
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            GameObject* const object = objects[i];
            const std::string& name = object->GetName();
            if (name == kGhostName)
                continue;
            FrameCapture::Layout& layout = layouts[i];
            const ObjectSnapshot* const before = lookup.Find(object);
            const bool inPlace = before != nullptr && before->GetSharedComponents() != nullptr &&
                                 before->GetSharedComponents() == layout.inPlace;
            capture.m_entries.push_back(
                recorder.Record(*object, before, layout.recorded.data(), layout.recorded.size(), inPlace));
            FrameCapture::Entry& entry = capture.m_entries.back();
            entry.isPlayer = name == kPlayerName;
            const std::shared_ptr<const ObjectSnapshot::ComponentList>& inPlaceNow = recorder.InPlace(entry);
            if (layout.inPlace != inPlaceNow)
                layout.inPlace = inPlaceNow;
        }
    }
    catch (...)
    {
        // A half-made capture is no frame.
        capture.Clear();
        throw;
    }
}

Frame Frame::Build(FrameCapture& capture)
{
    // Whatever happens, the capture lets go of the lists it shares.
    struct ClearAfter
    {
        FrameCapture& capture;
        ~ClearAfter() { capture.Clear(); }
    } clearAfter{capture};

    const Frame* const previous = capture.m_previous;
    Frame frame;
    frame.m_runs.reserve(capture.m_entries.size() / kRunLength + 1);
    // The frame's packed bytes in one block, then the snapshots, run by run.
    std::shared_ptr<const StateBlock> block;
    if (!capture.m_blockBytes.empty())
        block = std::make_shared<StateBlock>(std::vector<unsigned char>(capture.m_blockBytes.begin(), capture.m_blockBytes.end()));
    RunBuilder runs(previous, frame.m_runs);
    for (Pending& entry : capture.m_entries)
    {
        ObjectSnapshot snapshot;
        if (entry.kind == Pending::kSameAsBefore)
            snapshot = *entry.before;
        else if (entry.kind == Pending::kBytesInBlock)
            snapshot = ObjectSnapshot(entry.object, entry.lifeState, std::move(entry.list), block, entry.offset);
        else
            snapshot = ObjectSnapshot(entry.object, entry.lifeState, std::move(entry.list));
        if (entry.isPlayer)
            frame.m_player = snapshot;
        runs.Add(std::move(snapshot));
        ++frame.m_count;
    }
    runs.Flush();
    return frame;
}

void Frame::AddObject(ObjectSnapshot snapshot)
{
    // Runs are immutable once made: the last one is copied when it has room.
    auto run = std::make_shared<Run>();
    if (!m_runs.empty() && m_runs.back()->size() < kRunLength)
    {
        *run = *m_runs.back();
        m_runs.pop_back();
    }
    run->push_back(std::move(snapshot));
    m_runs.push_back(std::move(run));
    ++m_count;
}

ObjectSnapshot Frame::TakePlayerPart()
{
    ObjectSnapshot part = m_player.Detached();
    m_player = ObjectSnapshot();
    return part;
}
