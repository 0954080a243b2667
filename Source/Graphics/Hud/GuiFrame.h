// Whether a GUI frame is open (begun by the engine and not yet rendered). GUI calls outside one
// assert inside the GUI library, so drawing code that may run headless asks first.
#pragma once

#include <imgui.h>

// A HUD box that only shows: no title, no frame changes, never takes input or focus.
constexpr ImGuiWindowFlags kDisplayOnlyWindowFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                                     ImGuiWindowFlags_NoInputs;

bool IsGuiFrameOpen();
