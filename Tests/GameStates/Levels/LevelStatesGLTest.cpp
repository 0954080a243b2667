// The world-1 levels in a real engine with a window: their files load with every object and
// picture they name, they wait for the first input, count down, score, and end in exactly one
// victory or one defeat; and recorded input replayed through the input system plays them.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>
#include <fstream>
#include <string>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Levels/LevelGameState.h"
#include "GameStates/Levels/PrototypeLevels.h"
#include "GameStates/Levels/W1_L1GameState.h"
#include "GameStates/Levels/W1_L2GameState.h"
#include "GameStates/Levels/W1_L3GameState.h"
#include "GameStates/Levels/TutorialZones.h"
#include "GameStates/Overlays/GameOverGameState.h"
#include "GameStates/Overlays/TutorialGameOverGameState.h"
#include "GameStates/UI/UI_C_Text.h"
#include "GameStates/UI/UI_Window.h"
#include "GameStates/Overlays/VictoryGameState.h"
#include "Gameplay/Debug/DebugKeys.h"
#include "Gameplay/Level/LevelDataComponent.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Gpu/TextureLoader.h"
#include "Graphics/ParallaxComponent.h"
#include "Graphics/SpriteComponent.h"
#include "Graphics/WinVortexController.h"
#include "Physics/Arbiter.h"
#include "Physics/BoxCollider.h"
#include "Physics/RigidBody.h"
#include "Platform/KeyCodes.h"
#include "LevelTestSupport.h"

namespace
{
const char* const kHudObjects[] = {"OrbriskIcon", "OrbriskIcon_Dash", "OrbriskIcon_Slam", "OrbriskIcon_TimerBar",
                                   "OrbriskIcon_TimerBarGlow"};

LevelGameState* Level(LevelEngine& engine)
{
    return dynamic_cast<LevelGameState*>(engine.Current());
}

template <class T>
T* Overlay(LevelEngine& engine)
{
    return dynamic_cast<T*>(engine->GetGameStateManager()->GetOverlayState());
}

const std::string& Texture(GameObject* object)
{
    return object->GetComponent<SpriteComponent>("Default")->GetTexture();
}

// Runs the level's countdown down to the given time left.
void SetTimeLeft(LevelGameState& level, float timeLeft)
{
    LevelTimer& timer = level.GetLevelData().GetTimer();
    timer.UpdateAndDraw(timer.GetTimeLeft() - timeLeft);
}
}  // namespace

// Each level file places the player, the boxes, the billboard and the backdrop, and every picture
// that any of its sprites names is loaded; the third level wears the second colour scheme.
TEST(LevelStates, EachWorldOneLevelLoadsWithEveryNamedObjectAndPicture)
{
    LevelEngine engine;
    struct Case
    {
        GameState* state;
        const char* billboard;
        bool second;
    };
    const Case cases[] = {{new W1_L1GameState(), "Rewind_Tutorial_Keyboard.png", false},
                          {new W1_L2GameState(), "Dash_Tutorial_Keyboard.png", false},
                          {new W1_L3GameState(), "Slam_Tutorial_Keyboard.png", true}};
    for (const Case& c : cases)
    {
        engine.Start(c.state);
        LevelGameState* level = Level(engine);
        ASSERT_NE(level, nullptr);
        const std::string name = level->GetLevelData().GetLevelName();
        GameObjectManager& objects = engine.Objects();
        for (const char* object : {"Player", "VictoryBox", "DeathBox", "Billboard", "Parallax"})
            EXPECT_TRUE(objects.HasObjectsNamed(object)) << name << ": " << object;
        EXPECT_EQ(objects.GetObjectsNamed("VictoryBox").size(), 1u) << name;
        EXPECT_GE(level->GetDeathBoxes().size(), 2u) << name << ": spikes and the abyss";
        EXPECT_EQ(engine->GetGameStateManager()->GetPlayer(), objects.FindObject("Player")) << name;
        EXPECT_EQ(Texture(objects.FindObject("Billboard")), c.billboard) << name;
        EXPECT_EQ(objects.FindObject("Parallax")->GetComponent<ParallaxComponent>("Default")->IsSecondScenery(), c.second)
            << name;
        for (const char* hud : kHudObjects)
            ASSERT_EQ(objects.GetObjectsNamed(hud).size(), 1u) << name << ": " << hud;
        EXPECT_EQ(Texture(objects.FindObject("OrbriskIcon_Dash")), c.second ? "UI_Dash_2.png" : "UI_Dash.png") << name;
        EXPECT_TRUE(engine->GetGraphicsSystem().IsBloomEnabled()) << name << ": the level before leaves it on";

        const TextureLoader& textures = *engine->GetGraphicsSystem().GetTextureLoader();
        int sprites = 0;
        for (GameObject* object : objects.GetFiledObjects())
        {
            if (!object->HasComponent<SpriteComponent>("Default"))
                continue;
            ++sprites;
            EXPECT_TRUE(textures.HasTexture(Texture(object))) << name << ": " << object->GetName() << " shows "
                                                              << Texture(object);
        }
        EXPECT_GT(sprites, 100) << name;
        // Solid ground is never thinner than one 64-unit cell.
        for (const char* solid : {"Ground", "Platform", "CrumbleTile", "PoundTile", "MovingTile"})
            for (const auto& entry : objects.GetObjectsNamed(solid))
                EXPECT_GE(entry.second->GetComponent<TransformComponent>("Default")->GetScale().y, 64.0f) << name;
    }
}

// Until the first input the level stands still: no frame time, the countdown untouched. The
// player, placed at the centre of its start cell, stands on the floor once its box is fitted to
// the skeleton, and stays there when the time starts (it neither rises out of the floor nor
// sinks into it).
TEST(LevelStates, AFreshLevelStaysFrozenUntilTheFirstInput)
{
    LevelEngine engine;
    engine.Start(new W1_L1GameState());
    LevelGameState* level = Level(engine);
    ASSERT_NE(level, nullptr);
    GameObject* player = engine->GetGameStateManager()->GetPlayer();
    const auto place = [player]
    { return player->GetComponent<TransformComponent>("Default")->GetTranslation(); };
    const glm::vec3 spawn = place();
    engine.RunLogic(8);
    EXPECT_TRUE(engine->IsTimeFrozen());
    const glm::vec3 start = place();
    EXPECT_EQ(start.x, spawn.x);
    EXPECT_GT(start.y, spawn.y + 1.0f) << "the fitted box reaches below the start cell";
    const BoxCollider& box = *player->GetComponent<BoxCollider>("Default");
    // The bottom of the box on W1_L1's floor, whose top is at y = 256 under the start cell, less
    // the overlap physics leaves alone: where the player rests on it in play.
    EXPECT_NEAR(start.y + box.GetOffset().y - 0.5f * box.GetHeight(), 256.0f - Arbiter::kAllowedPenetration,
                0.01f);

    engine.RunLogic(8);
    EXPECT_TRUE(engine->IsTimeFrozen());
    EXPECT_EQ(level->GetLevelData().GetTimer().GetTimeLeft(), 300.0f);
    EXPECT_EQ(place(), start);

    engine.Input().Press(Key::D);
    engine.RunLogic(4);
    EXPECT_FALSE(engine->IsTimeFrozen());
    EXPECT_LT(level->GetLevelData().GetTimer().GetTimeLeft(), 300.0f);
    // Running right along the floor (D held), past the edges of its first tiles: no rise, no hop.
    for (int frame = 0; frame < 60; ++frame)
    {
        engine.RunLogic(1);
        ASSERT_NEAR(place().y, start.y, 0.2f) << "frame " << frame << " at x = " << place().x;
    }
    EXPECT_GT(place().x, start.x + 256.0f);
}

// A key held down from the screen before (the Enter that chose the level, a direction) does not
// start the level: only a key pressed while it shows does.
TEST(LevelStates, AKeyHeldFromTheScreenBeforeDoesNotStartTheLevel)
{
    for (const int held : {Key::Enter, Key::D})
    {
        SCOPED_TRACE(held);
        LevelEngine engine;
        engine.Input().Press(held);
        engine.RunLogic(2);
        engine.Start(new W1_L1GameState());
        LevelGameState* level = Level(engine);
        ASSERT_NE(level, nullptr);
        engine.RunLogic(8);
        EXPECT_TRUE(engine->IsTimeFrozen());
        EXPECT_EQ(level->GetLevelData().GetTimer().GetTimeLeft(), 300.0f);
        // Nor does a held direction gather speed while the level waits.
        EXPECT_EQ(engine->GetGameStateManager()->GetPlayer()->GetComponent<RigidBody>("Default")->GetVelocity().x, 0.0f);

        engine.Input().Release(held);
        engine.RunLogic(2);
        EXPECT_TRUE(engine->IsTimeFrozen()) << "letting go is no input";
        engine.Input().Press(Key::Space);
        engine.RunLogic(2);
        EXPECT_FALSE(engine->IsTimeFrozen());
    }
}

// The countdown's end opens one game-over overlay, although the time-up test fires every frame
// after it; its retry is a fresh instance of the level.
TEST(LevelStates, TimeUpOpensExactlyOneGameOver)
{
    LevelEngine engine;
    engine.Start(new W1_L2GameState());
    LevelGameState* level = Level(engine);
    engine.Input().Press(Key::D);
    engine.RunLogic(2);
    SetTimeLeft(*level, 0.05f);
    engine.RunLogic(10);
    auto* gameOver = Overlay<GameOverGameState>(engine);
    ASSERT_NE(gameOver, nullptr);
    EXPECT_TRUE(level->IsDefeatHandled());
    EXPECT_FALSE(level->IsVictoryHandled());
    EXPECT_EQ(engine->GetGameStateManager()->GetPushedOverlayCount(), 0u);
    ASSERT_NE(dynamic_cast<W1_L2GameState*>(gameOver->GetLevelToRetry()), nullptr);
    EXPECT_NE(gameOver->GetLevelToRetry(), level);
    // Any later defeat or victory changes nothing.
    level->OnDefeat();
    level->OnVictory();
    engine.RunLogic(5);
    EXPECT_EQ(Overlay<GameOverGameState>(engine), gameOver);
    EXPECT_FALSE(level->IsVictoryHandled());
}

// With 12.34 s left at the victory, the HUD shows 152 while the vortex plays and the victory
// overlay gets 152, the next level and the last-level flag.
TEST(LevelStates, TheVictoryScoresTheTimeLeftInTheHudAndTheOverlay)
{
    LevelEngine engine;
    engine.Start(new W1_L1GameState());
    engine.Clock().SetSpeedUp(8);
    LevelGameState* level = Level(engine);
    engine.Input().Press(Key::D);
    engine.RunLogic(2);
    engine.Input().Release(Key::D);
    SetTimeLeft(*level, 12.34f);
    level->OnVictory();
    EXPECT_TRUE(IsGodMode());
    engine.RunLogic(4);
    EXPECT_EQ(level->GetShownScore(), 152);
    EXPECT_EQ(Overlay<VictoryGameState>(engine), nullptr) << "the overlay waits 1.5 s";
    level->OnDefeat();
    EXPECT_FALSE(level->IsDefeatHandled()) << "a started victory keeps the defeat out";
    engine.RunLogic(12);
    auto* victory = Overlay<VictoryGameState>(engine);
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(victory->GetScore(), 152);
    EXPECT_FALSE(victory->IsLastLevel());
    EXPECT_NE(dynamic_cast<W1_L2GameState*>(victory->GetNextLevel()), nullptr);
    EXPECT_EQ(engine.Objects().FindObject("VictoryBox")->GetComponent<LevelDataComponent>("Default")->GetScore(), 152);
    EXPECT_EQ(Overlay<GameOverGameState>(engine), nullptr);

    // The victory's god mode ends with the level: the next one starts without it; and so does the
    // victory's vortex, still closing when the next level was chosen at once.
    ASSERT_TRUE(WinVortexController::Instance().IsArmed()) << "the vortex lasts 3 s, the overlay came after 1.5";
    engine->GetGameStateManager()->SetGameState(new W1_L2GameState());
    engine.RunLogic(1);
    EXPECT_FALSE(WinVortexController::Instance().IsArmed());
    EXPECT_FALSE(engine->GetGraphicsSystem().IsEffectEnabled(GraphicsSystem::kEffectVortex, 0));
    engine.RunLogic(3);
    EXPECT_FALSE(IsGodMode());
    DisableGodMode();
}

// The third level is the last: its victory offers the credits, with the first level as next.
TEST(LevelStates, TheThirdLevelsVictoryIsTheLastLevels)
{
    LevelEngine engine;
    engine.Start(new W1_L3GameState());
    engine.Clock().SetSpeedUp(8);
    LevelGameState* level = Level(engine);
    engine.Input().Press(Key::D);
    engine.RunLogic(2);
    level->OnVictory();
    engine.RunLogic(16);
    auto* victory = Overlay<VictoryGameState>(engine);
    ASSERT_NE(victory, nullptr);
    EXPECT_TRUE(victory->IsLastLevel());
    EXPECT_NE(dynamic_cast<W1_L1GameState*>(victory->GetNextLevel()), nullptr);
    DisableGodMode();
}

// A level initialised again (a window resize, a pop back to it) keeps one set of HUD objects,
// fitted to the window.
TEST(LevelStates, InitialisingALevelAgainKeepsOneHud)
{
    LevelEngine engine;
    engine.Start(new W1_L1GameState());
    engine->GetGameStateManager()->ReinitializeCurrentState();
    engine.RunLogic(2);
    for (const char* hud : kHudObjects)
        EXPECT_EQ(engine.Objects().GetObjectsNamed(hud).size(), 1u) << hud;
}

// A level file without its billboard is an error that names the file.
TEST(LevelStates, ALevelFileWithoutItsBillboardIsAnErrorNamingTheFile)
{
    class W9_L9GameState : public LevelGameState
    {
        LEVEL_STATE_TYPE(W9_L9GameState)
    public:
        W9_L9GameState() : LevelGameState(new LevelBaseData(60), Rules()) {}
        GameState* NewInstance() override { return new W9_L9GameState(); }

    protected:
        GameState* NewNextLevel() const override { return new W9_L9GameState(); }

    private:
        static LevelRules Rules()
        {
            LevelRules rules;
            rules.billboardController = rules.billboardKeyboard = "Billboard_Frame.png";
            return rules;
        }
    };

    LevelEngine engine;
    const std::string path = "Data/Game/Levels/W9_L9.level";
    {
        std::ofstream file(path);
        file << "<Player Archetype=\"Player\" p=\"\"/>\n<Parallax p=\"\">\n\t<TransformComponent p=\"\"/>\n"
                "\t<ParallaxComponent p=\"\"/>\n</Parallax>\n";
    }
    W9_L9GameState state;
    try
    {
        state.Load();
        ADD_FAILURE() << "no error";
    }
    catch (const LevelGameState::MissingLevelObject& error)
    {
        EXPECT_NE(std::string(error.what()).find("'Data/Game/Levels/W9_L9.level'"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("'Billboard'"), std::string::npos) << error.what();
    }
    std::remove(path.c_str());
}

// A recorded run that walks right from the start in short steps reaches the first pit slowly,
// drops into it, falls into the abyss and loses the level. (Held at full speed, the run would
// carry the player over the three-cell pit.)
TEST(LevelStates, ARecordedRunIntoThePitLosesTheFirstLevel)
{
    LevelEngine engine;
    engine.Start(new W1_L1GameState());
    LevelGameState* level = Level(engine);
    std::vector<InputStep> shortSteps;
    for (int frame = 0; frame < 600; frame += 24)
    {
        shortSteps.push_back({frame, Key::D, true});
        shortSteps.push_back({frame + 14, Key::D, false});
    }
    engine.Replay(shortSteps, 700);
    EXPECT_TRUE(level->IsDefeatHandled())
        << "the player ended at x = " << engine->GetGameStateManager()->GetPlayer()->GetComponent<TransformComponent>("Default")->GetTranslation().x
        << ", y = " << engine->GetGameStateManager()->GetPlayer()->GetComponent<TransformComponent>("Default")->GetTranslation().y;
    EXPECT_NE(Overlay<GameOverGameState>(engine), nullptr);
    EXPECT_FALSE(level->IsVictoryHandled());
}

// Death boxes let everything but the player through, so an enemy that falls into a pit goes
// past the abyss box under the level: the level destroys it once it is below that box's bottom
// edge (not before), while the ghost, which replays the player's own fall, is left to its replay.
TEST(LevelStates, AnEnemyThatFallsPastTheAbyssIsDestroyedAndTheGhostIsNot)
{
    LevelEngine engine;
    engine.Start(new W1_L1GameState());
    LevelGameState* level = Level(engine);
    engine.Input().Press(Key::D);  // the first input starts the level
    engine.RunLogic(2);
    engine.Input().Release(Key::D);
    float fallLine = 0.0f;
    bool first = true;
    for (GameObject* box : level->GetDeathBoxes())
    {
        const Transformation& place = *box->GetComponent<TransformComponent>("Default");
        const float bottom = place.GetTranslation().y - 0.5f * place.GetScale().y;
        fallLine = first ? bottom : std::min(fallLine, bottom);
        first = false;
    }
    ASSERT_FALSE(first) << "the level has its abyss box";
    // Far from the player (who stands at the start), just above the line, both falling freely.
    const glm::vec2 drop(6000.0f, fallLine + 40.0f);
    GameObject* enemy = engine.Objects().CreateArchetypeObject({"Jumper", "Jumper", drop, true});
    GameObject* ghost = engine.Objects().CreateArchetypeObject({"Jumper", "Ghost", drop, true});
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(ghost, nullptr);
    auto height = [](GameObject* object) {
        return object->GetComponent<TransformComponent>("Default")->GetTranslation().y;
    };
    int frames = 0;
    float lastSeen = height(enemy);
    while (!enemy->IsDestroyed() && frames < 300)
    {
        EXPECT_GE(lastSeen, fallLine - 40.0f) << "still there well below the line, frame " << frames;
        lastSeen = height(enemy);
        engine.RunLogic(1);
        ++frames;
    }
    ASSERT_TRUE(enemy->IsDestroyed()) << "the enemy still falls at y = " << height(enemy);
    EXPECT_GT(frames, 1) << "it started above the line";
    EXPECT_LT(height(enemy), fallLine) << "destroyed only once below the abyss box";
    // The jumper's own leaps may hold it up a while.
    for (int more = 0; more < 300 && height(ghost) > fallLine - 200.0f; ++more)
        engine.RunLogic(1);
    EXPECT_LT(height(ghost), fallLine - 200.0f);
    EXPECT_FALSE(ghost->IsDestroyed());
    EXPECT_FALSE(level->IsDefeatHandled()) << "only the player's fall loses the level";
}

namespace
{
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows bottom first, as GL reads them

    const std::uint8_t* At(int x, int yFromTop) const
    {
        return &rgba[(static_cast<std::size_t>(height - 1 - yFromTop) * width + x) * 4];
    }
};

Picture RunFrameAndRead(LevelEngine& engine)
{
    engine->Update();
    engine->GetGraphicsSystem().Render();
    Picture picture;
    picture.width = static_cast<int>(engine->GetWindowSize().first);
    picture.height = static_cast<int>(engine->GetWindowSize().second);
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    ImGui::EndFrame();
    engine->GetGameStateManager()->WaitForSnapshot();
    return picture;
}

// Distinct colours in a band of the window, given as shares of its height from the top.
std::size_t DistinctColours(const Picture& p, float top, float bottom, float left = 0.0f, float right = 1.0f)
{
    std::set<std::uint32_t> colours;
    for (int y = static_cast<int>(top * p.height); y < static_cast<int>(bottom * p.height); ++y)
        for (int x = static_cast<int>(left * p.width); x < static_cast<int>(right * p.width); ++x)
        {
            const std::uint8_t* c = p.At(x, y);
            colours.insert(static_cast<std::uint32_t>(c[0]) << 16 | c[1] << 8 | c[2]);
        }
    return colours.size();
}

void WriteScreenshot(const Picture& p, const std::string& file)
{
    std::vector<std::uint8_t> topFirst(p.rgba.size());
    const std::size_t row = static_cast<std::size_t>(p.width) * 4;
    for (int y = 0; y < p.height; ++y)
        std::copy_n(p.At(0, y), row, &topFirst[y * row]);
    for (std::size_t i = 3; i < topFirst.size(); i += 4)
        topFirst[i] = 255;
    ASSERT_NE(stbi_write_png(file.c_str(), p.width, p.height, 4, topFirst.data(), static_cast<int>(row)), 0);
}
}  // namespace

// Each level in play draws its backdrop, its tiles and billboard and the HUD; the pictures are
// written into the run folder ("level-w1-l1.png", ...) for people to look at.
TEST(LevelStates, EachLevelDrawsItsSceneryTilesAndHud)
{
    LevelEngine engine;
    const std::pair<GameState*, const char*> levels[] = {{new W1_L1GameState(), "level-w1-l1.png"},
                                                         {new W1_L2GameState(), "level-w1-l2.png"},
                                                         {new W1_L3GameState(), "level-w1-l3.png"}};
    for (const auto& [state, file] : levels)
    {
        engine.Start(state);
        engine.Input().Press(Key::D);
        engine.RunLogic(20);
        engine.Input().Release(Key::D);
        engine.Run();
        const Picture picture = RunFrameAndRead(engine);
        WriteScreenshot(picture, file);
        EXPECT_GT(DistinctColours(picture, 0.15f, 0.55f), 200u) << file << ": the backdrop and billboard drew";
        EXPECT_GT(DistinctColours(picture, 0.55f, 0.8f), 100u) << file << ": the ground drew";
        EXPECT_GT(DistinctColours(picture, 0.82f, 1.0f, 0.4f, 0.6f), 50u) << file << ": the time gauge drew";
        EXPECT_GT(DistinctColours(picture, 0.0f, 0.08f), 20u) << file << ": the timer bar drew";
    }
}

// The prototype levels load from their own files and play to their ends: LevelOne's victory box
// leads to W1_L1, LevelTwo is won on its ledge, LevelThree has its backdrop.
TEST(PrototypeLevels, EachLoadsAndPlaysToItsEnd)
{
    LevelEngine engine;
    engine.Start(new LevelOneGameState());
    ASSERT_NE(dynamic_cast<LevelOneGameState*>(engine.Current()), nullptr);
    for (const char* object : {"Player", "VictoryBox", "Parallax", "OrbriskIcon"})
        EXPECT_TRUE(engine.Objects().HasObjectsNamed(object)) << object;
    engine.Input().Press(Key::D);
    engine.RunLogic(2);
    EXPECT_EQ(static_cast<LevelOneGameState*>(engine.Current())->GetActiveZone(), 1) << "the start is zone 1";
    engine.Input().Release(Key::D);
    GameObject* player = engine->GetGameStateManager()->GetPlayer();
    const glm::vec3 box = engine.Objects().FindObject("VictoryBox")->GetComponent<TransformComponent>("Default")->GetTranslation();
    // Put down a little before the goal, the player walks in.
    player->GetComponent<TransformComponent>("Default")->SetTranslation(box.x - 192.0f, box.y);
    engine.Input().Press(Key::D);
    for (int i = 0; i < 120 && Overlay<VictoryGameState>(engine) == nullptr; ++i)
        engine.RunLogic();
    engine.Input().Release(Key::D);
    auto* victory = Overlay<VictoryGameState>(engine);
    ASSERT_NE(victory, nullptr) << "the player is at "
                                << player->GetComponent<TransformComponent>("Default")->GetTranslation().x << ", "
                                << player->GetComponent<TransformComponent>("Default")->GetTranslation().y
                                << ", the box at " << box.x << ", " << box.y << "; overlay "
                                << engine->GetGameStateManager()->IsPaused();
    EXPECT_NE(dynamic_cast<W1_L1GameState*>(victory->GetNextLevel()), nullptr);

    engine.Start(new LevelTwoGameState());
    EXPECT_TRUE(engine.Objects().HasObjectsNamed("ParallaxComponent"));
    engine.Input().Press(Key::D);
    engine.RunLogic(2);
    engine.Input().Release(Key::D);
    auto* two = dynamic_cast<LevelTwoGameState*>(engine.Current());
    ASSERT_NE(two, nullptr);
    engine->GetGameStateManager()->GetPlayer()->GetComponent<TransformComponent>("Default")->SetTranslation(2016.0f, 864.0f);
    engine.RunLogic(1);
    EXPECT_TRUE(two->IsWon()) << "(2016, 864) is on the ledge, bounds included";
    engine.RunLogic(2);
    EXPECT_NE(dynamic_cast<VictoryGameState*>(engine.Current()), nullptr);

    engine.Start(new LevelThreeGameState());
    EXPECT_TRUE(engine.Objects().HasObjectsNamed("ParallaxComponent"));
    EXPECT_TRUE(engine.Objects().HasObjectsNamed("Player"));
}

// The tutorial's help is a message window of the screens' own kind, whose text follows the
// device; its time-up is the tutorial's own message, shown once per run, after which the level
// plays on with its countdown at zero.
TEST(PrototypeLevels, TheTutorialHelpIsAMessageWindowAndItsTimeUpLetsThePlayerOffOnce)
{
    TutorialZones::Instance().Reset();
    LevelOneGameState::ResetTimeUpShown();
    LevelEngine engine;
    engine.Start(new LevelOneGameState());
    auto* level = dynamic_cast<LevelOneGameState*>(engine.Current());
    ASSERT_NE(level, nullptr);
    engine.Input().Press(Key::D);
    engine.Run(2);
    engine.Input().Release(Key::D);
    ASSERT_EQ(level->GetActiveZone(), 1);
    const UI_Window* help = TutorialZones::Instance().GetGuiWindow(1);
    ASSERT_NE(help, nullptr);
    const auto [w, h] = engine->GetWindowSize();
    EXPECT_EQ(help->GetFlags(), 367);
    EXPECT_EQ(help->GetBackgroundAlpha(), 1.0f);
    EXPECT_EQ(help->GetPosition(), glm::vec2(static_cast<float>(w) * 0.5f - 200.0f, static_cast<float>(h) * 0.5f - 75.0f));
    EXPECT_EQ(help->GetSize(), glm::vec2(400.0f, 100.0f));
    ASSERT_NE(help->Find<UI_C_Text>("HelpText"), nullptr);
    EXPECT_EQ(help->Find<UI_C_Text>("HelpText")->GetText(), "Press 'A' and 'D to move.\nPress 'Space Bar' to jump.\n ");
    EXPECT_EQ(help->GetComponentCount(), 1u);
    engine.Input().SetPad(true);
    engine.Run(1);
    EXPECT_EQ(help->Find<UI_C_Text>("HelpText")->GetText().rfind("Press 'Left DPad'", 0), 0u);
    EXPECT_EQ(help->GetComponentCount(), 1u) << "the text is replaced, not added";
    engine.Input().SetPad(false);
    engine.Run(1);
    EXPECT_EQ(TutorialZones::Instance().GetGuiWindow(2), nullptr) << "zone 2 was never entered";

    LevelTimer& timer = static_cast<LevelOneGameState::LevelOneData*>(level->GetData())->GetTimer();
    timer.UpdateAndDraw(timer.GetTimeLeft() - 0.05f);
    engine.RunLogic(6);
    EXPECT_NE(Overlay<TutorialGameOverGameState>(engine), nullptr);
    EXPECT_EQ(Overlay<GameOverGameState>(engine), nullptr);
    EXPECT_TRUE(LevelOneGameState::IsTimeUpShown());
    engine->GetGameStateManager()->Unpause();
    engine.RunLogic(6);
    EXPECT_EQ(engine->GetGameStateManager()->GetOverlayState(), nullptr) << "the countdown now ends silently";
    EXPECT_EQ(engine.Current(), level);
    LevelOneGameState::ResetTimeUpShown();
    TutorialZones::Instance().Reset();
}

// LevelTwo's ends have no level to retry or go on to: its game over offers no Retry and Enter does
// nothing, and
// "Next Level" on its victory goes back to the state it was started from.
TEST(PrototypeLevels, LevelTwosEndsWithoutRetryOrNextLevelLeaveSafely)
{
    LevelEngine engine;
    engine.Start(new LevelThreeGameState());
    GameState* below = engine.Current();
    auto* two = new LevelTwoGameState();
    PushGameState(two);
    engine.Run(3);
    ASSERT_EQ(engine.Current(), two);
    engine.Input().Press(Key::D);
    engine.RunLogic(2);
    engine.Input().Release(Key::D);
    // The two-minute countdown, not the level timer, ends LevelTwo.
    LevelTimer& countdown = static_cast<LevelTwoGameState::LevelTwoData*>(two->GetData())->secondTimer;
    countdown.UpdateAndDraw(countdown.GetTimeLeft() - 0.05f);
    engine.RunLogic(12);
    auto* gameOver = dynamic_cast<GameOverGameState*>(engine.Current());
    ASSERT_NE(gameOver, nullptr);
    EXPECT_EQ(gameOver->GetLevelToRetry(), nullptr);
    EXPECT_EQ(gameOver->GetWindow()->FindComponent("RestartLevel"), nullptr) << "nothing to retry";
    engine.RunLogic(80);  // past the picture animation, when Enter would retry
    engine.Input().Press(Key::Enter);
    engine.RunLogic(3);
    engine.Input().Release(Key::Enter);
    engine.RunLogic(3);
    EXPECT_EQ(engine.Current(), gameOver) << "Enter has nothing to retry";
    gameOver->GetWindow()->FindComponent("QuitButton")->Press();
    engine.RunLogic(3);
    ASSERT_EQ(engine.Current(), two) << "back to the level it was pushed over";
    EXPECT_TRUE(two->IsLost());

    engine->GetGameStateManager()->GetPlayer()->GetComponent<TransformComponent>("Default")->SetTranslation(2016.0f, 864.0f);
    engine.RunLogic(3);
    EXPECT_FALSE(two->IsWon()) << "a lost run is not won afterwards";

    engine.Start(new LevelThreeGameState());
    below = engine.Current();
    two = new LevelTwoGameState();
    PushGameState(two);
    engine.Run(3);
    ASSERT_EQ(engine.Current(), two);
    engine.Input().Press(Key::D);
    engine.RunLogic(2);
    engine.Input().Release(Key::D);
    engine->GetGameStateManager()->GetPlayer()->GetComponent<TransformComponent>("Default")->SetTranslation(2016.0f, 864.0f);
    engine.RunLogic(3);
    auto* victory = dynamic_cast<VictoryGameState*>(engine.Current());
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(victory->GetNextLevel(), nullptr);
    EXPECT_EQ(victory->GetScore(), 0);
    victory->GetWindow()->FindComponent("NextLevel")->Press();
    engine.RunLogic(3);
    EXPECT_EQ(engine.Current(), below) << "no next level: back to where LevelTwo was started from";
}

// The developer keys in a level through the real input path: F9 loses at once; and a recorded
// run wins the first level: fly mode (Left Control + '2') across the level, fly mode off just
// before the goal, then a walk into the victory box.
TEST(LevelStates, DeveloperKeysLoseAndARecordedFlightWinsTheFirstLevel)
{
    {
        LevelEngine engine;
        engine.Start(new W1_L1GameState());
        LevelGameState* level = Level(engine);
        engine.Replay({{0, Key::D, true}, {2, Key::D, false}, {3, 298 /* F9 */, true}, {4, 298, false}}, 6);
        EXPECT_TRUE(level->IsDefeatHandled());
        EXPECT_NE(Overlay<GameOverGameState>(engine), nullptr);
    }

    LevelEngine engine;
    engine.Start(new W1_L1GameState());
    LevelGameState* level = Level(engine);
    const float goal = engine.Objects().FindObject("VictoryBox")->GetComponent<TransformComponent>("Default")->GetTranslation().x;
    const float start = engine->GetGameStateManager()->GetPlayer()->GetComponent<TransformComponent>("Default")->GetTranslation().x;
    // Fly to four cells before the goal, 22.125 units a frame, then walk the rest.
    const int flight = static_cast<int>((goal - 4.0f * 64.0f - start) / 22.125f);
    const int control = Key::LeftControl;
    const int two = Key::Digit0 + 2;
    const std::vector<InputStep> recording = {
        {0, Key::D, true},        {2, Key::D, false},                           // the first input
        {3, control, true},       {3, two, true},      {4, two, false}, {4, control, false},  // fly
        // Up high enough to stay above the ground while gravity pulls at the flight (fly mode
        // stops the player on every run but leaves gravity on).
        {6, Key::W, true},        {46, Key::W, false},
        {46, Key::D, true},       {46 + flight, Key::D, false},
        {47 + flight, control, true}, {47 + flight, two, true},                 // land
        {48 + flight, two, false},    {48 + flight, control, false},
        {90 + flight, Key::D, true},                                            // walk in
    };
    engine.Replay(recording, 260 + flight);
    EXPECT_FALSE(IsDebugMode());
    EXPECT_TRUE(level->IsVictoryHandled())
        << "the player ended at x = " << engine->GetGameStateManager()->GetPlayer()->GetComponent<TransformComponent>("Default")->GetTranslation().x
        << " with the goal at " << goal;
    EXPECT_FALSE(level->IsDefeatHandled());
    EXPECT_NE(Overlay<VictoryGameState>(engine), nullptr);
    DisableGodMode();
}
