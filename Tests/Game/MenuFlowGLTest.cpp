// A whole game played through the real program by keyboard: the intro, the main menu, the level
// select, the first level won with the developer victory key (F8), the second level lost with
// the developer defeat key (F9), a retry, the pause overlay's options and quitting from there.
// Each screen is checked on the read-back screen against the picture it must show.
//
// On a failure the screen is saved as "menu-flow-<step>.png" beside the test's temporary user
// folder, and the game's log is printed.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "Engine/ScopedTempFolder.h"
#include "Game/GameDriver.h"
#include "Game/PrivateXServer.h"

namespace
{
const std::string kProgram = std::string(ORBRISK_RUN_DIR) + "/../orbrisk";
const std::string kArt = std::string(ORBRISK_RUN_DIR) + "/Assets/Art/";

// A picture of the game's content, as the game loads it.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    explicit Picture(const std::string& path)
    {
        int channels = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
        if (pixels == nullptr)
        {
            ADD_FAILURE() << "cannot read '" << path << "'";
            width = height = 0;
            return;
        }
        rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
        stbi_image_free(pixels);
    }
};

constexpr int kColumns = 32;
constexpr int kRows = 18;

// The mean colour of one cell of a kColumns x kRows grid laid over an image.
struct Cell
{
    double r = 0.0, g = 0.0, b = 0.0, a = 255.0;
};

Cell PictureCell(const Picture& picture, int column, int row)
{
    Cell cell{0.0, 0.0, 0.0, 0.0};
    const int x0 = column * picture.width / kColumns, x1 = (column + 1) * picture.width / kColumns;
    const int y0 = row * picture.height / kRows, y1 = (row + 1) * picture.height / kRows;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            cell.r += p[0];
            cell.g += p[1];
            cell.b += p[2];
            cell.a += p[3];
        }
    const double n = double(x1 - x0) * (y1 - y0);
    cell.r /= n;
    cell.g /= n;
    cell.b /= n;
    cell.a /= n;
    return cell;
}

Cell ScreenCell(const ScreenCapture& screen, int column, int row)
{
    Cell cell;
    const int x0 = column * screen.width / kColumns, x1 = (column + 1) * screen.width / kColumns;
    const int y0 = row * screen.height / kRows, y1 = (row + 1) * screen.height / kRows;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const std::uint32_t c = screen.At(x, y);
            cell.r += (c >> 16) & 255;
            cell.g += (c >> 8) & 255;
            cell.b += c & 255;
        }
    const double n = double(x1 - x0) * (y1 - y0);
    cell.r /= n;
    cell.g /= n;
    cell.b /= n;
    return cell;
}

// The share of the picture's opaque cells whose colour the screen shows (within `tolerance` in
// every channel): about 1 for the picture drawn over the whole window, whatever small things
// move over it, and low for any other screen.
double Likeness(const ScreenCapture& screen, const Picture& picture, int tolerance = 36)
{
    if (screen.width == 0 || picture.width == 0)
        return 0.0;
    int opaque = 0, alike = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            const Cell want = PictureCell(picture, column, row);
            if (want.a < 250.0)
                continue;
            ++opaque;
            const Cell got = ScreenCell(screen, column, row);
            if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                std::abs(got.b - want.b) <= tolerance)
                ++alike;
        }
    return opaque ? double(alike) / opaque : 0.0;
}

// The share (0..1) of a rectangle's pixels within `tolerance` of `colour` in every channel.
double ShareIn(const ScreenCapture& screen, int x, int y, int w, int h, std::uint32_t colour, int tolerance)
{
    if (screen.width == 0)
        return 0.0;
    const int r = (colour >> 16) & 255, g = (colour >> 8) & 255, b = colour & 255;
    int near = 0, all = 0;
    for (int row = std::max(0, y); row < std::min(screen.height, y + h); ++row)
        for (int column = std::max(0, x); column < std::min(screen.width, x + w); ++column)
        {
            const std::uint32_t c = screen.At(column, row);
            ++all;
            if (std::abs(int((c >> 16) & 255) - r) <= tolerance && std::abs(int((c >> 8) & 255) - g) <= tolerance &&
                std::abs(int(c & 255) - b) <= tolerance)
                ++near;
        }
    return all ? double(near) / all : 0.0;
}

// Pixels of a rectangle that are nearly white in every channel (the menus' lettering).
int LightPixels(const ScreenCapture& screen, int x, int y, int w, int h)
{
    int light = 0;
    for (int row = std::max(0, y); row < std::min(screen.height, y + h); ++row)
        for (int column = std::max(0, x); column < std::min(screen.width, x + w); ++column)
        {
            const std::uint32_t c = screen.At(column, row);
            light += ((c >> 16) & 255) > 200 && ((c >> 8) & 255) > 200 && (c & 255) > 200 ? 1 : 0;
        }
    return light;
}

// The level select on a 1280 x 720 window: black, with the grey boxes of its three level buttons
// in the middle and of "Back" below them.
bool ShowsLevelSelect(const ScreenCapture& s)
{
    return ShareIn(s, 552, 240, 190, 140, 0x202020, 12) > 0.5 && ShareIn(s, 552, 590, 190, 40, 0x202020, 12) > 0.5 &&
           ShareIn(s, 0, 0, 500, 720, 0x000000, 8) > 0.95;
}

// A level is running: the cyan bar of the time left, full at the start, runs along the top of
// the window.
bool ShowsLevel(const ScreenCapture& s)
{
    if (s.width == 0)
        return false;
    int cyan = 0, all = 0;
    for (int y = 16; y < 23; ++y)
        for (int x = 60; x < 460; ++x, ++all)
        {
            const std::uint32_t c = s.At(x, y);
            const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            cyan += (b >= 150 && g >= 130 && b >= r + 40) ? 1 : 0;
        }
    return cyan > all * 9 / 10;
}

// The share of a rectangle's pixels for which `wanted` holds.
double ShareWhere(const ScreenCapture& s, int x, int y, int w, int h, bool (*wanted)(int r, int g, int b))
{
    if (s.width == 0)
        return 0.0;
    int hits = 0, all = 0;
    for (int row = std::max(0, y); row < std::min(s.height, y + h); ++row)
        for (int column = std::max(0, x); column < std::min(s.width, x + w); ++column, ++all)
        {
            const std::uint32_t c = s.At(column, row);
            hits += wanted((c >> 16) & 255, (c >> 8) & 255, c & 255) ? 1 : 0;
        }
    return all ? double(hits) / all : 0.0;
}

bool Blue(int r, int g, int b) { return b >= 90 && b >= r + 50 && b >= g + 50; }
bool Yellow(int r, int g, int b) { return r >= 200 && g >= 170 && b <= 90; }

// The victory overlay of a level that is not the last: over the level, the yellow score and
// below it the blue "Next Level" and "Back to Main Menu" buttons, in the middle of the window.
bool ShowsVictory(const ScreenCapture& s)
{
    return ShareWhere(s, 545, 315, 190, 40, Blue) > 0.6 && ShareWhere(s, 545, 365, 190, 40, Blue) > 0.6 &&
           ShareWhere(s, 540, 255, 400, 45, Yellow) > 0.05;
}

// The log without its runs of one repeated line (a run is shown once, with its length).
std::string Condensed(const std::string& log)
{
    std::string out, last;
    int repeats = 0;
    std::size_t at = 0;
    auto flush = [&] {
        if (repeats > 0)
            out += "    (the line above " + std::to_string(repeats) + " more times)\n";
        repeats = 0;
    };
    while (at < log.size())
    {
        std::size_t end = log.find('\n', at);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(at, end - at);
        at = end + 1;
        if (line == last)
        {
            ++repeats;
            continue;
        }
        flush();
        out += line + "\n";
        last = line;
    }
    flush();
    return out;
}

class MenuFlow : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (HasFailure())
            std::cout << "---- the game's log ----\n" << Condensed(driver.Log()) << "---- end of the log ----" << std::endl;
        driver.Kill();
    }

    // Waits until the screen passes `test`; on time-out saves it and fails the step.
    bool Expect(const std::string& step, const std::function<bool(const ScreenCapture&)>& test, double seconds)
    {
        if (driver.WaitForScreen(test, seconds))
        {
            if (std::getenv("ORBRISK_FLOW_SAVE"))
                driver.Capture().SavePng(user.Path() + "/../menu-flow-" + step + "-ok.png");
            return true;
        }
        const std::string path = user.Path() + "/../menu-flow-" + step + ".png";
        const bool saved = driver.Capture().SavePng(path);
        ADD_FAILURE() << "step '" << step << "': the screen did not show what it must"
                      << (saved ? " (saved as " + path + ")" : "") << "; title '" << driver.Title() << "'";
        return false;
    }

    // A screen of the game's own: the pictures compared are made for 1280x720.
    PrivateXServer server{1280, 720};
    GameDriver driver{server.Display()};
    ScopedTempFolder user;
};

TEST_F(MenuFlow, IntroMenuLevelsVictoryDefeatRetryPauseAndQuit)
{
    ASSERT_TRUE(driver.Ready()) << "no X display";
    ASSERT_TRUE(driver.Start(kProgram, ORBRISK_RUN_DIR, user.Path()));
    ASSERT_TRUE(driver.WaitForWindow(60.0));
    const long firstFrame = driver.Frame();

    const Picture intro(kArt + "Intro/TamberlindLogo.png");
    const Picture menu(kArt + "Menu/MenuBackground.jpg");
    const Picture lost(kArt + "Menu/GameOver_05.png");
    // The window title names the current state and, after a '+', the overlay.
    auto where = [this](const std::string& states) {
        const std::string title = driver.Title();
        return title.size() >= states.size() && title.compare(title.size() - states.size(), states.size(), states) == 0;
    };
    auto is = [](const Picture& picture) { return [&picture](const ScreenCapture& s) { return Likeness(s, picture) > 0.8; }; };
    auto in = [&](const std::string& states, std::function<bool(const ScreenCapture&)> test) {
        return [&where, states, test](const ScreenCapture& s) { return where(" " + states) && test(s); };
    };

    ASSERT_TRUE(Expect("intro", in("IntroGameState", is(intro)), 30.0));
    // The intro can be skipped from its second 2 on (the driver gives every frame 1/60 s).
    ASSERT_TRUE(driver.WaitFrames(firstFrame + 150 - driver.Frame()));
    driver.Tap("Return");
    ASSERT_TRUE(Expect("menu", in("MenuGameState", is(menu)), 30.0));

    driver.Tap("Return");
    ASSERT_TRUE(Expect("level-select", in("LevelSelectGameState", ShowsLevelSelect), 30.0));
    driver.Tap("1");
    ASSERT_TRUE(Expect("level-1", in("W1_L1GameState", ShowsLevel), 90.0));
    // The score of the whole time left, "Score: 90000", shows to its last digit: the lettering
    // reaches past the score box's first 180 pixels (which ended at x 750). The level draws its
    // score in its own update, and a slow build can show the level's first picture (its HUD bar)
    // before that update has drawn: the check waits for the lettering, up to 10 s.
    const auto scoreToItsLastDigit = [](const ScreenCapture& s) { return LightPixels(s, 750, 45, 40, 30) > 30; };
    driver.WaitForScreen(scoreToItsLastDigit, 10.0);
    const ScreenCapture levelOne = driver.Capture();
    EXPECT_GT(LightPixels(levelOne, 750, 45, 40, 30), 30) << "the score's last digit is cut off";
    // The score box, like the timer's, has no frame: its left edge (x 570) is as dark as beside it.
    EXPECT_LT(std::abs(levelOne.MeanBrightness(570, 48, 1, 26) - levelOne.MeanBrightness(566, 48, 1, 26)), 6.0)
        << "a frame around the score";

    // The developer victory key: the level's closing swirl, then its victory overlay.
    driver.Tap("F8");
    ASSERT_TRUE(Expect("victory", in("W1_L1GameState+VictoryGameState", ShowsVictory), 120.0));
    driver.Tap("Return");  // "Next Level"
    ASSERT_TRUE(Expect("level-2", in("W1_L2GameState", ShowsLevel), 90.0));

    // The developer defeat key: the game-over animation ends on its last picture; then Enter
    // retries the level.
    driver.Tap("F9");
    ASSERT_TRUE(Expect("defeat", in("W1_L2GameState+GameOverGameState", is(lost)), 60.0));
    // "GAME OVER" ends above the HUD's clock, which the level keeps drawing over the picture:
    // beside the clock, from its top (543 pixels down) on, no lettering.
    EXPECT_LT(LightPixels(driver.Capture(), 360, 548, 140, 50), 50) << "the title runs under the HUD's clock";
    // Its keys act once its animation is over: 0.5 s, then four more pictures 0.2 s apart (the
    // last pictures look much alike, so the wait is counted from the first sight of them).
    driver.WaitFrames(90);
    driver.Tap("Return");
    ASSERT_TRUE(Expect("retry", in("W1_L2GameState", ShowsLevel), 90.0));

    // Escape opens the pause overlay with the options, over the dimmed level.
    const ScreenCapture running = driver.Capture();
    driver.Tap("Escape");
    ASSERT_TRUE(Expect("pause", in("W1_L2GameState+OptionsGameState", [&running](const ScreenCapture& s) {
                           return s.MeanBrightness(0, 80, 1280, 560) < running.MeanBrightness(0, 80, 1280, 560) * 0.8;
                       }), 30.0));
    // The list's last entry, "Quit Game", ends above the HUD's clock: the top of the clock's
    // picture (from 543 pixels down at this size) gains no lettering.
    const ScreenCapture paused = driver.Capture();
    EXPECT_LE(LightPixels(paused, 575, 543, 130, 30), LightPixels(running, 575, 543, 130, 30) + 20)
        << "the pause list's lettering lies over the clock";
    // Up focuses the last button, "Quit Game"; Enter asks, with the grey "Yes" and "No" boxes
    // side by side below the question, and Enter again answers "Yes".
    driver.Tap("Up");
    driver.Tap("Return");
    ASSERT_TRUE(Expect("quit-question", in("W1_L2GameState+OptionsGameState", [](const ScreenCapture& s) {
                           return ShareIn(s, 405, 442, 55, 36, 0x202020, 12) > 0.8 &&
                                  ShareIn(s, 705, 442, 55, 36, 0x202020, 12) > 0.8;
                       }), 30.0));
    driver.KeyDown("Return");
    EXPECT_EQ(driver.WaitForExit(60.0), 0) << "the game quits with exit code 0";
    driver.KeyUp("Return");
}
}  // namespace
