// The pictures of the world-1 levels.
//
// "LevelOne-5", which every level loads: the tiles the level tool places, in pieces of one, two
// and four cells (128 pixels a cell, drawn at twice the size the game shows them), each in the
// night-blue scheme and, with "_2", the violet scheme of W1_L3: ground tops and fill, floating
// platforms, moving platforms, crumbling and cracked ground-pound tiles, spikes, the goal portal
// and the billboard's empty frame.
//
// The level folders "W1_L1", "W1_L2" and "W1_L3": the tutorial billboards, for the keyboard and
// for a controller, showing what the level teaches (time stop and rewind, the dash, the slam).
#include <string>
#include <vector>

#include "RecipeRegistry.h"
#include "Style.h"

using namespace style;

namespace
{
const char* const kTileFolder = "LevelOne-5";
constexpr float kCellPixels = 128.0f;
constexpr float kMargin = 3.0f;
constexpr float kCorner = 14.0f;

struct Scheme
{
    const char* suffix;
    Color stone;   // lit stone
    Color deep;    // fill stone
    Color accent;  // the seams' glow
    Color warm;    // crumble and pound cracks
};

const Scheme kSchemes[] = {
    {"", kDusk, kNight, kTimeBlue, kAmber},
    {"_2", kViolet.Lighter(-0.35f), kViolet.Lighter(-0.55f), kRose, kEmber},
};

// A stone block of the given size with two chips of lighter stone per cell.
void Block(Canvas& canvas, float width, float height, const Color& body)
{
    const Shape block = shapes::RoundedRect(kMargin, kMargin, width - 2 * kMargin, height - 2 * kMargin, kCorner);
    Badge(canvas, block, body, kMargin, height - kMargin, 5);
    for (float x = 0; x < width; x += kCellPixels)
    {
        canvas.Fill(shapes::Circle(x + 34, height * 0.69f, 9), body.Lighter(0.18f).WithAlpha(0.7f));
        canvas.Fill(shapes::Circle(x + 92, height * 0.5f, 6), body.Lighter(0.22f).WithAlpha(0.6f));
    }
}

void GroundTop(Canvas& canvas, const Scheme& s)
{
    const float w = static_cast<float>(canvas.Width());
    canvas.Fill(shapes::Rect(0, 0, w, kCellPixels), kInk);
    Block(canvas, w, kCellPixels, s.stone);
    // The lit seam along the walking surface runs the full width, so it reads as one line.
    const Shape seam = shapes::Rect(0, 8, w, 12);
    canvas.Glow(seam, 10, s.accent);
    canvas.Fill(seam, paints::Linear(0, 8, 0, 20, {{0.0f, kGlow}, {0.6f, s.accent}, {1.0f, s.accent.Lighter(-0.3f)}}));
}

void GroundFill(Canvas& canvas, const Scheme& s)
{
    const float w = static_cast<float>(canvas.Width());
    canvas.Fill(shapes::Rect(0, 0, w, kCellPixels), kInk);
    Block(canvas, w, kCellPixels, s.deep);
}

void Platform(Canvas& canvas, const Scheme& s)
{
    const float w = static_cast<float>(canvas.Width());
    const Shape slab = shapes::RoundedRect(6, 10, w - 12, kCellPixels - 28, 30);
    canvas.Shadow(slab, 0, 8, 8, kInk.WithAlpha(0.6f));
    Badge(canvas, slab, s.stone.Lighter(0.08f), 10, kCellPixels - 18, 6);
    canvas.Fill(shapes::Capsule({24, 22}, {w - 24, 22}, 4), s.accent.WithAlpha(0.9f));
    // Glowing runes under the slab: a floating platform hums with time.
    for (float x = kCellPixels * 0.5f; x < w; x += kCellPixels)
        canvas.Glow(shapes::Circle(x, kCellPixels - 30, 8), 8, s.accent.WithAlpha(0.8f));
}

void MovingTile(Canvas& canvas, const Scheme& s)
{
    const float w = static_cast<float>(canvas.Width());
    const Shape slab = shapes::RoundedRect(6, 14, w - 12, kCellPixels - 36, 20);
    Badge(canvas, slab, kAmber.Lighter(-0.45f), 14, kCellPixels - 22, 6);
    canvas.Fill(shapes::Capsule({24, 28}, {w - 24, 28}, 4), kAmber.WithAlpha(0.95f));
    // Chevrons that say "this moves".
    for (float x = kCellPixels * 0.5f; x < w; x += kCellPixels)
    {
        Symbol(canvas, shapes::Polygon({{x - 22, 52}, {x - 6, 64}, {x - 22, 76}, {x - 14, 76}, {x + 2, 64}, {x - 14, 52}}),
               kPaper, s.accent, 3);
        Symbol(canvas, shapes::Polygon({{x + 2, 52}, {x + 18, 64}, {x + 2, 76}, {x + 10, 76}, {x + 26, 64}, {x + 10, 52}}),
               kPaper, s.accent, 3);
    }
}

// A crack from the top edge down and branching, in ink with a warm glow.
void Cracks(Canvas& canvas, const Color& glow)
{
    const std::vector<std::pair<Point, Point>> lines = {
        {{64, 10}, {54, 46}}, {{54, 46}, {70, 74}}, {{70, 74}, {58, 116}}, {{54, 46}, {28, 60}},
        {{70, 74}, {100, 84}}, {{100, 84}, {112, 110}},
    };
    for (const auto& [a, b] : lines)
        canvas.Glow(shapes::Capsule(a, b, 3), 6, glow.WithAlpha(0.8f));
    for (const auto& [a, b] : lines)
        canvas.Fill(shapes::Capsule(a, b, 3), kInk);
}

void CrumbleTile(Canvas& canvas, const Scheme& s)
{
    canvas.Fill(shapes::Rect(0, 0, kCellPixels, kCellPixels), kInk);
    Block(canvas, kCellPixels, kCellPixels, Mix(s.stone, s.warm, 0.25f));
    Cracks(canvas, s.warm);
    // Pebbles already coming loose along the bottom.
    for (float x : {20.0f, 52.0f, 96.0f})
        Badge(canvas, shapes::Circle(x, 118, 6), s.stone.Lighter(0.1f), 112, 124, 2);
}

void PoundTile(Canvas& canvas, const Scheme& s)
{
    canvas.Fill(shapes::Rect(0, 0, kCellPixels, kCellPixels), kInk);
    Block(canvas, kCellPixels, kCellPixels, Mix(s.deep, s.warm, 0.2f));
    // A downward arrow through a cracked slab: pound here.
    Cracks(canvas, kEmber);
    Symbol(canvas, shapes::Polygon({{44, 30}, {84, 30}, {84, 62}, {100, 62}, {64, 100}, {28, 62}, {44, 62}}),
           kEmber.Lighter(0.2f), kEmber, 4);
}

void Spikes(Canvas& canvas, const Scheme& s)
{
    const float w = static_cast<float>(canvas.Width());
    canvas.Fill(shapes::Rect(0, 96, w, 32), kInk);
    Badge(canvas, shapes::Rect(2, 98, w - 4, 28), s.deep, 98, 126, 3);
    for (float x = 0; x < w; x += 32)
    {
        const Shape spike = shapes::Polygon({{x + 2, 100}, {x + 16, 20}, {x + 30, 100}});
        canvas.Glow(spike, 6, kEmber.WithAlpha(0.6f));
        Badge(canvas, spike, kPaper.Lighter(-0.3f), 20, 100, 3);
    }
}

void GoalPortal(Canvas& canvas, const Scheme& s)
{
    const float w = static_cast<float>(canvas.Width());
    const float h = static_cast<float>(canvas.Height());
    const Shape ring = shapes::Subtract(shapes::RoundedRect(8, 8, w - 16, h - 16, w * 0.45f),
                                        shapes::RoundedRect(30, 30, w - 60, h - 60, w * 0.35f));
    canvas.Fill(shapes::RoundedRect(30, 30, w - 60, h - 60, w * 0.35f),
                paints::Radial(w * 0.5f, h * 0.5f, h * 0.5f, {{0.0f, kPaper}, {0.35f, s.accent}, {1.0f, kNight}}));
    canvas.Glow(ring, 14, s.accent);
    Badge(canvas, ring, s.stone.Lighter(0.15f), 8, h - 8, 6);
    // A star at the heart of the portal.
    Symbol(canvas, shapes::RegularPolygon(w * 0.5f, h * 0.5f, 26, 4, 0.785f), kPaper, s.accent, 3);
}

void BillboardFrame(Canvas& canvas)
{
    Badge(canvas, shapes::RoundedRect(12, 12, 1000, 488, 48), kNight, 12, 500, 8);
}

// A key cap or pad button with its label.
void KeyCap(Canvas& canvas, float x, float y, float w, const std::string& label, const Color& colour)
{
    Badge(canvas, shapes::RoundedRect(x, y, w, 80, 18), colour, y, y + 80, 5);
    Text(canvas, label, x + w * 0.5f, y + 40, 40, kPaper);
}

void Billboard(Canvas& canvas, const std::string& title, const Color& accent,
               const std::vector<std::pair<std::vector<std::string>, std::string>>& lines)
{
    BillboardFrame(canvas);
    canvas.Glow(shapes::Capsule({80, 104}, {944, 104}, 3), 8, accent);
    canvas.Fill(shapes::Capsule({80, 104}, {944, 104}, 3), accent);
    Text(canvas, title, 512, 62, 64, accent.Lighter(0.3f));
    float y = 136;
    for (const auto& [keys, what] : lines)
    {
        float x = 70;
        for (const std::string& key : keys)
        {
            const float w = 60.0f + 30.0f * static_cast<float>(key.size());
            KeyCap(canvas, x, y, w, key, kDusk);
            x += w + 16;
        }
        Text(canvas, what, (x + 960) * 0.5f, y + 40, 38, kPaper);
        y += 118;
    }
}

bool RegisterTiles()
{
    for (const Scheme& s : kSchemes)
    {
        const std::string suffix = s.suffix;
        for (int cells : {1, 2, 4})
        {
            const int w = static_cast<int>(kCellPixels) * cells;
            const int h = static_cast<int>(kCellPixels);
            const std::string size = "_" + std::to_string(cells);
            artrecipes::Register({kTileFolder, "Ground_Top" + size + suffix + ".png", w, h, [s](Canvas& c) { GroundTop(c, s); }});
            artrecipes::Register({kTileFolder, "Ground_Fill" + size + suffix + ".png", w, h, [s](Canvas& c) { GroundFill(c, s); }});
            artrecipes::Register({kTileFolder, "Platform" + size + suffix + ".png", w, h, [s](Canvas& c) { Platform(c, s); }});
            artrecipes::Register({kTileFolder, "Moving_Tile" + size + suffix + ".png", w, h, [s](Canvas& c) { MovingTile(c, s); }});
            artrecipes::Register({kTileFolder, "Spikes" + size + suffix + ".png", w, h, [s](Canvas& c) { Spikes(c, s); }});
        }
        artrecipes::Register({kTileFolder, "Crumble_Tile" + suffix + ".png", 128, 128, [s](Canvas& c) { CrumbleTile(c, s); }});
        artrecipes::Register({kTileFolder, "Pound_Tile" + suffix + ".png", 128, 128, [s](Canvas& c) { PoundTile(c, s); }});
        artrecipes::Register({kTileFolder, "Goal_Portal" + suffix + ".png", 256, 512, [s](Canvas& c) { GoalPortal(c, s); }});
    }
    artrecipes::Register({kTileFolder, "Billboard_Frame.png", 1024, 512, [](Canvas& c) { BillboardFrame(c); }});
    return true;
}

const bool g_tilesRegistered = RegisterTiles();
}  // namespace

ART_RECIPE("W1_L1", "Rewind_Tutorial_Keyboard.png", 1024, 512)
{
    Billboard(canvas, "STOP AND REWIND TIME", kTimeBlue,
              {{{"SHIFT"}, "stop time"},
               {{"A", "D"}, "rewind, unwind"},
               {{"SHIFT"}, "play on as a ghost"}});
}

ART_RECIPE("W1_L1", "Rewind_Tutorial_Controller.png", 1024, 512)
{
    Billboard(canvas, "STOP AND REWIND TIME", kTimeBlue,
              {{{"LT", "RT"}, "stop time"},
               {{"LT", "RT"}, "rewind, unwind"},
               {{"A"}, "play on as a ghost"}});
}

ART_RECIPE("W1_L2", "Dash_Tutorial_Keyboard.png", 1024, 512)
{
    Billboard(canvas, "DASH", kAmber,
              {{{"E"}, "dash ahead"},
               {{"SPACE", "E"}, "jump, then dash"},
               {{"E"}, "dash through enemies"}});
}

ART_RECIPE("W1_L2", "Dash_Tutorial_Controller.png", 1024, 512)
{
    Billboard(canvas, "DASH", kAmber,
              {{{"B"}, "dash ahead"},
               {{"A", "B"}, "jump, then dash"},
               {{"B"}, "dash through enemies"}});
}

ART_RECIPE("W1_L3", "Slam_Tutorial_Keyboard.png", 1024, 512)
{
    Billboard(canvas, "GROUND POUND", kRose,
              {{{"SPACE", "S"}, "slam from the air"},
               {{"S"}, "break cracked floors"},
               {{"S"}, "crush what is below"}});
}

ART_RECIPE("W1_L3", "Slam_Tutorial_Controller.png", 1024, 512)
{
    Billboard(canvas, "GROUND POUND", kRose,
              {{{"A", "X"}, "slam from the air"},
               {{"X"}, "break cracked floors"},
               {{"X"}, "crush what is below"}});
}
