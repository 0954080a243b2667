/*
 * Copies the owner's position into m_position and then runs the emitters, which hold a pointer to
 * that member and so see each new value without being told. Copying, loading and AddEmitter all
 * hand an emitter this address. Switching effects on or off only marks them, and the next Step
 * makes the change visible.
 */
#include "Graphics/Particles/ParticleComponent.h"

#include <imgui.h>

#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Hud/GuiFrame.h"
#include "Graphics/Particles/ParticleEffect.h"
#include "Graphics/Particles/ParticleEmitter.h"

GenerateClassData(ParticleComponent)

namespace
{
ParticleLayerSet* EngineParticleLayers()
{
    Engine* engine = GetEngine();
    return engine != nullptr ? engine->GetGraphicsSystem().GetParticleLayers() : nullptr;
}
}  // namespace

ParticleComponent::ParticleComponent() : UpdateComponent(TypeInfo()) {}

ParticleComponent::ParticleComponent(const ParticleComponent& other)
    : UpdateComponent(other), m_position(other.m_position), m_editorOpen(other.m_editorOpen)
{
    m_emitters.reserve(other.m_emitters.size());
    for (const auto& emitter : other.m_emitters)
    {
        m_emitters.push_back(std::make_unique<ParticleEmitter>(*emitter));
        // The copied emitter and its effects still point at the other component's position.
        // Without this they would follow that object, and read freed memory once it was gone.
        m_emitters.back()->SetPosition(&m_position);
    }
}

// Defined here because destroying the emitters needs the full ParticleEmitter type, which the
// header only declares.
ParticleComponent::~ParticleComponent() = default;

BaseComponent* ParticleComponent::Clone() const
{
    return new ParticleComponent(*this);
}

BaseComponent* ParticleComponent::CopyStateFrom(const BaseComponent* /*other*/)
{
    return this;
}

PropertyGroup ParticleComponent::BuildPropertyGroup()
{
    PropertyField toggle;
    toggle.value = &m_editorOpen;
    toggle.kind = kPropertyBool;
    toggle.label = "Open Particle Editor Window";
    PropertyGroup group("Particle Data");
    group.AddField(std::move(toggle));
    return group;
}

void ParticleComponent::Initialize()
{
    SetEffectsOn(true);
}

void ParticleComponent::Shutdown()
{
    SetEffectsOn(false);
    // TurnOff leaves the particles in place until the next update, so one step of zero seconds
    // clears them without time passing.
    Step(0.0f);
}

void ParticleComponent::Update(float* dt)
{
    Step(*dt);
}

void ParticleComponent::Step(float dt)
{
    GameObject* owner = GetOwner();
    if (owner != nullptr && owner->HasComponent<TransformComponent>("Default"))
    {
        const glm::vec3& translation = owner->GetComponent<TransformComponent>("Default")->GetTranslation();
        m_position = {translation.x, translation.y};
    }
    else
    {
        m_position = {0.0f, 0.0f};
    }
    for (const auto& emitter : m_emitters)
        emitter->Update(dt);
}

void ParticleComponent::Save(DataNode& node) const
{
    BaseComponent::Save(node);
    for (const auto& emitter : m_emitters)
        emitter->Save(node);
}

void ParticleComponent::Load(const DataNode& node)
{
    for (const DataNode& group : node.GetChildren())
    {
        m_emitters.push_back(std::make_unique<ParticleEmitter>(EngineParticleLayers(), kParticleLayer, &m_position));
        m_emitters.back()->LoadEffects(group);
    }
}

void ParticleComponent::ApplyEditorChanges()
{
    Engine* engine = GetEngine();
    Step(engine != nullptr ? engine->GetFrameTime() : 0.0f);
}

bool ParticleComponent::DrawEditorWindow(const std::string& title)
{
    if (!m_editorOpen || !IsGuiFrameOpen())
        return false;
    // On a display 1920 pixels wide this gives 1920 - 460 - 20 = 1440. Position and size apply on
    // first use only, so a window the user has moved stays put.
    const float left = ImGui::GetIO().DisplaySize.x - kEditorWindowWidth - kEditorWindowRightMargin;
    ImGui::SetNextWindowPos(ImVec2(left, kEditorWindowTop), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(kEditorWindowWidth, kEditorWindowHeight), ImGuiCond_FirstUseEver);
    bool changed = false;
    if (ImGui::Begin(title.c_str(), &m_editorOpen))
    {
        if (m_emitters.empty())
            ImGui::TextUnformatted("No emitters.");
        for (std::size_t e = 0; e < m_emitters.size(); ++e)
        {
            const auto& effects = m_emitters[e]->GetEffects();
            for (std::size_t f = 0; f < effects.size(); ++f)
            {
                // The tree nodes all share the id "effect", so this number tells them apart: the
                // third effect of the second emitter gets 1 * 1000 + 2 = 1002. Numbers stay
                // distinct while an emitter holds at most 1000 effects.
                ImGui::PushID(static_cast<int>(e * 1000 + f));
                if (ImGui::TreeNodeEx("effect", ImGuiTreeNodeFlags_DefaultOpen, "Emitter %zu, effect %zu", e + 1, f + 1))
                {
                    changed |= effects[f]->DrawEditor();
                    ImGui::TreePop();
                }
                ImGui::PopID();
            }
        }
    }
    // ImGui needs End even when Begin returns false for a collapsed window.
    ImGui::End();
    if (changed)
        ApplyEditorChanges();
    return changed;
}

void ParticleComponent::SetEffectsOn(bool on)
{
    for (const auto& emitter : m_emitters)
        for (const auto& effect : emitter->GetEffects())
        {
            if (on)
                effect->TurnOn();
            else
                effect->TurnOff();
        }
}

void ParticleComponent::AddEmitter(ParticleEmitter* emitter)
{
    if (emitter == nullptr)
        return;
    // The pointer must come from new and have no other owner, since the list deletes it.
    m_emitters.emplace_back(emitter);
    m_emitters.back()->SetPosition(&m_position);
}
