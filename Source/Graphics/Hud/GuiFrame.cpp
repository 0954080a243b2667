/*
 * Without a context no frame counts as open; otherwise ImGui's internal flag decides.
 */
#include "Graphics/Hud/GuiFrame.h"

#include <imgui.h>
#include <imgui_internal.h>

bool IsGuiFrameOpen()
{
    const ImGuiContext* context = ImGui::GetCurrentContext();
    return context != nullptr && context->WithinFrameScope;
}
