// The overlays of a finished level: what they show, what they record and where they lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/States/GameStateManager.h"
#include "GameStates/Menus/HighScores.h"
#include "GameStates/Menus/LoadingScreenGameState.h"
#include "GameStates/Menus/MenuGameState.h"
#include "GameStates/Overlays/GameOverGameState.h"
#include "GameStates/Overlays/TutorialGameOverGameState.h"
#include "GameStates/Overlays/VictoryGameState.h"
#include "GameStates/UI/ScreenInput.h"
#include "GameStates/UI/UI_C_Text.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/SpriteComponent.h"
#include "GameStates/ScreenRig.h"

using namespace screen;

namespace
{
// Looks for an exact match in a list read anew on each call, so it has to run after the overlay
// has started. A default score of the same value would count too, so the scores tested must differ
// from the defaults.
bool Listed(std::uint32_t score)
{
    const HighScoreList scores = ReadHighScores();
    return std::find(scores.begin(), scores.end(), score) != scores.end();
}
}  // namespace

TEST_F(ScreenTest, VictoryShowsAndRecordsTheScore)
{
    ScreenRig& rig = ScreenRig::Get();
    for (const int score : {8123, 0})
    {
        SCOPED_TRACE(score);
        // The entry from an earlier pass or test must not satisfy the check below. A missing file
        // is no error here: remove just returns false.
        std::filesystem::remove(HighScoreFilePath());
        // The pad is connected because the test looks for pad pictures further down.
        rig.StartOverlayOverLevel(new VictoryGameState(new TestLevelState(), score, false), true);
        // The cast gives null both for no overlay and for one of another type, so the assertion
        // has to come before any use.
        auto* victory = dynamic_cast<VictoryGameState*>(rig.Overlay());
        ASSERT_NE(victory, nullptr);
        EXPECT_EQ(victory->GetWindow()->Find<UI_C_Text>("Score")->GetText(), "Score: " + std::to_string(score));
        EXPECT_NE(victory->GetWindow()->FindComponent("NextLevel"), nullptr);
        EXPECT_NE(victory->GetWindow()->FindComponent("QuitButton"), nullptr);
        // Checks both directions: 8123 must be in the list, 0 must not.
        EXPECT_EQ(Listed(static_cast<std::uint32_t>(score)), score != 0) << "0 is below every default score";
        EXPECT_NE(victory->GetPadPictures().Find("Accept_button"), nullptr);
        EXPECT_TRUE(rig.GetEngine().GetGraphicsSystem().IsBloomEnabled());
    }
}

// After the last level: one "Victory!" button, the cancel picture on the upper row, bloom off,
// and the win screen animated up to its fifth picture.
TEST_F(ScreenTest, LastVictoryAnimatesTheWinScreen)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.StartOverlayOverLevel(new VictoryGameState(nullptr, 500, true), true);
    auto* victory = dynamic_cast<VictoryGameState*>(rig.Overlay());
    ASSERT_NE(victory, nullptr);
    EXPECT_NE(victory->GetWindow()->FindComponent("Victory!"), nullptr);
    EXPECT_EQ(victory->GetWindow()->FindComponent("NextLevel"), nullptr);
    EXPECT_FALSE(rig.GetEngine().GetGraphicsSystem().IsBloomEnabled());
    GameObject* cancel = victory->GetPadPictures().Find("Cancel_Button");
    ASSERT_NE(cancel, nullptr);
    const float w = static_cast<float>(WindowWidth());
    // The height is a share of the window's width, not of its height: at a width of 1280 it is
    // -975 / 1280, about -0.762.
    EXPECT_FLOAT_EQ(cancel->GetComponent<TransformComponent>("Default")->GetTranslation().y, -975.0f / w);
    EXPECT_EQ(victory->GetPadPictures().Find("Accept_button"), nullptr);

    // The pointer is kept across the frames below, so the animation has to change the texture of
    // this same component.
    SpriteComponent* sprite = victory->GetPicture()->GetComponent<SpriteComponent>("Default");
    EXPECT_EQ(sprite->GetTexture(), "winscreen_01.png");
    // 66 frames of 16 ms make 1056 ms.
    rig.Frame(66);  // past 1 s
    EXPECT_EQ(sprite->GetTexture(), "winscreen_02.png");
    // 60 more frames add 960 ms, about 2 s in all, by which time three further pictures have come
    // up.
    rig.Frame(60);
    EXPECT_EQ(sprite->GetTexture(), "winscreen_05.png");
}

// The game-over buttons work at once; without a level to retry there is only the way back.
TEST_F(ScreenTest, GameOverButtons)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.StartOverlayOverLevel(new GameOverGameState(new TestLevelState()), true);
    auto* over = dynamic_cast<GameOverGameState*>(rig.Overlay());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->GetPicture()->GetComponent<SpriteComponent>("Default")->GetTexture(), "GameOver_01.png");
    over->GetWindow()->FindComponent("RestartLevel")->Press();
    // The change of state asked for by the press needs a frame before the rig shows it.
    rig.Frame();
    auto* loading = dynamic_cast<LoadingScreenGameState*>(rig.Current());
    ASSERT_NE(loading, nullptr);
    // Only the type is checked, so the level handed to the overlay and a new instance of it would
    // both pass.
    EXPECT_NE(dynamic_cast<TestLevelState*>(loading->GetNextState()), nullptr);
    EXPECT_EQ(rig.Overlay(), nullptr);

    rig.StartOverlayOverLevel(new GameOverGameState(nullptr));
    // The first overlay is no longer set, so the pointer is fetched again before it is used.
    over = dynamic_cast<GameOverGameState*>(rig.Overlay());
    EXPECT_EQ(over->GetWindow()->FindComponent("RestartLevel"), nullptr);
    // 75 frames are 1.2 s, so Enter is tried on an overlay that has been up for a while.
    rig.Frame(75);
    rig.TapKey(kKeyEnter);
    EXPECT_EQ(rig.Overlay(), over) << "Enter has no level to retry";
    over->GetWindow()->FindComponent("QuitButton")->Press();
    rig.Frame();
    EXPECT_NE(dynamic_cast<MenuGameState*>(rig.Current()), nullptr);
    EXPECT_EQ(rig.Overlay(), nullptr);
}

// The tutorial's time-up message ignores keys for a second, then any of them closes it.
TEST_F(ScreenTest, TutorialTimeUpMessage)
{
    ScreenRig& rig = ScreenRig::Get();
    rig.StartOverlayOverLevel(new TutorialGameOverGameState());
    // Start switches input on again before the overlay is set, so the suspension seen here came
    // after that.
    EXPECT_TRUE(rig.GetEngine().IsInputSuspended());
    auto* message = dynamic_cast<TutorialGameOverGameState*>(rig.Overlay());
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetWindow().FindComponent("CloseButton"), nullptr);
    // 70 frames of 16 ms make 1120 ms.
    rig.Frame(70);  // past 1 s: input runs again
    EXPECT_FALSE(rig.GetEngine().IsInputSuspended());
    // TapKey runs two frames, enough for the key to be read and the closing to be carried out
    // before the check.
    rig.TapKey(kKeyEnter);
    EXPECT_EQ(rig.Overlay(), nullptr);
}
