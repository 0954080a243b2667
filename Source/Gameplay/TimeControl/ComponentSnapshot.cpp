/*
 * Holds one component's recorded state and writes it back into a live component, in one of two
 * forms told apart by m_size. At size 0 the clone itself is the state; otherwise it is only the
 * base that m_state is unpacked over. That base may be shared with other snapshots, so unpacking
 * goes into a fresh clone and never into m_clone.
 */
#include "Gameplay/TimeControl/ComponentSnapshot.h"

#include <algorithm>
#include <cstring>

ComponentSnapshot::ComponentSnapshot(BaseComponent* clone) : m_clone(clone) {}

ComponentSnapshot::ComponentSnapshot(std::shared_ptr<const BaseComponent> clone) : m_clone(std::move(clone)) {}

// A size above kPackedStateBytes is cut to fit m_state, and a size of 0 gives an unpacked
// snapshot.
ComponentSnapshot::ComponentSnapshot(std::shared_ptr<const BaseComponent> base, const unsigned char* state,
                                     std::size_t size)
    : m_clone(std::move(base)), m_size(static_cast<std::uint8_t>(std::min(size, BaseComponent::kPackedStateBytes)))
{
    std::memcpy(m_state, state, m_size);
}

// The unpacked copy is not carried over; the new snapshot makes its own when GetClone needs it.
// Bytes of m_state past m_size are never set, so they are neither copied nor compared.
ComponentSnapshot::ComponentSnapshot(const ComponentSnapshot& other) : m_clone(other.m_clone), m_size(other.m_size)
{
    std::memcpy(m_state, other.m_state, m_size);
}

ComponentSnapshot& ComponentSnapshot::operator=(const ComponentSnapshot& other)
{
    if (this == &other)
        return *this;
    m_clone = other.m_clone;
    // This copy was made from the old bytes, and GetClone would go on returning that state if it
    // stayed.
    m_unpacked.reset();
    m_size = other.m_size;
    std::memcpy(m_state, other.m_state, m_size);
    return *this;
}

ComponentSnapshot::~ComponentSnapshot() = default;

const std::string& ComponentSnapshot::GetTypeName() const { return m_clone->GetTypeName(); }

const std::string& ComponentSnapshot::GetComponentName() const { return m_clone->GetName(); }

const BaseComponent& ComponentSnapshot::GetClone() const
{
    if (!IsPacked())
        return *m_clone;
    if (!m_unpacked)
    {
        m_unpacked.reset(m_clone->Clone());
        m_unpacked->UnpackRestoredState(m_state, m_size);
    }
    return *m_unpacked;
}

bool ComponentSnapshot::SharesCloneWith(const ComponentSnapshot& other) const
{
    // Clones are compared by address, so two separate clones with equal state count as different.
    return m_clone == other.m_clone && m_size == other.m_size && std::memcmp(m_state, other.m_state, m_size) == 0;
}

bool ComponentSnapshot::HoldsPackedState(const unsigned char* state, std::size_t size) const
{
    return IsPacked() && m_size == size && std::memcmp(m_state, state, size) == 0;
}

void ComponentSnapshot::RestoreInto(BaseComponent& target) const
{
    if (!IsPacked())
    {
        target.CopyStateFrom(m_clone.get());
        return;
    }
    if (m_unpacked)
    {
        target.CopyStateFrom(m_unpacked.get());
        return;
    }
    const std::unique_ptr<BaseComponent> scratch(m_clone->Clone());
    scratch->UnpackRestoredState(m_state, m_size);
    target.CopyStateFrom(scratch.get());
}

void ComponentSnapshot::RestoreInto(BaseComponent& target, const unsigned char* state) const
{
    if (!IsPacked())
    {
        RestoreInto(target);
        return;
    }
    // m_unpacked cannot serve here because it holds this snapshot's own bytes. The caller's state
    // must have at least m_size bytes.
    const std::unique_ptr<BaseComponent> scratch(m_clone->Clone());
    scratch->UnpackRestoredState(state, m_size);
    target.CopyStateFrom(scratch.get());
}
