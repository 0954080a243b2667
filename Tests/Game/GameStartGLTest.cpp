// The real program, started as a player starts it: it opens its window, draws its first screen
// and ends with exit code 0 when its window is closed.
#include <gtest/gtest.h>

#include "Engine/ScopedTempFolder.h"
#include "Game/GameDriver.h"
#include "Game/PrivateXServer.h"

namespace
{
const std::string kProgram = std::string(ORBRISK_RUN_DIR) + "/../orbrisk";

TEST(GameStart, OpensItsWindowDrawsAndQuitsCleanlyWhenClosed)
{
    PrivateXServer server(1280, 720);
    GameDriver driver(server.Display());
    ASSERT_TRUE(driver.Ready()) << "no X display";
    ScopedTempFolder user;
    ASSERT_TRUE(driver.Start(kProgram, ORBRISK_RUN_DIR, user.Path()));
    ASSERT_TRUE(driver.WaitForWindow(60.0)) << driver.Log();
    ASSERT_TRUE(driver.WaitFrames(30)) << driver.Log();

    // The first screen is drawn: a picture, not the cleared black of an empty frame.
    const bool drawn = driver.WaitForScreen([](const ScreenCapture& screen) { return screen.ShareNear(0x000000, 8) < 0.9; }, 30.0);
    if (!drawn)
        driver.Capture().SavePng(user.Path() + "/../orbrisk-start-failed.png");
    EXPECT_TRUE(drawn) << driver.Log();

    driver.CloseWindow();
    EXPECT_EQ(driver.WaitForExit(60.0), 0) << driver.Log();
}
}  // namespace
