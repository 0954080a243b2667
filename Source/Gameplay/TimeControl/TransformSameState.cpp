// The frame history's same-state test for the engine's transform: what TransformComponent's
// CopyStateFrom restores (translation, rotation and scale), compared bit for bit, so that a
// shared clone restores exactly what a fresh one would.
#include <cstring>

#include "Engine/Objects/TransformComponent.h"
#include "Gameplay/TimeControl/ComponentSnapshot.h"

namespace
{
bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0; }

bool SameTransform(const BaseComponent& live, const BaseComponent& recorded)
{
    const auto& a = static_cast<const TransformComponent&>(live);
    const auto& b = static_cast<const TransformComponent&>(recorded);
    const float rotationA = a.GetRotation();
    const float rotationB = b.GetRotation();
    return SameBits(a.GetTranslation(), b.GetTranslation()) && SameBits(a.GetScale(), b.GetScale()) &&
           std::memcmp(&rotationA, &rotationB, sizeof(float)) == 0;
}

[[maybe_unused]] const bool g_registered = ComponentSnapshot::RegisterSameStateTest(TransformComponent::TypeName(), SameTransform);
}  // namespace
