// The menus' pictures: the intro splashes, the main menu's background with its five entries,
// the animated logo, Mirrel, the loading picture, the pad button pictures, the controls and
// cheats pictures, the credits slides, the victory and game-over frames and the tutorial cards.
//
// Screen pictures are drawn at 960 x 540 and stretched to the window. The main menu's entries
// sit where its invisible buttons are: the buttons are laid out in shares of the window, so the
// entries are placed by the same shares (kEntries below).
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "RecipeRegistry.h"
#include "Style.h"

using namespace style;

namespace
{
constexpr float kPi = 3.14159265f;
constexpr int kScreenW = 960;
constexpr int kScreenH = 540;

// A night sky with a soft horizon glow: the ground of every screen picture.
void Sky(Canvas& canvas, const Color& horizon)
{
    // The sky takes its size from the canvas and fills it completely, so it has to be drawn before
    // anything else.
    const float w = static_cast<float>(canvas.Width());
    const float h = static_cast<float>(canvas.Height());
    canvas.Fill(shapes::Rect(0, 0, w, h),
                paints::Linear(0, 0, 0, h, {{0.0f, kInk}, {0.6f, kNight}, {1.0f, horizon.Lighter(-0.35f)}}));
    // Stars, placed by a fixed little hash so every build draws the same sky.
    for (int i = 0; i < 60; ++i)
    {
        // fmod wraps long steps back into the picture: at a width of 960, star 7 gets 7 * 137.5 +
        // 31 = 993.5, which wraps to x 33.5. The limit for y is 0.55 of the height, just above the
        // 0.6 mark where the gradient turns to the horizon colour.
        const float x = std::fmod(i * 137.5f + 31.0f, w);
        const float y = std::fmod(i * 71.3f + 11.0f, h * 0.55f);
        const float r = 0.8f + static_cast<float>(i % 3) * 0.6f;
        canvas.Fill(shapes::Circle(x, y, r), kGlow.WithAlpha(0.55f + 0.15f * static_cast<float>(i % 3)));
    }
}

// The orb of time: a glowing sphere with a ring and a bright spot at angle (radians).
void Orb(Canvas& canvas, float cx, float cy, float r, float angle, const Color& energy)
{
    // Painted from back to front: the glow, an ink disc 4 pixels larger than the sphere, then the
    // sphere, which leaves the ink showing as a rim.
    canvas.Glow(shapes::Circle(cx, cy, r), r * 0.9f, energy.WithAlpha(0.55f));
    canvas.Fill(shapes::Grow(shapes::Circle(cx, cy, r), 4), kInk);
    canvas.Fill(shapes::Circle(cx, cy, r), paints::Radial(cx - r * 0.3f, cy - r * 0.35f, r * 1.4f,
                                                          {{0.0f, energy.Lighter(0.7f)},
                                                           {0.5f, energy},
                                                           {1.0f, energy.Lighter(-0.6f)}}));
    // The ring lies at 1.35 r and the spot on it reaches to 1.47 r, so an orb of radius 80 needs
    // about 118 pixels round its centre, before the glow.
    canvas.Fill(shapes::Outline(shapes::Circle(cx, cy, r * 1.35f), 4), kGlow.WithAlpha(0.7f));
    // Angle 0 is to the right, and since y grows downward a larger angle turns clockwise. With r =
    // 80 round (480, 220) and angle -0.6, the spot lands near (569, 159), up and to the right.
    const float sx = cx + std::cos(angle) * r * 1.35f;
    const float sy = cy + std::sin(angle) * r * 1.35f;
    canvas.Glow(shapes::Circle(sx, sy, r * 0.12f), r * 0.5f, kPaper.WithAlpha(0.8f));
    canvas.Fill(shapes::Circle(sx, sy, r * 0.12f), kPaper);
}

// A panel with a title line: the frame of the information screens.
void Panel(Canvas& canvas, float x, float y, float w, float h)
{
    Badge(canvas, shapes::RoundedRect(x, y, w, h, 18), kNight, y, y + h, 5);
}

// Rows of "name ... key" text in two columns of a panel.
void Rows(Canvas& canvas, const std::vector<std::pair<std::string, std::string>>& rows, float left, float right,
          float top, float step, float size)
{
    // left and right are the middles of the columns, not their edges: with right = 350 the key box
    // spans x 240 to 460. Nothing wraps, so the caller must choose values that fit its panel.
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        // Key boxes are 1.5 * size high, so step must be larger than that to keep them apart: at
        // size 22 a box takes 33 pixels, and a step of 38 leaves a gap of 5.
        const float y = top + step * static_cast<float>(i);
        Text(canvas, rows[i].first, left, y, size, kPaper, 2.5f);
        Badge(canvas, shapes::RoundedRect(right - 110, y - size * 0.75f, 220, size * 1.5f, 8), kDusk,
              y - size * 0.75f, y + size * 0.75f, 3);
        Text(canvas, rows[i].second, right, y, size * 0.8f, kAmber, 2.5f);
    }
}

void ScreenTitle(Canvas& canvas, const std::string& title, float y = 60.0f)
{
    Text(canvas, title, kScreenW * 0.5f, y, 52, kTimeBlue, 4);
}

// The main menu's entries: centre and size as shares of the window, and the label.
struct Entry
{
    // cx and w are shares of the width, cy and h of the height, so stretching the picture keeps an
    // entry in its place.
    float cx, cy, w, h;
    const char* label;
};
// This table places only the picture: when an entry moves, its invisible button needs the same
// shares, or clicks would miss the drawn label.
const Entry kEntries[] = {
    {0.752f, 0.285f, 0.200f, 0.05f, "PLAY"},
    {0.747f, 0.405f, 0.182f, 0.05f, "HIGH SCORES"},
    {0.750f, 0.532f, 0.154f, 0.045f, "OPTIONS"},
    {0.745f, 0.652f, 0.143f, 0.045f, "CREDITS"},
    {0.752f, 0.775f, 0.200f, 0.05f, "QUIT"},
};
}  // namespace

// ---- Intro --------------------------------------------------------------------------------

ART_RECIPE("Intro", "TamberlindLogo.png", kScreenW, kScreenH)
{
    canvas.Fill(shapes::Rect(0, 0, kScreenW, kScreenH), paints::Radial(480, 250, 560, {{0.0f, kNight}, {1.0f, kInk}}));
    // A tower of stacked blocks under a crescent: the publisher's mark.
    for (int i = 0; i < 4; ++i)
    {
        // The blocks go upward: i = 0 is 150 wide at y 330, i = 3 is 66 wide at y 198. Each is 40
        // high on a step of 44, which leaves a gap of 4.
        const float w = 150.0f - i * 28.0f;
        const float y = 330.0f - i * 44.0f;
        Badge(canvas, shapes::RoundedRect(480 - w * 0.5f, y, w, 40, 8), i % 2 ? kAmber : kEmber, y, y + 40, 5);
    }
    Symbol(canvas, shapes::Subtract(shapes::Circle(480, 120, 40), shapes::Circle(498, 108, 36)), kPaper, kAmber, 4);
    Text(canvas, "TAMBERLIND", 480, 430, 64, kPaper, 5);
    Text(canvas, "publishing", 480, 480, 28, kAmber, 3);
}

ART_RECIPE("Intro", "TeamLogo.jpg", kScreenW, kScreenH)
{
    Sky(canvas, kDusk);
    Orb(canvas, 480, 220, 80, -0.6f, kTimeBlue);
    Text(canvas, "VARROWEN", 480, 400, 72, kPaper, 5);
    Text(canvas, "the team behind Orbrisk", 480, 460, 28, kGlow, 3);
}

ART_RECIPE("Intro", "ControllerRecommended.jpg", kScreenW, kScreenH)
{
    Sky(canvas, kNight);
    // A pad: body, two grips, the d-pad and the four face buttons.
    const Shape body = shapes::Union(shapes::RoundedRect(330, 170, 300, 130, 60),
                                     shapes::Union(shapes::Circle(360, 290, 60), shapes::Circle(600, 290, 60)));
    // 170 and 350 are the top and bottom of the joined shape, not of the rounded body alone: the
    // grips reach down to 290 + 60 = 350.
    Badge(canvas, body, kDusk, 170, 350, 6);
    Symbol(canvas, shapes::Union(shapes::Rect(380, 228, 60, 18), shapes::Rect(401, 207, 18, 60)), kPaper, kGlow, 3);
    // face and at are read with the same index, so their orders must agree: bottom, right, left,
    // top, each 30 pixels from (570, 232). That is also the A, B, X, Y order of the button
    // pictures below.
    const Color face[] = {Color::Hex("#6bd66b"), kRecord, Color::Hex("#4f8dff"), kAmber};
    const Point at[] = {{570, 262}, {600, 232}, {540, 232}, {570, 202}};
    for (int i = 0; i < 4; ++i)
        Badge(canvas, shapes::Circle(at[i].x, at[i].y, 13), face[i], at[i].y - 13, at[i].y + 13, 3);
    Text(canvas, "Best played with a controller", 480, 430, 40, kPaper, 4);
}

// ---- Main menu ----------------------------------------------------------------------------

ART_RECIPE("Menu", "MenuBackground.jpg", kScreenW, kScreenH)
{
    Sky(canvas, kViolet);
    // A ruined clock tower on the left, the game's world.
    const Shape tower = shapes::Union(shapes::Rect(90, 180, 120, 360), shapes::Polygon({{80, 185}, {150, 90}, {220, 185}}));
    // The tower goes in before the hills so that they hide its foot: the left hill rises to y 400,
    // while the tower runs down to 540.
    canvas.Fill(tower, kInk.Lighter(0.05f));
    Orb(canvas, 150, 250, 36, 1.1f, kTimeBlue);
    // Hills.
    canvas.Fill(shapes::Union(shapes::Circle(200, 760, 360), shapes::Circle(760, 820, 420)), kInk);
    // The column of entries.
    const float left = 0.62f * kScreenW;
    Badge(canvas, shapes::RoundedRect(left, 0.2f * kScreenH, 0.26f * kScreenW, 0.64f * kScreenH, 22),
          kNight.WithAlpha(0.9f), 0.2f * kScreenH, 0.84f * kScreenH, 5);
    for (const Entry& entry : kEntries)
    {
        // PLAY gets a centre near (722, 154) and a box of 192 by 27, with its label at size 20.
        // The box is placed by its corner, hence the half sizes taken off below.
        const float cx = entry.cx * kScreenW;
        const float cy = entry.cy * kScreenH;
        const float w = entry.w * kScreenW;
        const float h = entry.h * kScreenH;
        Badge(canvas, shapes::RoundedRect(cx - w * 0.5f, cy - h * 0.5f, w, h, h * 0.4f), kDusk, cy - h * 0.5f,
              cy + h * 0.5f, 3);
        Text(canvas, entry.label, cx, cy, h * 0.75f, kPaper, 2.5f);
    }
}

// #n turns the argument into text and the neighbouring literals join, so LOGO_FRAME(3) names
// QX_Logo_frame_3.png. Pass a plain number, because # does not expand a named constant. Frame n
// puts the spot at (n - 1) * 36 degrees: ten frames make a full turn, and frame 10, at 324
// degrees, leads back into frame 1 without a jump.
#define LOGO_FRAME(n)                                                   \
    ART_RECIPE("Menu", "QX_Logo_frame_" #n ".png", 512, 256)            \
    {                                                                   \
        Orb(canvas, 86, 128, 44, (n - 1) * kPi / 5.0f, kTimeBlue);      \
        Text(canvas, "ORBRISK", 320, 118, 86, kPaper, 6);               \
        Text(canvas, "a game of stopped time", 320, 190, 26, kGlow, 3); \
    }
LOGO_FRAME(1)
LOGO_FRAME(2)
LOGO_FRAME(3)
LOGO_FRAME(4)
LOGO_FRAME(5)
LOGO_FRAME(6)
LOGO_FRAME(7)
LOGO_FRAME(8)
LOGO_FRAME(9)
LOGO_FRAME(10)

// Mirrel, the time spirit who waits by the menu: a hooded figure holding a small orb.
ART_RECIPE("Menu", "mirrel.jpg", 260, 480)
{
    canvas.Fill(shapes::Rect(0, 0, 260, 480), paints::Linear(0, 0, 0, 480, {{0.0f, kDusk}, {1.0f, kNight}}));
    const Shape cloak = shapes::Polygon({{130, 90}, {220, 440}, {40, 440}});
    canvas.Glow(cloak, 30, kRose.WithAlpha(0.5f));
    Badge(canvas, cloak, kViolet.Lighter(0.25f), 90, 440, 6);
    // The hood spans y 58 to 162 and so covers the cloak's tip at y 90; the face and eyes then go
    // over the hood.
    Badge(canvas, shapes::Circle(130, 110, 52), kViolet.Lighter(0.1f), 58, 162, 6);
    canvas.Fill(shapes::Circle(130, 120, 34), kInk);
    canvas.Fill(shapes::Circle(116, 118, 6), kGlow);
    canvas.Fill(shapes::Circle(144, 118, 6), kGlow);
    Orb(canvas, 130, 300, 26, 0.4f, kTimeBlue);
}

ART_RECIPE("Menu", "Loading.jpg", kScreenW, kScreenH)
{
    Sky(canvas, kDusk);
    Orb(canvas, 480, 230, 70, 2.4f, kTimeBlue);
    Text(canvas, "LOADING", 480, 390, 60, kPaper, 5);
}

// ---- Pad buttons --------------------------------------------------------------------------

namespace
{
void FaceButton(Canvas& canvas, const Color& body, const std::string& letter)
{
    Badge(canvas, shapes::Circle(64, 64, 54), body, 10, 118, 6);
    Text(canvas, letter, 64, 66, 64, kPaper, 4);
}

void DpadButton(Canvas& canvas, float angle)
{
    Badge(canvas, shapes::RoundedRect(14, 14, 100, 100, 22), kDusk, 14, 114, 6);
    const float c = std::cos(angle), s = std::sin(angle);
    // Turns a point by angle about the centre (64, 64), so one arrow pointing right serves for all
    // four directions. At kPi * 0.5f, c is about 0 and s is 1, so the tip (34, 0) goes to (64,
    // 98), which is down. The square badge looks the same after a quarter turn and needs no
    // turning.
    auto at = [&](float x, float y) { return Point{64 + x * c - y * s, 64 + x * s + y * c}; };
    Symbol(canvas, shapes::Polygon({at(34, 0), at(-14, -30), at(-14, 30)}), kPaper, kGlow, 4);
}
}  // namespace

// Keep one recipe to a line: ART_RECIPE builds its function and variable names from __LINE__, so
// two on the same line would define the same names twice.
ART_RECIPE("Menu", "XboxOne_A.png", 128, 128) { FaceButton(canvas, Color::Hex("#3fb54a"), "A"); }
ART_RECIPE("Menu", "XboxOne_B.png", 128, 128) { FaceButton(canvas, kRecord, "B"); }
ART_RECIPE("Menu", "XboxOne_X.png", 128, 128) { FaceButton(canvas, Color::Hex("#3f7bff"), "X"); }
ART_RECIPE("Menu", "XboxOne_Y.png", 128, 128) { FaceButton(canvas, kAmber, "Y"); }
ART_RECIPE("Menu", "XboxOne_Dpad_Right.png", 128, 128) { DpadButton(canvas, 0.0f); }
ART_RECIPE("Menu", "XboxOne_Dpad_Down.png", 128, 128) { DpadButton(canvas, kPi * 0.5f); }
ART_RECIPE("Menu", "XboxOne_Dpad_Left.png", 128, 128) { DpadButton(canvas, kPi); }
ART_RECIPE("Menu", "XboxOne_Dpad_Up.png", 128, 128) { DpadButton(canvas, kPi * 1.5f); }

// The menu button: three lines.
ART_RECIPE("Menu", "XboxOne_Menu.png", 128, 128)
{
    Badge(canvas, shapes::Circle(64, 64, 50), kNight, 14, 114, 6);
    for (int i = -1; i <= 1; ++i)
        Symbol(canvas, shapes::Capsule({42, 64.0f + i * 16}, {86, 64.0f + i * 16}, 4), kPaper, kGlow, 2);
}

// The view button: two overlapping windows.
ART_RECIPE("Menu", "XboxOne_Windows.png", 128, 128)
{
    Badge(canvas, shapes::Circle(64, 64, 50), kNight, 14, 114, 6);
    // The back window is an outline and the front one solid, so they read as two although both are
    // kPaper. The front comes second to cover the other's lower right corner.
    canvas.Stroke(shapes::RoundedRect(36, 40, 38, 30, 4), 5, kPaper);
    canvas.Fill(shapes::RoundedRect(54, 58, 38, 30, 4), kPaper);
}

// ---- Controls and cheats ------------------------------------------------------------------

ART_RECIPE("Menu", "KeyboardControls.jpg", kScreenW, kScreenH)
{
    Sky(canvas, kNight);
    ScreenTitle(canvas, "KEYBOARD");
    Panel(canvas, 40, 110, 430, 370);
    Panel(canvas, 490, 110, 430, 370);
    Text(canvas, "In a level", 255, 140, 30, kTimeBlue, 3);
    // Eight rows at a step of 38 put the last at y 451 and the end of its key box at 467.5, just
    // inside the panel's bottom at 480.
    Rows(canvas,
         {{"Run right", "D"}, {"Run left", "A"}, {"Jump", "Space"}, {"Dash", "E"}, {"Ground pound", "S"},
          {"Vortex", "Q"}, {"Stop time", "Left Shift"}, {"Pause", "Escape"}},
         150, 350, 185, 38, 22);
    Text(canvas, "Time stopped", 705, 140, 30, kTimeBlue, 3);
    Rows(canvas, {{"Resume", "Left Shift"}, {"Cancel", "E"}, {"Rewind", "A (held)"}, {"Unwind", "D (held)"}}, 600,
         800, 185, 38, 22);
    // This heading has to clear the four rows above it, whose last box ends at 315.5; its own two
    // rows end at 449.5.
    Text(canvas, "Menus", 705, 350, 30, kTimeBlue, 3);
    Rows(canvas, {{"Confirm", "Enter"}, {"Back", "Escape"}}, 600, 800, 395, 38, 22);
}

ART_RECIPE("Menu", "ControllerControls.jpg", kScreenW, kScreenH)
{
    Sky(canvas, kNight);
    ScreenTitle(canvas, "CONTROLLER");
    Panel(canvas, 40, 110, 430, 370);
    Panel(canvas, 490, 110, 430, 370);
    Text(canvas, "In a level", 255, 140, 30, kTimeBlue, 3);
    Rows(canvas,
         {{"Run", "D-pad / stick"}, {"Jump", "A"}, {"Dash", "B"}, {"Ground pound", "X"}, {"Vortex", "Y"},
          {"Stop time", "LT / RT"}, {"Pause", "START"}},
         150, 350, 185, 40, 22);
    Text(canvas, "Time stopped", 705, 140, 30, kTimeBlue, 3);
    Rows(canvas, {{"Resume", "A (held)"}, {"Cancel", "B"}, {"Rewind", "LT (held)"}, {"Unwind", "RT (held)"}}, 600,
         800, 185, 40, 22);
    Text(canvas, "Menus", 705, 360, 30, kTimeBlue, 3);
    Rows(canvas, {{"Confirm", "A"}, {"Back", "B"}}, 600, 800, 405, 40, 22);
}

ART_RECIPE("Menu", "Cheats.jpg", kScreenW, kScreenH)
{
    Sky(canvas, kViolet);
    ScreenTitle(canvas, "CHEATS");
    Panel(canvas, 120, 110, 720, 370);
    Rows(canvas,
         {{"Win the level", "F8 / LB+RB+R3"}, {"Lose the level", "F9 / LB+RB+L3"}, {"Music on or off", "Ctrl+0 / LB+RB+Back"},
          {"God mode", "Ctrl+1 / LB+RB+Y"}, {"Free flight", "Ctrl+2 / LB+RB+X"}, {"Full screen", "F11"}},
         330, 640, 165, 52, 24);
}

// ---- Credits ------------------------------------------------------------------------------

namespace
{
void CreditsSlide(Canvas& canvas, const std::string& title, const std::vector<std::string>& lines, const Color& tint)
{
    Sky(canvas, tint);
    Text(canvas, title, kScreenW * 0.5f, 120, 58, kTimeBlue, 4);
    // Lines stand at y 220, 272, 324 and so on. Six fit on the picture: the sixth is at 480, while
    // a seventh at 532 would run off the bottom.
    for (std::size_t i = 0; i < lines.size(); ++i)
        Text(canvas, lines[i], kScreenW * 0.5f, 220.0f + 52.0f * static_cast<float>(i), 30, kPaper, 3);
}
}  // namespace

ART_RECIPE("Credits", "Slide1.jpg", kScreenW, kScreenH)
{
    Sky(canvas, kDusk);
    Orb(canvas, 480, 220, 90, -1.2f, kTimeBlue);
    Text(canvas, "ORBRISK", 480, 400, 80, kPaper, 6);
    Text(canvas, "thank you for playing", 480, 465, 30, kGlow, 3);
}
ART_RECIPE("Credits", "Slide2.jpg", kScreenW, kScreenH)
{
    CreditsSlide(canvas, "GAME DESIGN", {"the Varrowen team", "time control: stop, rewind, unwind", "and the ghost you leave behind"}, kDusk);
}
ART_RECIPE("Credits", "Slide3.jpg", kScreenW, kScreenH)
{
    CreditsSlide(canvas, "PROGRAMMING", {"engine, physics and recorder", "player, enemies and levels", "menus and screens"}, kNight);
}
ART_RECIPE("Credits", "Slide4.jpg", kScreenW, kScreenH)
{
    CreditsSlide(canvas, "ART", {"drawn in code by the Orbrisk art tool", "skeletons by the skeleton tool", "type: League Spartan"}, kViolet);
}
ART_RECIPE("Credits", "Slide5.jpg", kScreenW, kScreenH)
{
    CreditsSlide(canvas, "MUSIC AND SOUND", {"synthesised by the Orbrisk sound tool", "the menu theme and its glitch", "every jump, dash and rewind"}, kRose);
}
ART_RECIPE("Credits", "Slide6.jpg", kScreenW, kScreenH)
{
    CreditsSlide(canvas, "BUILT WITH", {"GLFW, GLEW, Dear ImGui, GLM", "stb, rapidxml, Boost.Geometry", "OpenAL Soft, libsndfile, GoogleTest"}, kDusk);
}
ART_RECIPE("Credits", "Slide7.jpg", kScreenW, kScreenH)
{
    CreditsSlide(canvas, "TESTING", {"every screen, key and button", "under Xvfb, plain and sanitized", "frame by frame"}, kNight);
}
ART_RECIPE("Credits", "Slide8.jpg", kScreenW, kScreenH)
{
    CreditsSlide(canvas, "SPECIAL THANKS", {"to everyone who stopped time", "and went back to try again"}, kViolet);
}

// ---- Victory and game over ----------------------------------------------------------------

namespace
{
// The overlays' titles sit between their buttons (to y 326 here) and the level's HUD clock, which
// stays drawn over these pictures (from y 407 down).
constexpr float kTitleY = 372.0f;

// The win screen: rays that open wider frame by frame behind the word.
void WinFrame(Canvas& canvas, int frame)
{
    canvas.Fill(shapes::Rect(0, 0, kScreenW, kScreenH), paints::Radial(480, 270, 600, {{0.0f, kDusk}, {1.0f, kInk}}));
    // Half of a ray's opening in radians, from 0.085 in frame 1 to 0.225 in frame 5. The rays
    // stand kPi / 6, about 0.524, apart, so a half above 0.262 would make them overlap and the
    // translucent fills would add up.
    const float spread = 0.05f + 0.035f * static_cast<float>(frame);
    for (int i = 0; i < 12; ++i)
    {
        const float a = i * kPi / 6.0f + frame * 0.08f;
        // At a length of 700 the outer edge of a ray lies beyond the picture's corners, which are
        // about 551 pixels from the centre.
        const Point tip1{480 + std::cos(a - spread) * 700, 270 + std::sin(a - spread) * 700};
        const Point tip2{480 + std::cos(a + spread) * 700, 270 + std::sin(a + spread) * 700};
        canvas.Fill(shapes::Polygon({{480, 270}, tip1, tip2}), kAmber.WithAlpha(0.18f + 0.04f * frame));
    }
    // The radius grows from 52 to 100. By frame 5 the ring reaches down to y 365, close to
    // kTitleY, so the word is drawn after the orb to stay on top.
    Orb(canvas, 480, 230, 40.0f + 12.0f * frame, frame * 0.7f, kAmber);
    Text(canvas, "VICTORY", 480, kTitleY, 60.0f + 6.0f * frame, kPaper, 5);
}

// Game over: the orb cracks and darkens frame by frame.
void LostFrame(Canvas& canvas, int frame)
{
    canvas.Fill(shapes::Rect(0, 0, kScreenW, kScreenH), paints::Radial(480, 270, 600, {{0.0f, kNight}, {1.0f, kInk}}));
    // frame runs from 1 to 5, so the share of kRecord runs from 0 to 1 in quarters: none in frame
    // 1, half in frame 3, full in frame 5.
    const Color energy = Mix(kTimeBlue, kRecord, static_cast<float>(frame - 1) / 4.0f);
    Orb(canvas, 480, 220, 90, -frame * 0.9f, energy);
    // Frame n has n cracks. Their angles depend on i alone, so earlier cracks stay in place and
    // each frame adds one. They are 95 long, to just past the ink rim at 94, and must follow the
    // orb, which would cover them.
    for (int i = 0; i < frame; ++i)
    {
        const float a = i * 1.3f + 0.4f;
        canvas.Fill(shapes::Capsule({480, 220}, {480 + std::cos(a) * 95, 220 + std::sin(a) * 95}, 3), kInk);
    }
    Text(canvas, "GAME OVER", 480, kTitleY, 70, kPaper.Lighter(-0.1f * frame), 5);
}
}  // namespace

// The number in the file name and the argument are written separately, so keep them equal; the
// frame functions are laid out for 1 to 5.
ART_RECIPE("Menu", "winscreen_01.png", kScreenW, kScreenH) { WinFrame(canvas, 1); }
ART_RECIPE("Menu", "winscreen_02.png", kScreenW, kScreenH) { WinFrame(canvas, 2); }
ART_RECIPE("Menu", "winscreen_03.png", kScreenW, kScreenH) { WinFrame(canvas, 3); }
ART_RECIPE("Menu", "winscreen_04.png", kScreenW, kScreenH) { WinFrame(canvas, 4); }
ART_RECIPE("Menu", "winscreen_05.png", kScreenW, kScreenH) { WinFrame(canvas, 5); }
ART_RECIPE("Menu", "GameOver_01.png", kScreenW, kScreenH) { LostFrame(canvas, 1); }
ART_RECIPE("Menu", "GameOver_02.png", kScreenW, kScreenH) { LostFrame(canvas, 2); }
ART_RECIPE("Menu", "GameOver_03.png", kScreenW, kScreenH) { LostFrame(canvas, 3); }
ART_RECIPE("Menu", "GameOver_04.png", kScreenW, kScreenH) { LostFrame(canvas, 4); }
ART_RECIPE("Menu", "GameOver_05.png", kScreenW, kScreenH) { LostFrame(canvas, 5); }

// ---- Tutorial cards -----------------------------------------------------------------------

namespace
{
void TutorialCard(Canvas& canvas, const std::string& move, const std::string& how, const Color& accent)
{
    // The key box drawn below spans x 106 to 406 whatever how says, so that text has to be short
    // enough for 300 pixels at size 36.
    Badge(canvas, shapes::RoundedRect(8, 8, 496, 240, 26), kNight, 8, 248, 6);
    Text(canvas, move, 256, 70, 44, accent, 4);
    Badge(canvas, shapes::RoundedRect(106, 120, 300, 70, 16), kDusk, 120, 190, 4);
    Text(canvas, how, 256, 156, 36, kPaper, 3);
    Text(canvas, "press to try it", 256, 222, 20, kGlow, 2);
}
}  // namespace

ART_RECIPE("LevelOne", "Dash_Tutorial_Keyboard.png", 512, 256) { TutorialCard(canvas, "DASH", "E", kAmber); }
ART_RECIPE("LevelOne", "Dash_Tutorial_Controller.png", 512, 256) { TutorialCard(canvas, "DASH", "B", kAmber); }
ART_RECIPE("LevelOne", "Slam_Tutorial_Keyboard.png", 512, 256) { TutorialCard(canvas, "GROUND POUND", "S", kEmber); }
ART_RECIPE("LevelOne", "Slam_Tutorial_Controller.png", 512, 256) { TutorialCard(canvas, "GROUND POUND", "X", kEmber); }
ART_RECIPE("LevelOne", "Rewind_Tutorial_Keyboard.png", 512, 256)
{
    TutorialCard(canvas, "STOP TIME", "Left Shift", kTimeBlue);
}
ART_RECIPE("LevelOne", "Rewind_Tutorial_Controller.png", 512, 256)
{
    TutorialCard(canvas, "STOP TIME", "LT or RT", kTimeBlue);
}
