#include "Gameplay/Input/ActionSignal.h"

#include <unordered_map>

namespace
{
// Built once on first use. Pound has no text of its own; any value without one gets an empty text
// added, so that the returned reference stays valid.
std::unordered_map<int, std::string>& NameTable()
{
    static std::unordered_map<int, std::string> table = {
        {0, "NOOP"},          {1, "MoveRight"},    {2, "MoveLeft"},    {3, "Jump"},
        {4, "Dash"},          {6, "Vortex"},       {7, "SlowDown"},    {8, "Pause"},
        {9, "TimeStop"},      {10, "TimeResume"},  {11, "TimeCancel"}, {12, "TimeRewind"},
        {13, "TimeUnwind"},   {14, "PauseResume"}, {15, "PauseLeft"},  {16, "PauseRight"},
        {17, "PauseUp"},      {18, "PauseDown"},   {19, "PauseConfirm"}, {20, "PauseCancel"},
        {21, "MenuLeft"},     {22, "MenuRight"},   {23, "MenuUp"},     {24, "MenuDown"},
        {25, "MenuConfirm"},  {26, "MenuCancel"},
    };
    return table;
}
} // namespace

const std::string& GetActionSignalName(ActionSignal signal)
{
    return NameTable()[static_cast<int>(signal)];
}
