#include <gtest/gtest.h>

#include <memory>

#include <glm/vec4.hpp>

#include "Engine/Engine.h"
#include "Engine/GameObject.h"
#include "Engine/GameStateBaseData.h"
#include "Engine/Transformation.h"
#include "Gameplay/FrameDeque.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/SpriteComponent.h"
#include "StateTestSupport.h"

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

    GameObjectManager& objects = level->GetData()->GetObjectManager();
    GameObject* lead = nullptr;
    for (int i = 0; i < 4; ++i)
    {
        GameObject* mover = objects.CreateObject("Mover", 3, Transformation(glm::vec2(100.0f * i, 0.0f), 0.0f, glm::vec2(32.0f)));
        mover->AddComponent(new StepMover());
        mover->AddComponent(new SpriteComponent(5, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f), "Default"));
        lead = lead != nullptr ? lead : mover;
    }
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
