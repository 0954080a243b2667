#include "Gameplay/TimeControl/ComponentSnapshot.h"

#include "Engine/Objects/BaseComponent.h"

ComponentSnapshot::ComponentSnapshot(BaseComponent* clone) : m_clone(clone) {}

ComponentSnapshot::ComponentSnapshot(std::shared_ptr<const BaseComponent> clone) : m_clone(std::move(clone)) {}

const std::string& ComponentSnapshot::GetTypeName() const { return m_clone->GetTypeName(); }

const std::string& ComponentSnapshot::GetComponentName() const { return m_clone->GetName(); }

void ComponentSnapshot::RestoreInto(BaseComponent& target) const { target.CopyStateFrom(m_clone.get()); }
