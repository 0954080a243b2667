/*
 * Drives the level timer and the recording indicator by hand, without a window, and checks the
 * state they leave on their scene objects. The tests that touch objects start a StateScene first,
 * because the timer bar and the recording symbol need a running state. Steps build on one another:
 * later checks depend on the time, mode or opacity left by earlier calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Objects/GameObject.h"
#include "Engine/Objects/GameObjectManager.h"
#include "Engine/Objects/TransformComponent.h"
#include "Engine/Objects/Transformation.h"
#include "Graphics/Hud/LevelTimer.h"
#include "Graphics/Hud/RecordingIndicator.h"
#include "Graphics/RenderSprite.h"
#include "Graphics/SpriteComponent.h"
#include "Graphics/GraphicsTestSupport.h"

TEST(LevelTimer, ShowsMinutesAndSecondsWithTwoDigitsEach)
{
    // Fractions are cut, not rounded: 9.9 seconds shows 09.
    const std::pair<float, const char*> cases[] = {{65.0f, "01:05"}, {600.0f, "10:00"}, {9.9f, "00:09"}, {0.0f, "00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(LevelTimer::FormatTime(seconds), text) << seconds;
}

TEST(LevelTimer, CountsDownScalesTheBarAndReportsTimeUp)
{
    StateScene scene;
    GameObject* bar = scene.Objects().CreateObject("OrbriskIcon_TimerBarGlow", 2, Transformation());
    LevelTimer timer(10);
    EXPECT_FALSE(timer.UpdateAndDraw(4.0f));
    EXPECT_FLOAT_EQ(timer.GetTimeLeft(), 6.0f);
    // The zero step keeps the time at 6 and updates the bar once more: 6/10 of a full width of 2
    // gives 1.2.
    timer.UpdateAndDraw(0.0f);
    EXPECT_FLOAT_EQ(bar->GetComponent<TransformComponent>()->GetScale().x, 6.0f / 10.0f * 2.0f);

    // Time running backwards gives time back, up to the total.
    timer.UpdateAndDraw(-100.0f);
    // 6 + 100 would be 106, held to the total of 10.
    EXPECT_FLOAT_EQ(timer.GetTimeLeft(), 10.0f);

    timer.TogglePause();
    EXPECT_FALSE(timer.UpdateAndDraw(50.0f));
    EXPECT_FLOAT_EQ(timer.GetTimeLeft(), 10.0f);
    timer.TogglePause();
    // 10 - 11 would be -1; the time stops at zero and the call reports it.
    EXPECT_TRUE(timer.UpdateAndDraw(11.0f));
    EXPECT_FLOAT_EQ(timer.GetTimeLeft(), 0.0f);
    // Once at zero it stays up, paused or not.
    timer.TogglePause();
    EXPECT_TRUE(timer.UpdateAndDraw(0.0f));
}

TEST(RecordingIndicator, ModesSetPictureAndOpacity)
{
    StateScene scene;
    RecordingIndicator indicator;
    GameObject* symbol = indicator.GetSymbol();
    ASSERT_EQ(symbol->GetName(), "RecordingSymbol");
    const Transformation& placement = *symbol->GetComponent<TransformComponent>();
    EXPECT_FLOAT_EQ(placement.GetTranslation().x, -0.75f);
    EXPECT_FLOAT_EQ(placement.GetScale().y, 0.15f);
    SpriteComponent& sprite = *symbol->GetComponent<SpriteComponent>();
    EXPECT_EQ(sprite.GetLayer(), 15);
    // Fetched anew for each check, so the test does not rely on SetMode keeping the same render
    // sprite.
    auto shown = [&] { return sprite.GetRenderSprite(); };

    indicator.SetMode(RecordingIndicator::kHidden);
    EXPECT_FLOAT_EQ(shown()->GetColor().a, 0.0f);
    EXPECT_EQ(shown()->GetTextureName(), "Record.png");
    // Pause and play keep the opacity they find.
    indicator.SetMode(RecordingIndicator::kPause);
    EXPECT_EQ(shown()->GetTextureName(), "Pause.png");
    EXPECT_FLOAT_EQ(shown()->GetColor().a, 0.0f);
    indicator.SetMode(RecordingIndicator::kRewind);
    EXPECT_EQ(shown()->GetTextureName(), "Rewind.png");
    EXPECT_FLOAT_EQ(shown()->GetColor().a, 1.0f);
    indicator.SetMode(RecordingIndicator::kPlay);
    EXPECT_FLOAT_EQ(shown()->GetColor().a, 1.0f);
    // An unknown mode is ignored: mode and picture stay those of kPlay.
    indicator.SetMode(9);
    EXPECT_EQ(indicator.GetMode(), RecordingIndicator::kPlay);
    EXPECT_EQ(shown()->GetTextureName(), "Play.png");

    // Recording blinks with sin(phase) at 3 radians per second.
    indicator.SetMode(RecordingIndicator::kRecord);
    indicator.Update(0.5f);
    // The phase starts at zero, so half a second gives sin(1.5), about 0.997.
    EXPECT_NEAR(shown()->GetColor().a, std::sin(6.0f * 0.0f + 3.0f * 0.5f), 1e-5f);
}
