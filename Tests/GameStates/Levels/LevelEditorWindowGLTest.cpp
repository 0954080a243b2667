// The developer's editor window over a real level: drawn by the level in its frame, it covers its
// place on the screen with the GUI's window background (and the particle editor window its own),
// leaves the rest of the picture as it was, shows the cursor while open, and an edit made in it
// reaches the component.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/ObjectRequests.h"
#include "Engine/Objects/Transformation.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Levels/W1_L1GameState.h"
#include "Gameplay/Debug/EditorWindow.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/Editor/EditorPanel.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Hud/GuiFrame.h"
#include "Graphics/ParallaxComponent.h"
#include "Graphics/Particles/PE_RadialSpread.h"
#include "Graphics/Particles/ParticleComponent.h"
#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Particles/ParticleLayerSet.h"
#include "Platform/KeyCodes.h"
#include "LevelTestSupport.h"

namespace
{
struct Frame
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows bottom first, as GL reads them

    const std::uint8_t* At(int x, int yFromTop) const
    {
        return &rgba[(static_cast<std::size_t>(height - 1 - yFromTop) * width + x) * 4];
    }
};

// A whole frame with its GUI, read back before the swap. No time passes, so that frames can be
// compared.
Frame DrawAndRead(LevelEngine& engine)
{
    engine->GetFrameTime() = 0.0f;
    EXPECT_TRUE(engine->IsRunning());
    engine->Update();
    engine->GetGraphicsSystem().Render();
    Frame frame;
    frame.width = static_cast<int>(engine->GetWindowSize().first);
    frame.height = static_cast<int>(engine->GetWindowSize().second);
    frame.rgba.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    if (IsGuiFrameOpen())
        ImGui::EndFrame();
    engine->GetGameStateManager()->WaitForSnapshot();
    return frame;
}

struct Box
{
    int left, top, right, bottom;  // window pixels from the top left, right and bottom excluded
};

// The share of the box's pixels in `after` that are the GUI's window background laid over the
// same pixel of `before` (the background is drawn with its alpha over the scene).
double WindowBackgroundShare(const Frame& before, const Frame& after, const Box& box)
{
    const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    const float channel[3] = {bg.x, bg.y, bg.z};
    int matching = 0;
    int total = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
        {
            ++total;
            const std::uint8_t* under = before.At(x, y);
            const std::uint8_t* over = after.At(x, y);
            bool match = true;
            for (int c = 0; c < 3; ++c)
            {
                const float expected = channel[c] * 255.0f * bg.w + under[c] * (1.0f - bg.w);
                match = match && std::fabs(over[c] - expected) <= 3.0f;
            }
            matching += match ? 1 : 0;
        }
    return static_cast<double>(matching) / total;
}

// The share of the box's pixels that are the same in both frames.
double UnchangedShare(const Frame& a, const Frame& b, const Box& box)
{
    int same = 0;
    int total = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
        {
            ++total;
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            same += (std::abs(p[0] - q[0]) <= 2 && std::abs(p[1] - q[1]) <= 2 && std::abs(p[2] - q[2]) <= 2)
                        ? 1
                        : 0;
        }
    return static_cast<double>(same) / total;
}
}  // namespace

TEST(LevelEditorWindow, DrawsOverTheLevelWhereItStandsAndNowhereElse)
{
    LevelEngine engine;
    engine.Start(new W1_L1GameState());
    editorwindow::SetOpen(false);

    // Sparks far off screen, with their editor toggle set: their own window opens too.
    GameObject* sparks =
        CreateObject("EditorSparks", 4, Transformation({-20000.0f, 0.0f}, 0.0f, {1.0f, 1.0f}));
    auto* particles = sparks->AddComponent(new ParticleComponent());
    ParticleLayerSet* layers = engine->GetGraphicsSystem().GetParticleLayers();
    auto* emitter = new ParticleEmitter(layers, ParticleComponent::kParticleLayer, nullptr);
    auto* effect = new PE_RadialSpread(layers->GetPool(ParticleComponent::kParticleLayer), nullptr);
    emitter->AddEffect(effect);
    particles->AddEmitter(emitter);
    PropertyGroup group = particles->BuildPropertyGroup();
    editor::StorePropertyValue(*editor::FindPropertyField(group, "Open Particle Editor Window"), 1.0);
    // The camera settles on the player, then stands still, so that frames can be compared.
    engine.RunLogic(120);
    engine->GetGameStateManager()->GetCamera()->GetComponent<CameraComponent>()->ClearFollowTarget();
    for (int i = 0; i < 3; ++i) DrawAndRead(engine);

    GameStateBaseData* data = engine.Current()->GetData();
    const bool cursorBefore = data->GetShowCursor();
    ASSERT_FALSE(cursorBefore) << "a level hides the cursor";
    // The particle window belongs to the editor: closed, the editor shows neither.
    const Frame plain = DrawAndRead(engine);

    editorwindow::SetOpen(true);
    DrawAndRead(engine);
    const Frame open = DrawAndRead(engine);
    EXPECT_TRUE(data->GetShowCursor()) << "the cursor shows while the editor is open";

    // The editor window's body (below its title bar) and the particle window's.
    const int width = open.width;
    const Box editorBody{static_cast<int>(editorwindow::kLeft) + 4, static_cast<int>(editorwindow::kTop) + 40,
                         static_cast<int>(editorwindow::kLeft + editorwindow::kWidth) - 4,
                         static_cast<int>(editorwindow::kTop + editorwindow::kHeight) - 4};
    const int particleLeft = width - static_cast<int>(ParticleComponent::kEditorWindowWidth +
                                                      ParticleComponent::kEditorWindowRightMargin);
    const Box particleBody{
        particleLeft + 4, static_cast<int>(ParticleComponent::kEditorWindowTop) + 40,
        width - static_cast<int>(ParticleComponent::kEditorWindowRightMargin) - 4,
        static_cast<int>(ParticleComponent::kEditorWindowTop + ParticleComponent::kEditorWindowHeight) - 4};
    // Between and below the two windows.
    const Box between{editorBody.right + 20, 80, particleBody.left - 20, open.height - 20};
    const Box below{0, editorBody.bottom + 20, editorBody.right, open.height};
    ASSERT_LT(between.left, between.right) << "the two windows leave room between them";

    EXPECT_GT(WindowBackgroundShare(plain, open, editorBody), 0.5) << "the editor window is drawn";
    // The particle window is full of fields (their own background): less of it is bare.
    EXPECT_GT(WindowBackgroundShare(plain, open, particleBody), 0.3) << "the particle editor window is drawn";
    EXPECT_LT(WindowBackgroundShare(plain, plain, particleBody), 0.05);
    EXPECT_LT(WindowBackgroundShare(plain, plain, editorBody), 0.05)
        << "the scene there is not the background";
    EXPECT_GT(UnchangedShare(plain, open, between), 0.99) << "nothing drawn between the windows";
    EXPECT_GT(UnchangedShare(plain, open, below), 0.99) << "nothing drawn below the editor window";

    // The particle window goes when its toggle is cleared; then the editor window when closed.
    editor::StorePropertyValue(*editor::FindPropertyField(group, "Open Particle Editor Window"), 0.0);
    DrawAndRead(engine);
    const Frame editorOnly = DrawAndRead(engine);
    EXPECT_GT(UnchangedShare(plain, editorOnly, particleBody), 0.99);
    EXPECT_GT(WindowBackgroundShare(plain, editorOnly, editorBody), 0.5);

    editorwindow::SetOpen(false);
    const Frame closed = DrawAndRead(engine);
    EXPECT_GT(UnchangedShare(plain, closed, editorBody), 0.99) << "closed, the window is gone";
    EXPECT_EQ(data->GetShowCursor(), cursorBefore) << "and the cursor is hidden again";

    // The level's backdrop is one of the listed components; an edit applied to it shows at once.
    GameObject* backdrop = engine.Objects().FindObject("Parallax");
    auto* parallax = backdrop->GetComponent<ParallaxComponent>();
    PropertyGroup backdropGroup = parallax->BuildPropertyGroup();
    editor::StorePropertyValue(*editor::FindPropertyField(backdropGroup, "Layer Count"), 2.0);
    parallax->ApplyEditorChanges();
    EXPECT_EQ(parallax->GetLayers().size(), 2u);
    engine.Run(1);
    sparks->GetManager()->DestroyObject(sparks);
    engine.Run(2);

    // The developer chord through the game's own input routes opens it in the level.
    engine.Input().Press(Key::LeftControl);
    engine.Input().Press(Key::Digit0 + 3);
    engine.Run(1);
    engine.Input().Release(Key::Digit0 + 3);
    engine.Input().Release(Key::LeftControl);
    engine.Run(1);
    EXPECT_TRUE(editorwindow::IsOpen());
    editorwindow::SetOpen(false);
}
