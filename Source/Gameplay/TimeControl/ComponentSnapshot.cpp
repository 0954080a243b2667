#include "Gameplay/TimeControl/ComponentSnapshot.h"

#include <unordered_map>

#include "Engine/Objects/BaseComponent.h"

namespace
{
std::unordered_map<std::string, ComponentSnapshot::SameStateTest>& SameStateTests()
{
    static std::unordered_map<std::string, ComponentSnapshot::SameStateTest> tests;
    return tests;
}
}  // namespace

ComponentSnapshot::ComponentSnapshot(BaseComponent* clone) : m_clone(clone) {}

ComponentSnapshot::ComponentSnapshot(std::shared_ptr<const BaseComponent> clone) : m_clone(std::move(clone)) {}

const std::string& ComponentSnapshot::GetTypeName() const { return m_clone->GetTypeName(); }

const std::string& ComponentSnapshot::GetComponentName() const { return m_clone->GetName(); }

void ComponentSnapshot::RestoreInto(BaseComponent& target) const { target.CopyStateFrom(m_clone.get()); }

bool ComponentSnapshot::RegisterSameStateTest(const std::string& typeName, SameStateTest test)
{
    SameStateTests()[typeName] = test;
    return true;
}

bool ComponentSnapshot::RestoresNothing(const BaseComponent& /*live*/, const BaseComponent& /*recorded*/)
{
    return true;
}

ComponentSnapshot::SameStateTest ComponentSnapshot::FindSameStateTest(const std::string& typeName)
{
    const auto& tests = SameStateTests();
    const auto found = tests.find(typeName);
    return found == tests.end() ? nullptr : found->second;
}
