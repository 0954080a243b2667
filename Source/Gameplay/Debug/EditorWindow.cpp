/*
 * Shows a level's particle and parallax components in an ImGui window and passes edits straight on
 * to them. Draw does the whole pass: it settles the mouse cursor, gathers the editable objects,
 * draws them as a tree and then lets the particle components draw windows of their own. The open
 * flag and the cursor memory in g_window are what lasts between calls. Toggle and SetOpen change
 * only the flag, so the cursor follows at the next Draw.
 */
#include "Gameplay/Debug/EditorWindow.h"

#include <imgui.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Graphics/Editor/EditorPanel.h"
#include "Graphics/Hud/GuiFrame.h"
#include "Graphics/ParallaxComponent.h"
#include "Graphics/Particles/ParticleComponent.h"

namespace
{
struct WindowState
{
    bool open = false;
    // The level data whose cursor the window turned on, and the setting it had before; only
    // compared, never followed, so a level that went leaves nothing to touch.
    const GameStateBaseData* cursorOwner = nullptr;
    bool cursorBefore = false;
};

WindowState g_window;

struct Listed
{
    GameObject* object;
    std::vector<BaseComponent*> components;  // particle and parallax components, by name
};

bool IsEditable(const BaseComponent& component)
{
    const std::string& type = component.GetTypeName();
    return type == ParticleComponent::TypeName() || type == ParallaxComponent::TypeName();
}

std::vector<Listed> EditableObjects(GameObjectManager& objects)
{
    std::vector<Listed> listed;
    for (GameObject* object : objects.GetFiledObjects())
    {
        // An object already marked destroyed can still be in the filed list; it is passed over so
        // that no panel edits it.
        if (object == nullptr || object->IsDestroyed())
            continue;
        Listed entry{object, {}};
        for (BaseComponent* component : object->Components())
            if (IsEditable(*component))
                entry.components.push_back(component);
        if (entry.components.empty())
            continue;
        // Ordered by type name, then by component name, so panels don't depend on the order in
        // which components were added: "class ParallaxComponent" comes before "class
        // ParticleComponent".
        std::sort(entry.components.begin(), entry.components.end(),
                  [](const BaseComponent* a, const BaseComponent* b) {
                      return std::make_pair(a->GetTypeName(), a->GetName()) <
                             std::make_pair(b->GetTypeName(), b->GetName());
                  });
        listed.push_back(std::move(entry));
    }
    return listed;
}

std::string ShortTypeName(const BaseComponent& component)
{
    // "class ParticleComponent" becomes "ParticleComponent"; a name without the prefix comes back
    // whole.
    const std::string& type = component.GetTypeName();
    const std::string prefix = "class ";
    return type.compare(0, prefix.size(), prefix) == 0 ? type.substr(prefix.size()) : type;
}

void ShowCursor(GameStateBaseData& data, bool open)
{
    if (open)
    {
        // Draw calls this each frame while the window is open. Without the owner test the second
        // call would store the true set by the first one, and the level's own setting would be
        // lost.
        if (g_window.cursorOwner != &data)
        {
            g_window.cursorOwner = &data;
            g_window.cursorBefore = data.GetShowCursor();
        }
        data.SetShowCursor(true);
    }
    else if (g_window.cursorOwner == &data)
    {
        // Reached only for the level whose setting was stored; for any other level a closed window
        // leaves the cursor alone.
        data.SetShowCursor(g_window.cursorBefore);
        g_window.cursorOwner = nullptr;
    }
}

// One component's panel; an edit goes to the component at once.
void DrawComponent(BaseComponent& component)
{
    // The address serves as the ImGui ID, so equally labelled fields of two components don't share
    // their edit state.
    ImGui::PushID(&component);
    ImGui::Text("%s \"%s\"", ShortTypeName(component).c_str(), component.GetName().c_str());
    PropertyGroup group = component.BuildPropertyGroup();
    ImGui::Indent();
    ImGui::TextDisabled("%s", group.name.c_str());
    if (editor::DrawPropertyGroup(group, false))
        component.ApplyEditorChanges();
    ImGui::Unindent();
    ImGui::PopID();
}
}  // namespace

namespace editorwindow
{
void Toggle()
{
    g_window.open = !g_window.open;
}

void SetOpen(bool open)
{
    g_window.open = open;
}

bool IsOpen()
{
    return g_window.open;
}

// Object "Torch" with ID 7 and component "Fire" gives "Particle Editor: Torch (7)##7/Fire". ImGui
// hides the text from "##" on but counts it in the window's identity, so two components of one
// object get separate windows too.
std::string ParticleWindowTitle(const GameObject& object, const std::string& componentName)
{
    // The part after "##" keeps windows of objects with one name apart.
    return "Particle Editor: " + object.GetName() + " (" + std::to_string(object.GetID()) + ")##" +
           std::to_string(object.GetID()) + "/" + componentName;
}

void Draw(GameState& level)
{
    GameStateBaseData* data = level.GetData();
    if (data == nullptr)
        return;
    // Runs before the early return, because a window closed through Toggle or SetOpen must still
    // give the cursor back.
    ShowCursor(*data, g_window.open);
    if (!g_window.open || !IsGuiFrameOpen())
        return;

    const std::vector<Listed> listed = EditableObjects(data->GetObjectManager());
    ImGui::SetNextWindowPos(ImVec2(kLeft, kTop), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(kWidth, kHeight), ImGuiCond_FirstUseEver);
    // Begin clears g_window.open when the close button is clicked, so the flag can change in the
    // middle of this call.
    if (ImGui::Begin(kWindowTitle, &g_window.open))
    {
        if (listed.empty())
            ImGui::TextUnformatted("No particle or parallax components in this level.");
        for (const Listed& entry : listed)
        {
            // The tree nodes all use the label "object"; the object's ID keeps their open and
            // closed states apart.
            ImGui::PushID(entry.object->GetID());
            if (ImGui::TreeNodeEx("object", ImGuiTreeNodeFlags_DefaultOpen, "%s (%d)",
                                  entry.object->GetName().c_str(), entry.object->GetID()))
            {
                for (BaseComponent* component : entry.components) DrawComponent(*component);
                ImGui::TreePop();
            }
            ImGui::PopID();
        }
    }
    // ImGui wants End after each Begin, even when Begin returned false for a collapsed window.
    ImGui::End();

    // The particle editor windows, whatever the tree above shows.
    for (const Listed& entry : listed)
        for (BaseComponent* component : entry.components)
            if (component->GetTypeName() == ParticleComponent::TypeName())
                static_cast<ParticleComponent*>(component)->DrawEditorWindow(
                    ParticleWindowTitle(*entry.object, component->GetName()));
    // Closed with its own button: the cursor goes back at once.
    if (!g_window.open)
        ShowCursor(*data, false);
}
}  // namespace editorwindow
