// The static and dynamic sound components: what they ask of the sound manager, and when.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "Audio/AudioEventInstance.h"
#include "Audio/DynamicSoundComponent.h"
#include "Audio/EventableSounds.h"
#include "Audio/SoundManager.h"
#include "Audio/StaticSoundComponent.h"
#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Engine/Core/EventRegistry.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/States/GameState.h"
#include "Engine/States/GameStateBaseData.h"
#include "Engine/States/GameStateManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/CameraComponent.h"

namespace
{
// Data that names its "Player" object as the player, as a level's data does; a menu's has none.
class PlayerData : public GameStateBaseData
{
public:
    explicit PlayerData(bool level) : m_level(level) {}
    GameObject* GetPlayer() const override
    {
        // The cast is there because this method is const while the object manager is reached
        // through a non-const object. In a menu the answer is null even if an object called
        // "Player" exists.
        return m_level ? const_cast<PlayerData*>(this)->GetObjectManager().FindObjectOrNull("Player") : nullptr;
    }

private:
    bool m_level;
};

// A state of the given kind that does nothing itself.
class PlainState : public GameState
{
public:
    // The kind also decides whether the data reports a player, so a state and its data cannot
    // disagree.
    explicit PlainState(int kind) : GameState(kind, new PlayerData(kind == kStateLevel)) {}
    void OnUpdate(float*) override {}
    void DrawUI() override {}
    // The new state has the same kind but fresh data, without the objects of this one.
    GameState* NewInstance() override { return new PlainState(GetKind()); }
};

// Rotation and size are fixed, as the tests vary nothing but the position.
Transformation At(float x, float y) { return Transformation(glm::vec2(x, y), 0.0f, glm::vec2(64.0f, 64.0f)); }

// An engine without window (its window is 1280 wide) whose current state is a level with a
// "Player" at the origin, or a menu without one.
class SoundComponentTest : public ::testing::Test
{
protected:
    SoundComponentTest() : m_engine(std::make_unique<Engine>())
    {
        // The engine is made current before any component is created or events are dispatched.
        SetEngine(m_engine.get());
        m_engine->GetArchetypeTable()["Camera"].prototypes = {new TransformComponent(), new CameraComponent()};
        // Start from empty queues, whatever an earlier test left behind.
        DeliverAll();
        // The recorder was already subscribed during the delivery above, so it may hold leftovers
        // of an earlier test.
        sent.Clear();
    }
    ~SoundComponentTest() override
    {
        // The engine is destroyed while it is still the current one, so code that runs during its
        // teardown can still reach it. The global pointer is cleared afterwards, or it would
        // dangle.
        m_engine.reset();
        SetEngine(nullptr);
    }

    void StartLevel()
    {
        m_engine->StartGameStates(new PlainState(kStateLevel));
        // Comes after the state is started, because Objects() goes through the current state.
        Objects().CreateObject("Player", 4, At(0.0f, 0.0f));
    }
    void StartMenu()
    {
        m_engine->StartGameStates(new PlainState(kStateMenu));
        // The menu gets a "Player" object too. That no distance is sent there thus depends on
        // GetPlayer returning null, not on the object being absent.
        Objects().CreateObject("Player", 4, At(0.0f, 0.0f));
    }
    GameObjectManager& Objects() { return m_engine->GetGameStateManager()->GetGameState()->GetData()->GetObjectManager(); }
    Engine& GetTestEngine() { return *m_engine; }

    // Components post sound events from inside other dispatches: deliver until all have arrived.
    static void DeliverAll()
    {
        DispatchAllEvents();
        DispatchAllEvents();
    }

    // Declared before m_engine, so it subscribes before the engine is built and is destroyed after
    // it.
    SoundEventRecorder sent;

private:
    std::unique_ptr<Engine> m_engine;
};

// Turns an event into one line for comparison, adding the details that matter for its action.
// std::to_string prints six decimals, so a distance of 15 reads "distance=15.000000".
std::string Describe(const SoundEvent& event)
{
    std::string text = std::string(GetSoundActionName(event.action)) + " " + event.eventName;
    if (event.action == SoundAction::Stop)
        text += event.stopImmediately ? " at once" : " fading";
    if (event.action == SoundAction::SetParameter)
        text += " " + event.parameterName + "=" + std::to_string(event.value);
    return text;
}

// Keeps the order of delivery, so comparing the lists checks the number and order of events as
// well as their content.
std::vector<std::string> Describe(const std::vector<SoundEvent>& events)
{
    std::vector<std::string> lines;
    for (const SoundEvent& event : events)
        lines.push_back(Describe(event));
    return lines;
}

using Lines = std::vector<std::string>;

TEST_F(SoundComponentTest, AnOnAwakeStaticSoundPlaysWithItsObjectAndFadesOutWithIt)
{
    GameObject object("Logo", 4, At(0.0f, 0.0f));
    auto* sound = object.AddComponent(new StaticSoundComponent("music/music_credits", true, EventableSounds::Credits));
    object.Initialize();
    DeliverAll();
    EXPECT_EQ(Describe(sent.Events()), Lines{"Play music/music_credits"});
    // An id of 0 means that there is no subscription.
    EXPECT_EQ(sound->GetListenerId(), 0) << "an on-awake sound listens for nothing";

    sent.Clear();
    // This is the component's own event type, yet it must not cause a second Play: the list below
    // holds nothing but the Stop.
    EventSystem<EventableSounds>::Send(EventableSounds::Credits);
    object.Shutdown();
    DeliverAll();
    EXPECT_EQ(Describe(sent.Events()), Lines{"Stop music/music_credits fading"});
}

TEST_F(SoundComponentTest, AListeningStaticSoundPlaysOnItsOwnEventOnly)
{
    StartLevel();
    struct Case
    {
        const char* what;
        EventableSounds type;
        EventableSounds posted;
        Lines expected;
    };
    // All cases use the same sound name, so the difference between Vortex and TurretFire shows
    // that the event type decides whether a distance follows the Play. The object is 640 from the
    // player and the window is 1280 wide: 640 / 1280 * 30 = 15.
    const Case cases[] = {
        {"another event", EventableSounds::Credits, EventableSounds::Vortex, {}},
        {"its event, not placed by distance", EventableSounds::Vortex, EventableSounds::Vortex,
         {"Play SFX/Player/sfx_vortex"}},
        {"its event, placed by distance: 640 of 1280 is 15", EventableSounds::TurretFire, EventableSounds::TurretFire,
         {"Play SFX/Player/sfx_vortex", "SetParameter SFX/Player/sfx_vortex distance=15.000000"}},
        {"NO_EVENT, whatever is posted", EventableSounds::NoEvent, EventableSounds::NoEvent, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject object("Turret", 4, At(640.0f, 0.0f));
        object.AddComponent(new StaticSoundComponent("SFX/Player/sfx_vortex", false, c.type));
        object.Initialize();
        // Cleared before the event is posted, so the list holds just the reaction to it.
        sent.Clear();
        EventSystem<EventableSounds>::Send(c.posted);
        // Posts each id below NoEvent as well, which would expose a component that listened to
        // some real sound by mistake. The loop relies on NoEvent coming after the ids of the
        // sounds.
        if (c.type == EventableSounds::NoEvent)
        {
            for (int id = 0; id < static_cast<int>(EventableSounds::NoEvent); ++id)
                EventSystem<EventableSounds>::Send(static_cast<EventableSounds>(id));
        }
        DeliverAll();
        EXPECT_EQ(Describe(sent.Events()), c.expected);
        // Ends the subscription, or this object could answer the event of the next case.
        object.Shutdown();
    }
}

TEST_F(SoundComponentTest, AStaticSoundStopsListeningAtShutdownAndWhenDeleted)
{
    // Counts are compared with this starting value, as other listeners may already exist.
    const std::size_t before = EventSystem<EventableSounds>::GetListenerCount();
    GameObject object("Thing", 4, At(0.0f, 0.0f));
    auto* sound = object.AddComponent(new StaticSoundComponent("SFX/a", false, EventableSounds::Unwind));
    object.Initialize();
    EXPECT_NE(sound->GetListenerId(), 0);
    EXPECT_EQ(EventSystem<EventableSounds>::GetListenerCount(), before + 1);
    object.Shutdown();
    EXPECT_EQ(sound->GetListenerId(), 0);
    // Posted after the shutdown, so nothing may come of it.
    EventSystem<EventableSounds>::Send(EventableSounds::Unwind);
    DeliverAll();
    EXPECT_TRUE(sent.Events().empty());

    // Initialised again (a reactivated object), then deleted while still listening.
    object.Initialize();
    // No Shutdown comes first, so deleting the component has to end the subscription by itself.
    object.DeleteComponents();
    EXPECT_EQ(EventSystem<EventableSounds>::GetListenerCount(), before);
}

TEST_F(SoundComponentTest, ACloneCopiesTheSettingsButNotTheSubscription)
{
    GameObject object("Thing", 4, At(0.0f, 0.0f));
    auto* sound = object.AddComponent(new StaticSoundComponent("SFX/a", false, EventableSounds::Unwind));
    object.Initialize();
    // Taken after Initialize, so it includes the original's subscription.
    const std::size_t listening = EventSystem<EventableSounds>::GetListenerCount();

    std::unique_ptr<StaticSoundComponent> clone(static_cast<StaticSoundComponent*>(sound->Clone()));
    EXPECT_EQ(clone->GetSoundName(), "SFX/a");
    EXPECT_FALSE(clone->IsOnAwake());
    EXPECT_EQ(clone->GetEventType(), EventableSounds::Unwind);
    // A copied id would let the clone's destruction cancel the subscription of the original.
    EXPECT_EQ(clone->GetListenerId(), 0);
    // The clone is destroyed before the count is checked, which is when a shared subscription
    // would be lost.
    clone.reset();

    EXPECT_EQ(EventSystem<EventableSounds>::GetListenerCount(), listening);
    EventSystem<EventableSounds>::Send(EventableSounds::Unwind);
    DeliverAll();
    // Exactly one Play: the original still listens, and the clone never did.
    EXPECT_EQ(Describe(sent.Events()), Lines{"Play SFX/a"});
    object.Shutdown();
}

TEST_F(SoundComponentTest, LoadingAStaticSoundTurnsTheEventTypeNameIntoItsId)
{
    struct Case
    {
        const char* what;
        const char* eventType;  // null: the key is missing
        EventableSounds expected;
    };
    // The cases without a usable name must all end at NoEvent, and none may keep the Vortex that
    // the component starts with.
    const Case cases[] = {
        {"a known name", "turret_fire", EventableSounds::TurretFire},
        {"the last sound", "credits", EventableSounds::Credits},
        {"a missing key", nullptr, EventableSounds::NoEvent},
        {"an unknown name", "bogus", EventableSounds::NoEvent},
        {"an empty name", "", EventableSounds::NoEvent},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DataNode node("StaticSoundComponent");
        node.AddString("SoundName", "SFX/Misc/stinger_level_complete");
        if (c.eventType != nullptr)
            node.AddString("EventType", c.eventType);
        // The starting values differ from what is loaded, so a field that was not read shows up.
        // The node has no on-awake key, and the true given here must survive, whereas a missing
        // event type resets the field.
        StaticSoundComponent sound("old", true, EventableSounds::Vortex);
        sound.Load(node);
        EXPECT_EQ(sound.GetEventType(), c.expected);
        EXPECT_EQ(sound.GetSoundName(), "SFX/Misc/stinger_level_complete");
        EXPECT_TRUE(sound.IsOnAwake()) << "a missing key keeps its value";
    }
    // Looking names up never adds to the table.
    EXPECT_EQ(GetEventableSoundByName("bogus"), EventableSounds::NoEvent);
    EXPECT_EQ(GetEventableSoundByName("swarmer_idle"), EventableSounds::SwarmerIdle);
    // An id that has no name gives an empty string.
    EXPECT_EQ(GetEventableSoundName(static_cast<EventableSounds>(42)), "");
}

TEST_F(SoundComponentTest, SoundComponentsSaveWhatTheyLoad)
{
    StaticSoundComponent original("SFX/Enemies/sfx_enemy_death", true, EventableSounds::EnemyDeath);
    // Starts without a name, so the check after Save shows that the component names the node
    // itself.
    DataNode node;
    original.Save(node);
    EXPECT_EQ(node.GetName(), "StaticSoundComponent");
    StaticSoundComponent loaded;
    loaded.Load(node);
    EXPECT_EQ(loaded.GetSoundName(), "SFX/Enemies/sfx_enemy_death");
    EXPECT_TRUE(loaded.IsOnAwake());
    EXPECT_EQ(loaded.GetEventType(), EventableSounds::EnemyDeath);

    DynamicSoundComponent hum("SFX/Enemies/sfx_swarmer_idle", false);
    DataNode dynamicNode;
    hum.Save(dynamicNode);
    EXPECT_EQ(dynamicNode.GetName(), "DynamicSoundComponent");
    DynamicSoundComponent loadedHum;
    // Shows that the default is the opposite of the saved false; otherwise the last check would
    // pass even if Load ignored the key.
    EXPECT_TRUE(loadedHum.UsesDistance());
    loadedHum.Load(dynamicNode);
    EXPECT_EQ(loadedHum.GetSoundName(), "SFX/Enemies/sfx_swarmer_idle");
    EXPECT_FALSE(loadedHum.UsesDistance());
}

TEST_F(SoundComponentTest, ADynamicSoundPlaysWhileItsObjectLives)
{
    GameObject object("Hummer", 4, At(0.0f, 0.0f));
    object.AddComponent(new DynamicSoundComponent("SFX/Enemies/sfx_swarmer_idle", true));
    object.Initialize();
    // Nothing is delivered between Initialize and Shutdown, so both requests wait in the queue and
    // have to come out in order, Play before Stop.
    object.Shutdown();
    DeliverAll();
    EXPECT_EQ(Describe(sent.Events()),
              (Lines{"Play SFX/Enemies/sfx_swarmer_idle", "Stop SFX/Enemies/sfx_swarmer_idle fading"}));
}

TEST_F(SoundComponentTest, ADynamicSoundSendsItsDistanceFromThePlayerWithinHearingRange)
{
    StartLevel();
    struct Case
    {
        float x;
        Lines expected;
    };
    // The value is distance / window width * 30: 500 / 1280 * 30 = 11.71875. The hearing range
    // excludes its limit: 999 still sends 23.4140625, printed as 23.414062, while 1000 sends
    // nothing.
    const Case cases[] = {
        {500.0f, {"SetParameter SFX/hum distance=11.718750"}},
        {0.0f, {"SetParameter SFX/hum distance=0.000000"}},
        {999.0f, {"SetParameter SFX/hum distance=23.414062"}},
        {1000.0f, {}},
        {1500.0f, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        GameObject object("Hummer", 4, At(c.x, 0.0f));
        // The object is never initialised, so no Play appears among the expected lines.
        auto* hum = object.AddComponent(new DynamicSoundComponent("SFX/hum", true));
        DeliverAll();
        sent.Clear();
        float dt = 1.0f / 60.0f;
        hum->Update(&dt);
        DeliverAll();
        EXPECT_EQ(Describe(sent.Events()), c.expected);
    }

    // A window narrower than the distance caps the value at 30.
    GetTestEngine().OnWindowSize(800, 600);
    // 900 / 800 * 30 would be 33.75, hence the cap. The offset is vertical this time, so the
    // distance cannot come from x alone.
    GameObject object("Hummer", 4, At(0.0f, 900.0f));
    auto* hum = object.AddComponent(new DynamicSoundComponent("SFX/hum", true));
    sent.Clear();
    float dt = 1.0f / 60.0f;
    hum->Update(&dt);
    DeliverAll();
    EXPECT_EQ(Describe(sent.Events()), Lines{"SetParameter SFX/hum distance=30.000000"});
    // The component remembers the distance in world units, neither scaled nor capped.
    EXPECT_EQ(hum->GetLastDistance(), 900.0f);
}

TEST_F(SoundComponentTest, DistanceIsNotSentOutsideLevels)
{
    StartMenu();
    GameObject object("Hummer", 4, At(100.0f, 0.0f));
    auto* hum = object.AddComponent(new DynamicSoundComponent("SFX/hum", true));
    auto* stinger = object.AddComponent(new StaticSoundComponent("SFX/pop", false, EventableSounds::EnemyDeath));
    // Just this component is initialised, not the object, so the hum posts no Play of its own.
    stinger->Initialize();
    float dt = 1.0f / 60.0f;
    hum->Update(&dt);
    EventSystem<EventableSounds>::Send(EventableSounds::EnemyDeath);
    DeliverAll();
    // The object is 100 from the origin, well within hearing range, so the missing player is what
    // holds back the distance of both components.
    EXPECT_EQ(Describe(sent.Events()), Lines{"Play SFX/pop"});
    stinger->Shutdown();
}

TEST_F(SoundComponentTest, TheDistanceReachesThePlayingEventAndAStoppedOneIgnoresIt)
{
    // Declared first, so the files are still there when the sound manager shuts down at the end.
    TinyAudioRoot root;
    SoundManager::Initialize(AudioOutputChoice::Silent, root.Path());
    StartLevel();
    GameObject object("Hummer", 4, At(500.0f, 0.0f));
    auto* hum = object.AddComponent(new DynamicSoundComponent("SFX/test_hum", true));
    object.Initialize();
    float dt = 1.0f / 60.0f;
    hum->Update(&dt);
    DeliverAll();
    EXPECT_FLOAT_EQ(SoundManager::FindInstance("SFX/test_hum")->GetParameterValue("distance"), 11.71875f);

    // Switches the sound effects off, which stops the hum.
    SoundManager::ToggleSFX();
    object.GetComponent<TransformComponent>()->SetTranslation(100.0f, 0.0f);
    hum->Update(&dt);
    DeliverAll();
    // At 100 from the player the component would send 100 / 1280 * 30 = 2.34375, but the stopped
    // event keeps its earlier value.
    EXPECT_FLOAT_EQ(SoundManager::FindInstance("SFX/test_hum")->GetParameterValue("distance"), 11.71875f);

    // Toggled a second time, so the effects are not left switched off.
    SoundManager::ToggleSFX();
    object.Shutdown();
    SoundManager::Shutdown();
}

TEST_F(SoundComponentTest, TheGlitchFlipsEveryTenSecondsOfFrameTime)
{
    TinyAudioRoot root;
    SoundManager::Initialize(AudioOutputChoice::Silent, root.Path());
    // The menu's music player: not on any object, updated by its state.
    DynamicSoundComponent player("music/test_theme", false);
    player.Initialize();
    DeliverAll();
    std::vector<float> values;
    float dt = 0.5f;
    // 60 frames of 0.5 s make 30 s, enough for three flips: at frames 19, 39 and 59.
    for (int frame = 0; frame < 60; ++frame)
    {
        player.Update(&dt);
        // Delivered each frame, because a parameter change reaches the instance through the queue
        // and is read back just below.
        DeliverAll();
        // Lies outside the range 0 to 1, so a failed read would show up in the list.
        float glitch = -1.0f;
        SoundManager::GetParameter("music/test_theme", "glitch", &glitch);
        // Records changes only, which reduces the 60 readings to the sequence of values.
        if (values.empty() || glitch != values.back())
            values.push_back(glitch);
        // Frame 18 is the 19th update: 19 * 0.5 = 9.5 s.
        if (frame == 18)
        {
            EXPECT_EQ(glitch, 0.0f) << "not before 10 s";
        }
        // The 20th update reaches exactly 10 s, so the flip happens on the limit and not after it.
        if (frame == 19)
        {
            EXPECT_EQ(glitch, 1.0f) << "at 10 s";
        }
    }
    EXPECT_EQ(values, (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
    player.Shutdown();
    DeliverAll();
    // The stop fades, so the instance is still there and is stopping.
    EXPECT_EQ(SoundManager::FindInstance("music/test_theme")->GetPlaybackState(), AudioPlaybackState::Stopping);
    SoundManager::Shutdown();
}

// The sound manager is not started here. The current value then counts as 0, and the flip asks for
// 1.
TEST_F(SoundComponentTest, WithoutAnInstanceTheGlitchReadsZeroAndTurnsOn)
{
    DynamicSoundComponent player("music/test_theme", false);
    // One frame as long as the whole interval triggers the flip at once.
    float dt = DynamicSoundComponent::kGlitchInterval;
    player.Update(&dt);
    DeliverAll();
    EXPECT_EQ(Describe(sent.Events()), Lines{"SetParameter music/test_theme glitch=1.000000"});
    // The timer starts again from zero after a flip.
    EXPECT_EQ(player.GetGlitchTimer(), 0.0f);
}
}  // namespace
