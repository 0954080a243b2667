// The dash and slam icons of a level's HUD: objects "OrbriskIcon_Dash" and "OrbriskIcon_Slam" of
// the current state, each showing one of three pictures (ready, just used, cooling down). The third
// world level uses its own set, whose file names end in "_2".
#pragma once

#include <functional>
#include <string>

namespace PlayerHud
{
extern const char* const kDashIcon;
extern const char* const kSlamIcon;

// Shows base + ("_2" for the second set) + ".png" on the icon object's "Default" sprite; nothing
// when the current state has no such object.
void SetIcon(const std::string& iconObject, const std::string& base);
// Whether the current state uses the second picture set; installed by the game states, which know
// the level classes. Without one the first set is used.
void SetSecondSetTest(std::function<bool()> test);
bool UsesSecondSet();
}  // namespace PlayerHud
