/*
 * Puts a picture on a named icon object, with a replaceable test deciding which of two file names
 * is used.
 */
#include "Gameplay/Player/PlayerHud.h"

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Graphics/SpriteComponent.h"

namespace PlayerHud
{
const char* const kDashIcon = "OrbriskIcon_Dash";
const char* const kSlamIcon = "OrbriskIcon_Slam";

namespace
{
// The static is built on first use, so a test can be installed even while other static objects are
// still being initialised.
std::function<bool()>& SecondSetTest()
{
    static std::function<bool()> test;
    return test;
}
}  // namespace

void SetSecondSetTest(std::function<bool()> test) { SecondSetTest() = std::move(test); }

// Calling an empty std::function throws, so emptiness is checked first.
bool UsesSecondSet() { return SecondSetTest() && SecondSetTest()(); }

void SetIcon(const std::string& iconObject, const std::string& base)
{
    GameObject* icon = FindObject(iconObject);
    if (icon == nullptr || !icon->HasComponent<SpriteComponent>())
        return;
    icon->GetComponent<SpriteComponent>()->SetTexture(base + (UsesSecondSet() ? "_2" : "") + ".png");
}
}  // namespace PlayerHud
