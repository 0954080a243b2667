/*
 * Reads one object's recorded state back, either from the shared component list alone or from that
 * list overlaid with the packed bytes of a state block. GetComponents and RestoreComponents both
 * walk the list with a byte cursor that moves on only at packed entries, so the list's order and
 * sizes must match the block's layout. GetComponents builds a full list and caches it in the
 * block, while RestoreComponents writes into the live components without building one.
 */
#include "Gameplay/TimeControl/ObjectSnapshot.h"

#include "Engine/Objects/GameObject.h"

ObjectSnapshot::ObjectSnapshot(GameObject* object, int lifeState, std::shared_ptr<const ComponentList> components)
    : m_object(object), m_lifeState(lifeState), m_components(std::move(components))
{
}

ObjectSnapshot::ObjectSnapshot(GameObject* object, int lifeState, std::shared_ptr<const ComponentList> components,
                               std::shared_ptr<const StateBlock> block, std::uint32_t offset)
    : m_object(object), m_lifeState(lifeState), m_offset(offset), m_components(std::move(components)), m_block(std::move(block))
{
}

const ObjectSnapshot::ComponentList& ObjectSnapshot::GetComponents() const
{
    static const ComponentList kNone;
    if (!m_components)
        return kNone;
    if (!m_block)
        return *m_components;
    // Indexing adds an empty slot for an unseen offset, so null means not built yet. Later calls
    // with the same block and offset return the cached list.
    std::unique_ptr<ComponentList>& made = m_block->m_lists[m_offset];
    if (!made)
    {
        made = std::make_unique<ComponentList>();
        made->reserve(m_components->size());
        const unsigned char* bytes = GetPackedBytes();
        for (const ComponentSnapshot& entry : *m_components)
        {
            if (!entry.IsPacked())
            {
                made->push_back(entry);
                continue;
            }
            // With packed sizes 12 and 8, the first entry reads bytes 0 to 11 from the offset and
            // the second 12 to 19.
            made->emplace_back(entry.GetSharedClone(), bytes, entry.GetPackedSize());
            bytes += entry.GetPackedSize();
        }
    }
    return *made;
}

ObjectSnapshot ObjectSnapshot::Detached() const
{
    if (!m_block)
        return *this;
    return ObjectSnapshot(m_object, m_lifeState, std::make_shared<ComponentList>(GetComponents()));
}

int ObjectSnapshot::RestoreComponents() const
{
    if (!m_components)
        return 0;
    int restored = 0;
    const unsigned char* bytes = GetPackedBytes();
    for (const ComponentSnapshot& recorded : *m_components)
    {
        const unsigned char* own = nullptr;
        if (bytes != nullptr && recorded.IsPacked())
        {
            own = bytes;
            bytes += recorded.GetPackedSize();
        }
        // The cursor has already moved past this entry: a missing component's bytes still lie in
        // the block, and later entries would otherwise read from the wrong place.
        if (!m_object->HasComponentByTypeName(recorded.GetTypeName(), recorded.GetComponentName()))
            continue;
        BaseComponent& target = *m_object->GetComponentByTypeName(recorded.GetTypeName(), recorded.GetComponentName());
        if (own != nullptr)
            recorded.RestoreInto(target, own);
        else
            recorded.RestoreInto(target);
        ++restored;
    }
    return restored;
}
