#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Engine/FrameSteps.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Gameplay/TimeControl/FrameDeque.h"
#include "Engine/StateTestSupport.h"

namespace
{
constexpr float kInterval = 1.0f / 60.0f;

// A stand-in for particles: it bears the particle class's type name and, like it, says it is never
// recorded, so its Clone must never run on the recorder thread.
class ParticleStandIn : public UpdateComponent
{
public:
    static const ComponentTypeInfo& Info()
    {
        static const ComponentTypeInfo info("class ParticleComponent");
        return info;
    }
    ParticleStandIn() : UpdateComponent(Info()) {}
    ParticleStandIn(const ParticleStandIn& other) = default;
    BaseComponent* Clone() const override
    {
        ++s_clones;
        return new ParticleStandIn(*this);
    }
    // Like the particle component: left out of every frame.
    bool IsRecordedInFrames() const override { return false; }
    static int s_clones;
};
int ParticleStandIn::s_clones = 0;

// Frame steps whose graphics update writes recorded state, as the camera follow and the skeleton
// stepping do: it lifts every moving object half a unit, after the logic put it at y = 0. The
// snapshot must not see it.
class WritingGraphicsSteps : public FrameSteps
{
public:
    explicit WritingGraphicsSteps(Engine& engine) : m_engine(engine) {}
    bool IsWindowClosing() override { return false; }
    void BeginGuiFrame() override {}
    void PollWindowEvents() override {}
    void UpdateInput() override {}
    void UpdateActions(float) override {}
    void DispatchEvents() override {}
    void UpdatePhysics(float) override {}
    bool CancelTimeStopStep() override { return true; }
    void UpdateGraphics() override
    {
        for (GameObject* object : m_engine.GetGameStateManager()->GetGameState()->GetData()->GetObjectManager().GetUpdateList())
        {
            if (!object->HasComponent<StepMover>())
                continue;
            auto* transform = object->GetComponent<TransformComponent>();
            transform->SetTranslationY(0.5f);
        }
    }
    void UpdateSound() override {}
    void Render() override {}
    void SwapBuffers() override {}
    void ResizeGraphics(int, int) override {}

private:
    Engine& m_engine;
};

// An engine whose first state is a level recorded every 1/60 s, with frames of a chosen length.
struct RecordingEngine
{
    RecordingEngine()
    {
        engine->SetFrameSteps(std::make_unique<WritingGraphicsSteps>(*engine));
        auto scripted = std::make_unique<ScriptedClock>();
        clock = scripted.get();
        engine->SetClock(std::move(scripted));
        engine->StartGameStates(new LoggingState("Level", log, kStateLevel, kInterval));
    }

    GameStateManager& Manager() { return *engine->GetGameStateManager(); }
    GameObjectManager& Objects() { return Manager().GetGameState()->GetData()->GetObjectManager(); }
    FrameDeque& History() { return engine->GetFrameDeque(); }

    GameObject* AddMover(const std::string& name)
    {
        GameObject* object = Objects().CreateObject(name, 2, Transformation());
        object->AddComponent(new StepMover());
        return object;
    }

    // A frame that lasts milliseconds (longer than the target, so nothing sleeps).
    void RunFrame(double milliseconds = 17.0)
    {
        ASSERT_TRUE(engine->IsRunning());
        clock->AdvanceMilliseconds(milliseconds);
        engine->Update();
        engine->Draw();
    }

    HookLog log;
    ScopedEngine engine;
    ScriptedClock* clock = nullptr;
};

const ObjectSnapshot* FindSnapshot(const Frame& frame, const GameObject* object)
{
    for (const ObjectSnapshot& snapshot : frame.GetObjectSnapshots())
    {
        if (snapshot.GetObject() == object)
            return &snapshot;
    }
    return nullptr;
}

float RecordedX(const Frame& frame, const GameObject* object)
{
    const ObjectSnapshot* snapshot = FindSnapshot(frame, object);
    for (const ComponentSnapshot& component : snapshot->GetComponents())
    {
        if (component.GetTypeName() == TransformComponent::TypeName() && component.GetComponentName() == "Default")
            return static_cast<const TransformComponent&>(component.GetClone()).GetTranslation().x;
    }
    return NAN;
}
}  // namespace

TEST(Recorder, TakesOneSnapshotPerRecordTick)
{
    struct TickCase
    {
        double frameMs;
        int frames;
        std::size_t snapshots;
    };
    // 17 ms frames tick every frame; 9 ms frames every second frame (the excess is dropped).
    for (const TickCase& c : {TickCase{17.0, 6, 6}, TickCase{9.0, 6, 3}})
    {
        SCOPED_TRACE(c.frameMs);
        RecordingEngine h;
        h.AddMover("Box");
        h.RunFrame();  // the first frame runs with a frame time of 0
        const std::size_t before = h.History().GetSize();
        for (int i = 0; i < c.frames; ++i)
            h.RunFrame(c.frameMs);
        EXPECT_EQ(h.History().GetSize() - before, c.snapshots);
    }
}

TEST(Recorder, RecordsNothingUnderAnOverlayNorInAMenu)
{
    RecordingEngine h;
    h.AddMover("Box");
    h.RunFrame();
    h.RunFrame();
    const std::size_t recorded = h.History().GetSize();
    ASSERT_GT(recorded, 0u);

    h.Manager().SetOverlayState(new LoggingState("Pause", h.log));
    for (int i = 0; i < 5; ++i)
        h.RunFrame();
    EXPECT_EQ(h.History().GetSize(), recorded);

    h.Manager().Unpause();
    h.Manager().SetGameState(new LoggingState("Menu", h.log));
    for (int i = 0; i < 5; ++i)
        h.RunFrame();
    EXPECT_EQ(h.History().GetSize(), recorded);
}

// Each snapshot shows the state after the frame's logic: the logic's x steps, none of the graphics
// update's y steps; and restoring the frame k steps back gives back exactly that frame's state.
TEST(Recorder, SnapshotsShowTheStateAfterTheLogicAndRestoreExactly)
{
    RecordingEngine h;
    GameObject* box = h.AddMover("Box");
    // A second transform of the same class: restore must put each back into its own component.
    box->AddComponent(new TransformComponent(glm::vec2(-5.0f, 7.0f), 0.25f, glm::vec2(2.0f, 3.0f)), "Second");
    h.RunFrame();
    for (int i = 0; i < 30; ++i)
        h.RunFrame();
    ASSERT_EQ(h.History().GetSize(), 30u);

    auto* transform = box->GetComponent<TransformComponent>();
    auto* second = box->GetComponent<TransformComponent>("Second");
    const float presentX = transform->GetTranslation().x;
    for (std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{12}, std::size_t{29}})
    {
        SCOPED_TRACE(k);
        const Frame& frame = h.History().GetFrame(k);
        EXPECT_FLOAT_EQ(RecordedX(frame, box), presentX - static_cast<float>(k) * StepMover::kStep);
        const auto& recorded = FindSnapshot(frame, box)->GetComponents();
        for (const ComponentSnapshot& component : recorded)
        {
            if (component.GetTypeName() == TransformComponent::TypeName())
            {
                EXPECT_EQ(static_cast<const TransformComponent&>(component.GetClone()).GetTranslation().y,
                          component.GetComponentName() == "Second" ? 7.0f : 0.0f);
            }
        }

        second->SetTranslation(100.0f, 100.0f);
        ASSERT_EQ(FindSnapshot(frame, box)->RestoreComponents(), static_cast<int>(recorded.size()));
        EXPECT_EQ(transform->GetTranslation(), glm::vec3(presentX - static_cast<float>(k) * StepMover::kStep, 0.0f, 0.0f));
        EXPECT_EQ(transform->GetRotation(), 0.0f);
        EXPECT_EQ(transform->GetScale(), glm::vec3(64.0f, 64.0f, 1.0f));
        EXPECT_EQ(second->GetTranslation(), glm::vec3(-5.0f, 7.0f, 0.0f));
        EXPECT_EQ(second->GetRotation(), 0.25f);
        EXPECT_EQ(second->GetScale(), glm::vec3(2.0f, 3.0f, 1.0f));
    }
}

TEST(Recorder, SharesTheClonesOfUnchangedComponents)
{
    RecordingEngine h;
    GameObject* box = h.AddMover("Box");
    box->AddComponent(new TransformComponent(), "Still");
    h.RunFrame();
    h.RunFrame();
    h.RunFrame();
    const auto& newer = FindSnapshot(h.History().GetFrame(0), box)->GetComponents();
    const auto& older = FindSnapshot(h.History().GetFrame(1), box)->GetComponents();
    ASSERT_EQ(newer.size(), older.size());
    int transforms = 0;
    for (std::size_t i = 0; i < newer.size(); ++i)
    {
        if (newer[i].GetTypeName() != TransformComponent::TypeName())
            continue;
        ++transforms;
        const bool still = newer[i].GetComponentName() == "Still";
        EXPECT_EQ(newer[i].SharesCloneWith(older[i]), still) << newer[i].GetComponentName();
    }
    EXPECT_EQ(transforms, 2);
}

TEST(Recorder, SkipsGhostsAndParticlesAndRecordsThePlayerAndLifeStates)
{
    RecordingEngine h;
    GameObject* player = h.AddMover("Player");
    player->AddComponent(new ParticleStandIn());
    h.AddMover("Ghost");
    GameObject* crate = h.AddMover("Crate");
    h.RunFrame();
    h.RunFrame();
    const int clonesBefore = ParticleStandIn::s_clones;
    // Destroyed by the frame's logic, as a collision or the level would.
    auto* level = static_cast<LoggingState*>(h.Manager().GetGameState());
    level->SetHookAction("OnUpdate", [&h, crate] { h.Objects().DestroyObject(crate); });
    h.RunFrame();
    EXPECT_EQ(ParticleStandIn::s_clones, clonesBefore);

    const Frame& newest = h.History().GetFrame(0);
    const Frame& older = h.History().GetFrame(1);
    EXPECT_EQ(newest.GetPlayer(), player);
    for (const Frame* frame : {&newest, &older})
    {
        for (const ObjectSnapshot& snapshot : frame->GetObjectSnapshots())
        {
            EXPECT_NE(snapshot.GetObject()->GetName(), "Ghost");
            for (const ComponentSnapshot& component : snapshot.GetComponents())
                EXPECT_NE(component.GetTypeName(), "class ParticleComponent");
        }
    }
    for (const ComponentSnapshot& component : newest.GetPlayerComponents())
        EXPECT_NE(component.GetTypeName(), "class ParticleComponent");
    // The destroyed crate is recorded shut down; the frame before still shows it alive, so
    // rewinding can bring it back.
    ASSERT_NE(FindSnapshot(newest, crate), nullptr);
    EXPECT_EQ(FindSnapshot(newest, crate)->GetLifeState(), 2);
    EXPECT_EQ(FindSnapshot(older, crate)->GetLifeState(), 1);
}

TEST(Recorder, StateChangeInATickFrameWaitsForTheSnapshotOfTheOldState)
{
    RecordingEngine h;
    GameObject* box = h.AddMover("Box");
    h.RunFrame();
    h.RunFrame();
    auto* level = static_cast<LoggingState*>(h.Manager().GetGameState());
    level->SetHookAction("OnUpdate", [&h] { h.Manager().SetGameState(new LoggingState("Next", h.log)); });
    const std::size_t before = h.History().GetSize();
    h.RunFrame();
    ASSERT_EQ(h.History().GetSize(), before + 1);
    EXPECT_NE(FindSnapshot(h.History().GetFrame(0), box), nullptr);
    // The level's frames point at its objects: a level clears the history when it unloads.
    h.History().Clear();
    h.RunFrame();
    EXPECT_EQ(h.Manager().GetGameState()->GetKind(), kStateMenu);
}

TEST(Recorder, HistoryKeepsTheNewest1800Frames)
{
    RecordingEngine h;
    h.AddMover("Box");
    h.RunFrame();
    for (int i = 0; i < 1801; ++i)
        h.RunFrame();
    EXPECT_EQ(h.History().GetSize(), FrameDeque::kMaxFrames);
}

TEST(Recorder, ShutsDownCleanlyWhileAsleep)
{
    RecordingEngine h;
    h.AddMover("Box");
    h.RunFrame();
    h.RunFrame();
    h.engine.Destroy();  // the recorder sleeps on its condition: it must wake, end and be joined
    EXPECT_EQ(h.log.back(), "~Level");
}

// A tile without update components never joins the update list, yet every frame records it, and
// rewinding puts back where it stood.
TEST(Recorder, RecordsAndRestoresStillObjectsWithoutUpdateComponents)
{
    RecordingEngine h;
    GameObject* tile = h.Objects().CreateObject("Tile", 1, Transformation(glm::vec2(64.0f, 128.0f), 0.0f, glm::vec2(64.0f)));
    h.AddMover("Box");
    const auto& listed = h.Objects().GetUpdateList();
    ASSERT_EQ(std::find(listed.begin(), listed.end(), tile), listed.end());
    h.RunFrame();
    for (int i = 0; i < 3; ++i)
        h.RunFrame();
    ASSERT_EQ(h.History().GetSize(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        ASSERT_NE(FindSnapshot(h.History().GetFrame(k), tile), nullptr) << k;
    // Unchanged, the tile keeps one recorded list for all its frames.
    EXPECT_EQ(FindSnapshot(h.History().GetFrame(0), tile)->GetSharedComponents(),
              FindSnapshot(h.History().GetFrame(2), tile)->GetSharedComponents());

    // Something knocks the tile aside during the logic of the next frame.
    auto* level = static_cast<LoggingState*>(h.Manager().GetGameState());
    level->SetHookAction("OnUpdate", [tile] { tile->GetComponent<TransformComponent>()->SetTranslationX(500.0f); });
    h.RunFrame();
    level->SetHookAction("OnUpdate", nullptr);
    EXPECT_FLOAT_EQ(RecordedX(h.History().GetFrame(0), tile), 500.0f);

    FindSnapshot(h.History().GetFrame(1), tile)->RestoreComponents();
    EXPECT_EQ(tile->GetComponent<TransformComponent>()->GetTranslation(), glm::vec3(64.0f, 128.0f, 0.0f));
}

// A destroyed object stays filed, so later frames keep recording it as shut down; going back to a
// frame that shows it alive brings it back through its manager, as rewinding does.
TEST(Recorder, RewindingPastADestructionBringsTheObjectBack)
{
    RecordingEngine h;
    GameObject* crate = h.AddMover("Crate");
    h.RunFrame();
    h.RunFrame();
    h.RunFrame();
    const float aliveX = crate->GetComponent<TransformComponent>()->GetTranslation().x;
    auto* level = static_cast<LoggingState*>(h.Manager().GetGameState());
    level->SetHookAction("OnUpdate", [&h, crate] {
        if (!crate->IsDestroyed())
            h.Objects().DestroyObject(crate);
    });
    for (int i = 0; i < 4; ++i)
        h.RunFrame();
    level->SetHookAction("OnUpdate", nullptr);
    const auto& listed = h.Objects().GetUpdateList();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), crate), listed.end());  // swept, but still filed
    for (std::size_t k = 0; k < 4; ++k)
    {
        const ObjectSnapshot* snapshot = FindSnapshot(h.History().GetFrame(k), crate);
        ASSERT_NE(snapshot, nullptr) << k;
        EXPECT_EQ(snapshot->GetLifeState(), kLifeShutDown) << k;
    }
    const ObjectSnapshot* alive = FindSnapshot(h.History().GetFrame(4), crate);
    ASSERT_NE(alive, nullptr);
    ASSERT_EQ(alive->GetLifeState(), kLifeInitialized);
    EXPECT_FLOAT_EQ(RecordedX(h.History().GetFrame(4), crate), aliveX);

    ASSERT_TRUE(crate->IsDestroyed());
    h.Objects().ReactivateObject(crate->GetName(), crate->GetID());
    alive->RestoreComponents();
    EXPECT_FALSE(crate->IsDestroyed());
    EXPECT_EQ(crate->GetComponent<TransformComponent>()->GetTranslation().x, aliveX);
    h.RunFrame();  // back in the update list: the logic moves it again
    EXPECT_FLOAT_EQ(crate->GetComponent<TransformComponent>()->GetTranslation().x, aliveX + StepMover::kStep);
}

namespace
{
// A component whose clone runs out of memory, as a snapshot of a huge level might.
class ExhaustedClone : public UpdateComponent
{
public:
    static const ComponentTypeInfo& Info()
    {
        static const ComponentTypeInfo info("class ExhaustedClone");
        return info;
    }
    ExhaustedClone() : UpdateComponent(Info()) {}
    BaseComponent* Clone() const override { throw std::bad_alloc(); }
};
}  // namespace

TEST(Recorder, AnErrorOnTheRecorderThreadIsRaisedOnTheMainThreadAndTheGameGoesOn)
{
    RecordingEngine h;
    GameObject* box = h.AddMover("Box");
    h.RunFrame();
    h.RunFrame();
    const std::size_t before = h.History().GetSize();
    box->AddComponent(new ExhaustedClone(), "Exhausted");
    try
    {
        h.RunFrame();
        ADD_FAILURE() << "the failed snapshot went unreported";
    }
    catch (const GameStateManager::RecorderFailed& error)
    {
        EXPECT_NE(std::string(error.what()).find("bad_alloc"), std::string::npos) << error.what();
    }
    EXPECT_EQ(h.History().GetSize(), before) << "no half-made frame is kept";
    box->RemoveComponentByTypeName("class ExhaustedClone", "Exhausted");
    h.RunFrame();
    h.RunFrame();
    EXPECT_EQ(h.History().GetSize(), before + 2) << "the recorder still runs";
}
