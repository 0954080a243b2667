// The particle editing panel through its model: values set as its widgets would set them reach the
// effect (clamped to the panel's ranges), refused edits leave the effect alone, the restart rules,
// and the component's toggle and its one-update apply.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/Editor/EditorPanel.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/GraphicsTestSupport.h"
#include "Graphics/Particles/PE_RadialSpread.h"
#include "Graphics/Particles/ParticleComponent.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Particles/ParticleLayerSet.h"
#include "Graphics/Particles/ParticlePool.h"

namespace
{
// Particles that live long, stand still and do not fall.
PE_RadialSpread::Settings StillSettings(float particlesPerSecond)
{
    PE_RadialSpread::Settings s;
    s.particlesPerSecond = particlesPerSecond;
    s.minParticleLifetime = s.maxParticleLifetime = 100.0f;
    s.minSpeed = s.maxSpeed = 0.0f;
    s.gravityOn = false;
    return s;
}

struct EffectRig
{
    explicit EffectRig(const PE_RadialSpread::Settings& settings) : effect(&pool, &position)
    {
        effect.SetSettings(settings);
    }
    ParticlePool pool{1000};
    glm::vec2 position{0.0f, 0.0f};
    PE_RadialSpread effect;
};
}  // namespace

// The panel holds every control the design names, in its sections; the stretch section shows
// either the speed-based rate or the fixed stretch.
TEST(ParticleEditor, ThePanelHoldsItsSectionsAndControls)
{
    const std::pair<const char*, const char*> controls[] = {
        {"Spawn Direction And Speed", "rotation"},
        {"Spawn Direction And Speed", "range"},
        {"Spawn Direction And Speed", "Speed"},
        {"Spawn Direction And Speed", "Particle Start Rotation"},
        {"Spawn Direction And Speed", "Particle Rotation Speed"},
        {"Spawn Direction And Speed", "Effect Position Offset"},
        {"Spawn Direction And Speed", "X"},
        {"Spawn Direction And Speed", "Y"},
        {"Stretch", "Use Speed Based Stretch"},
        {"Gravity", "Gravity On/Off"},
        {"Gravity", "Weight"},
        {"Lifetime", "Spawner Lifetime"},
        {"Lifetime", "Particle Lifetime"},
        {"Lifetime", "Particles per Second"},
        {"Particle Size", "Start Size"},
        {"Particle Size", "End Size"},
        {"Color", "Start Color"},
        {"Color", "End Color"},
        {"", "Is on by Default"},
        {"", "Restart Effect"},
    };
    EffectRig rig(StillSettings(100.0f));
    editor::EditorPanel panel = rig.effect.OpenEditorPanel();
    for (const auto& [section, label] : controls)
        EXPECT_NE(panel.Find(section, label), nullptr) << section << " / " << label;
    // The last two follow the sections, outside every one of them.
    ASSERT_EQ(panel.GetControls()[panel.GetControls().size() - 3].kind, editor::EditorControl::Kind::Section);
    EXPECT_EQ(panel.GetControls()[panel.GetControls().size() - 3].label, "");

    EXPECT_NE(panel.Find("Stretch", "Stretch"), nullptr);
    EXPECT_NE(panel.Find("Stretch", "Stretch Direction"), nullptr);
    EXPECT_EQ(panel.Find("Stretch", "Stretch Rate"), nullptr);
    PE_RadialSpread::Settings speedStretch = StillSettings(100.0f);
    speedStretch.useSpeedStretch = true;
    EffectRig stretching(speedStretch);
    panel = stretching.effect.OpenEditorPanel();
    EXPECT_NE(panel.Find("Stretch", "Stretch Rate"), nullptr);
    EXPECT_EQ(panel.Find("Stretch", "Stretch Direction"), nullptr);
}

// Values go through the panel's clamping into the effect, which emits and colours by them.
TEST(ParticleEditor, EditsThroughThePanelReachTheEffect)
{
    EffectRig rig(StillSettings(100.0f));
    editor::EditorPanel panel = rig.effect.OpenEditorPanel();
    EXPECT_FALSE(rig.effect.ApplyEditorPanel(panel)) << "nothing edited, nothing taken";
    ASSERT_TRUE(panel.SetFloat("Lifetime", "Particles per Second", 250.0f));
    const float start[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    ASSERT_TRUE(panel.SetColor("Color", "Start Color", start));
    EXPECT_EQ(rig.effect.GetSettings().particlesPerSecond, 100.0f) << "the panel edits a copy";
    EXPECT_TRUE(rig.effect.ApplyEditorPanel(panel));
    EXPECT_EQ(rig.effect.GetSettings().particlesPerSecond, 250.0f);
    EXPECT_EQ(rig.effect.GetColorKeys()[0], glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    rig.effect.Update(0.1f);
    EXPECT_NEAR(static_cast<double>(rig.effect.GetLiveParticles().size()), 25.0, 1.0);
    // A new particle starts in the start colour (its colour is refreshed each update; at an
    // update of 0 s its age is still 0).
    rig.effect.Update(0.0f);
    const glm::vec4 colour = rig.effect.GetLiveParticles().back()->GetColor();
    EXPECT_NEAR(colour.r, 0.2f, 1e-2f);
    EXPECT_NEAR(colour.g, 0.4f, 1e-2f);

    struct Clamp
    {
        const char* section;
        const char* label;
        float set;
        float stored;
    };
    const Clamp clamps[] = {
        {"Lifetime", "Particles per Second", 1000.0f, 500.0f},
        {"Lifetime", "Particles per Second", 0.0f, 1.0f},
        {"Lifetime", "Particles per Second", -5.0f, 1.0f},
        {"Spawn Direction And Speed", "rotation", 720.0f, 360.0f},
        {"Spawn Direction And Speed", "range", -400.0f, -360.0f},
        {"Spawn Direction And Speed", "X", 1.0e6f, 1.0e6f},                                    // no range
        {"Lifetime", "Particles per Second", std::numeric_limits<float>::quiet_NaN(), 37.0f},  // refused
        {"Spawn Direction And Speed", "X", std::numeric_limits<float>::infinity(), 37.0f},     // refused
    };
    for (const Clamp& c : clamps)
    {
        SCOPED_TRACE(std::string(c.label) + " := " + std::to_string(c.set));
        editor::EditorPanel fresh = rig.effect.OpenEditorPanel();
        fresh.SetFloat(c.section, c.label, 37.0f);
        fresh.SetFloat(c.section, c.label, c.set);
        EXPECT_EQ(*fresh.Find(c.section, c.label)->values, c.stored);
    }

    // A range set the wrong way round is put in order; colour channels stay within 0 .. 1.
    panel = rig.effect.OpenEditorPanel();
    panel.SetRange("Spawn Direction And Speed", "Speed", 300.0f, 100.0f);
    const float wild[4] = {1.5f, -1.0f, 0.5f, 2.0f};
    panel.SetColor("Color", "End Color", wild);
    ASSERT_TRUE(rig.effect.ApplyEditorPanel(panel));
    EXPECT_EQ(rig.effect.GetSettings().minSpeed, 100.0f);
    EXPECT_EQ(rig.effect.GetSettings().maxSpeed, 300.0f);
    EXPECT_EQ(rig.effect.GetColorKeys()[1], glm::vec4(1.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_FALSE(panel.SetFloat("Lifetime", "Speed", 1.0f)) << "no such control in that section";
    EXPECT_FALSE(panel.SetFloat("", "Speed", 1.0f)) << "a range is no single number";
}

// A setting the update cannot take is refused whole; the spawner starts over only when its own
// lifetime was edited; the restart button asks for a restart.
TEST(ParticleEditor, RefusedEditsTheSpawnerAndTheRestartButton)
{
    PE_RadialSpread::Settings settings = StillSettings(10.0f);
    settings.lifetime = 5.0f;
    EffectRig rig(settings);
    rig.effect.Update(1.0f);
    ASSERT_FLOAT_EQ(rig.effect.GetRemainingSpawnerTime(), 4.0f);

    editor::EditorPanel panel = rig.effect.OpenEditorPanel();
    panel.SetFloat("Lifetime", "Particles per Second", 20.0f);
    panel.SetRange("Lifetime", "Particle Lifetime", 0.0f, 0.0f);
    EXPECT_FALSE(rig.effect.ApplyEditorPanel(panel));
    EXPECT_NE(rig.effect.GetEditorError().find("lifetime"), std::string::npos) << rig.effect.GetEditorError();
    EXPECT_EQ(rig.effect.GetSettings().particlesPerSecond, 10.0f) << "nothing of a refused edit is taken";
    EXPECT_EQ(rig.effect.GetSettings().minParticleLifetime, 100.0f);

    panel = rig.effect.OpenEditorPanel();
    panel.SetFloat("Lifetime", "Particles per Second", 20.0f);
    EXPECT_TRUE(rig.effect.ApplyEditorPanel(panel));
    EXPECT_TRUE(rig.effect.GetEditorError().empty());
    EXPECT_FLOAT_EQ(rig.effect.GetRemainingSpawnerTime(), 4.0f) << "the spawner runs on";
    panel = rig.effect.OpenEditorPanel();
    panel.SetFloat("Lifetime", "Spawner Lifetime", 3.0f);
    EXPECT_TRUE(rig.effect.ApplyEditorPanel(panel));
    EXPECT_FLOAT_EQ(rig.effect.GetRemainingSpawnerTime(), 3.0f) << "a new lifetime starts over";

    ASSERT_FALSE(rig.effect.GetLiveParticles().empty());
    panel = rig.effect.OpenEditorPanel();
    EXPECT_FALSE(rig.effect.IsRestartRequested());
    ASSERT_TRUE(panel.Press("Restart Effect"));
    EXPECT_TRUE(rig.effect.ApplyEditorPanel(panel));
    EXPECT_TRUE(rig.effect.IsRestartRequested());
    rig.effect.Update(0.0f);
    EXPECT_TRUE(rig.effect.GetLiveParticles().empty()) << "the restart cleared the particles";
    EXPECT_FALSE(rig.effect.IsRestartRequested());
    // The button is not held down into the next panel.
    panel = rig.effect.OpenEditorPanel();
    panel.SetFloat("Lifetime", "Particles per Second", 30.0f);
    rig.effect.ApplyEditorPanel(panel);
    EXPECT_FALSE(rig.effect.IsRestartRequested());
}

// Opening the panel restarts an effect whose spawner ran out with no particle left, and only
// that one; the restart takes the start-up state.
TEST(ParticleEditor, ARunOutEffectIsRestartedWhenThePanelOpens)
{
    struct Case
    {
        const char* what;
        float lifetime;
        int frames;  // of 0.1 s
        bool onAtStart;
        bool restarted;
    };
    // Lifetime 1 s, particles live 0.5 s: the spawner runs out at frame 10, its last particles
    // die by frame 16.
    const Case cases[] = {
        {"still running", 1.0f, 5, true, false},
        {"run out, particles left", 1.0f, 12, true, false},
        {"run out, none left", 1.0f, 20, true, true},
        {"run out, none left, off at start", 1.0f, 20, false, true},
        {"emits for ever", 0.0f, 20, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PE_RadialSpread::Settings s = StillSettings(10.0f);
        s.lifetime = c.lifetime;
        s.minParticleLifetime = s.maxParticleLifetime = 0.5f;
        s.isOnAtStart = c.onAtStart;
        EffectRig rig(s);
        for (int i = 0; i < c.frames; ++i) rig.effect.Update(0.1f);
        EXPECT_EQ(rig.effect.HasRunOut(), c.restarted);
        rig.effect.OpenEditorPanel();
        EXPECT_EQ(rig.effect.IsRestartRequested(), c.restarted);
        if (!c.restarted)
            continue;
        rig.effect.Update(0.1f);
        EXPECT_FLOAT_EQ(rig.effect.GetRemainingSpawnerTime(), c.lifetime);
        EXPECT_EQ(rig.effect.IsEmitting(), c.onAtStart);
        EXPECT_FALSE(rig.effect.HasRunOut());
        if (c.onAtStart)
        {
            rig.effect.Update(0.1f);
            EXPECT_FALSE(rig.effect.GetLiveParticles().empty()) << "it emits again";
        }
    }
}

// The component's group opens the editor window through its toggle; ApplyEditorChanges runs the
// effects for one frame of the engine's last frame time.
TEST(ParticleComponent, TheEditorToggleAndTheOneUpdateApply)
{
    GraphicsTestEngine engine;
    ParticleLayerSet* layers = engine.Graphics().GetParticleLayers();
    ParticlePool* pool = layers->GetPool(ParticleComponent::kParticleLayer);
    GameObject object("Sparks", 2, Transformation({10.0f, 20.0f}, 0.0f, {1.0f, 1.0f}));
    auto* component = object.AddComponent(new ParticleComponent());
    auto* emitter = new ParticleEmitter(layers, ParticleComponent::kParticleLayer, nullptr);
    auto* effect = new PE_RadialSpread(pool, nullptr);
    effect->SetSettings(StillSettings(600.0f));
    emitter->AddEffect(effect);
    component->AddEmitter(emitter);
    object.Initialize();

    PropertyGroup group = component->BuildPropertyGroup();
    EXPECT_EQ(group.name, "Particle Data");
    PropertyField* toggle = editor::FindPropertyField(group, "Open Particle Editor Window");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->kind, kPropertyBool);
    EXPECT_FALSE(component->IsEditorWindowOpen());
    EXPECT_TRUE(editor::StorePropertyValue(*toggle, 1.0));
    EXPECT_TRUE(component->IsEditorWindowOpen());
    EXPECT_FALSE(component->DrawEditorWindow("Particle Editor")) << "without a GUI frame nothing is drawn";

    engine.Get().GetFrameTime() = 0.05f;
    component->ApplyEditorChanges();
    EXPECT_NEAR(static_cast<double>(effect->GetLiveParticles().size()), 30.0, 1.0);
    EXPECT_EQ(effect->GetLiveParticles().front()->GetPosition(), glm::vec2(10.0f, 20.0f));
    object.Shutdown();
}
