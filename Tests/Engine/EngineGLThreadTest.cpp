#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/Objects/Transformation.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/SpriteComponent.h"
#include "Physics/RigidBody.h"
#include "Scenes/GlDriverPin.h"
#include "StateTestSupport.h"

// Reports ThreadSanitizer would make inside the X11 client libraries and GLFW's use of their
// locks (lock order between the display and extension locks, unlocks of locks taken inside the
// GL driver, whose calls the suppression file ignores). They are not the game's.
extern "C" const char* __tsan_default_suppressions()
{
    return "deadlock:libX11\n"
           "deadlock:libxcb\n"
           "mutex:libX11\n"
           "mutex:libglfw\n";
}

namespace
{
constexpr int kFrames = 40;
constexpr float kInterval = 1.0f / 60.0f;

}  // namespace

// A level with moving sprites and a camera following one of them, run through real frames: the
// recorder snapshots while the graphics system follows, steps and draws on the main thread.
TEST(EngineWindowThreads, RecordsBesideRealFrames)
{
    HookLog log;
    auto engine = std::make_unique<Engine>();
    SetEngine(engine.get());
    auto* level = new LoggingState("Level", log, kStateLevel, kInterval);
    int updates = 0;
    level->SetHookAction("OnUpdate", [&updates] {
        if (++updates == kFrames)
            GetEngine()->Quit();
    });
    engine->Init(level);
    PinGlDriverLibraries();

    GameObjectManager& objects = level->GetData()->GetObjectManager();
    GameObject* lead = nullptr;
    for (int i = 0; i < 4; ++i)
    {
        GameObject* mover = objects.CreateObject("Mover", 3, Transformation(glm::vec2(100.0f * i, 0.0f), 0.0f, glm::vec2(32.0f)));
        mover->AddComponent(new StepMover());
        mover->AddComponent(new SpriteComponent(5, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f), "Default"));
        lead = lead != nullptr ? lead : mover;
    }
    // The camera follow leads by the target's velocity: the target has a (static) body.
    lead->AddComponent(new RigidBody());
    level->GetCamera()->GetComponent<CameraComponent>()->SetFollowTarget(lead);

    while (engine->IsRunning())
    {
        engine->Update();
        engine->Draw();
    }
    // Paced frames last about the record interval: most of them record.
    EXPECT_GE(engine->GetFrameDeque().GetSize(), static_cast<std::size_t>(kFrames / 3));
    EXPECT_LE(engine->GetFrameDeque().GetSize(), static_cast<std::size_t>(kFrames));

    engine->GetFrameDeque().Clear();
    engine.reset();
    SetEngine(nullptr);
    EXPECT_EQ(log.back(), "~Level");
}
