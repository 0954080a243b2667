// The level HUD: time gauge, ability icons in their three moments, the countdown bar and the
// recording symbols. Levels load them from the shared folder "LevelOne-2". The "_2" pictures are
// the violet scheme of the world's last level.
#include <cmath>
#include <string>

#include "RecipeRegistry.h"
#include "Style.h"

using namespace style;

namespace
{
constexpr float kPi = 3.14159265f;
// Badge centres of the ability icons, at the outer side of each picture.
constexpr float kDashCentre = 236.0f;
constexpr float kSlamCentre = 84.0f;

// The orb clock of the time gauge, 352 x 320.
void DrawTimeGauge(Canvas& canvas, const Color& energy, const Color& accent)
{
    const float cx = 176, cy = 168, r = 128;
    Badge(canvas, shapes::Circle(cx, cy, r), kNight, cy - r, cy + r, 8);
    // The glowing core.
    const Shape core = shapes::Circle(cx, cy, r - 26);
    canvas.Fill(shapes::Grow(core, 4), kInk);
    canvas.Fill(core, paints::Radial(cx - 24, cy - 30, r, {{0.0f, energy.Lighter(0.7f)}, {0.45f, energy},
                                                              {1.0f, energy.Lighter(-0.6f)}}));
    // Twelve hour ticks, the quarters longer.
    for (int i = 0; i < 12; ++i)
    {
        const float a = i * kPi / 6.0f;
        const float inner = (i % 3 == 0) ? r - 58 : r - 44;
        const Point from{cx + std::sin(a) * inner, cy - std::cos(a) * inner};
        const Point to{cx + std::sin(a) * (r - 34), cy - std::cos(a) * (r - 34)};
        canvas.Fill(shapes::Capsule(from, to, i % 3 == 0 ? 5.0f : 3.0f), kInk.WithAlpha(0.8f));
    }
    // A swirl arc: time running backwards round the rim.
    const Shape ring = shapes::Outline(shapes::Circle(cx, cy, r - 13), 9);
    const Shape half = shapes::Polygon({{cx, cy}, {cx - 400, cy - 60}, {cx - 400, cy - 400}, {cx + 120, cy - 400}});
    Symbol(canvas, shapes::Intersect(ring, half), accent, accent, 3);
    Symbol(canvas, shapes::RegularPolygon(cx + 106, cy - 90, 16, 3, kPi * 0.72f), accent, accent, 3);
    // The hands.
    Symbol(canvas, shapes::Capsule({cx, cy}, {cx, cy - 70}, 7), kPaper, energy, 4);
    Symbol(canvas, shapes::Capsule({cx, cy}, {cx + 46, cy + 22}, 7), kPaper, energy, 4);
    Badge(canvas, shapes::Circle(cx, cy, 13), accent, cy - 13, cy + 13, 4);
}

enum class Moment
{
    Ready,
    Used,
    Cooldown,
};

// An ability icon, 320 x 260. In the HUD the time gauge covers the inner part of both icons
// (the dash sits right of it, the pound left), so the badge and its name sit at the outer side:
// centreX is the badge's centre, mirrored between the two.
void DrawAbility(Canvas& canvas, float centreX, const Shape& symbol, const std::string& name, const Color& body,
                 const Color& accent, Moment moment)
{
    const float cx = centreX, cy = 104, r = 70;
    const Shape badge = shapes::Grow(shapes::RegularPolygon(cx, cy, r, 6, kPi / 6.0f), 5);
    if (moment == Moment::Used)
        canvas.Glow(badge, 34, accent.Lighter(0.4f));
    Badge(canvas, badge, moment == Moment::Used ? body.Lighter(0.25f) : body, cy - r, cy + r, 7);
    canvas.Fill(shapes::Circle(cx, cy, r * 0.72f),
                paints::Radial(cx, cy - 15, r, {{0.0f, accent.WithAlpha(0.45f)}, {1.0f, accent.WithAlpha(0.0f)}}));
    Symbol(canvas, symbol, moment == Moment::Used ? kPaper : accent, accent, 5);
    const Shape plate = shapes::RoundedRect(cx - 62, 190, 124, 46, 17);
    Badge(canvas, plate, kNight, 190, 236, 5);
    Text(canvas, name, cx, 214, 30, kPaper, 3.5f);
    if (moment == Moment::Cooldown)
    {
        Dim(canvas, shapes::Grow(badge, 10), 0.75f);
        // A quarter of the clock still to go.
        const Shape sweep = shapes::Intersect(shapes::Circle(cx, cy, r * 0.86f),
                                              shapes::Polygon({{cx, cy}, {cx, cy - 200}, {cx - 200, cy - 200}, {cx - 200, cy}}));
        canvas.Fill(sweep, kInk.WithAlpha(0.45f));
        canvas.Stroke(shapes::Circle(cx, cy, r * 0.86f), 3.5f, kTimeBlue.WithAlpha(0.7f));
    }
}

// Symbols drawn round (cx, cy) at the badge's size.
Shape DashSymbol(float cx, float cy)
{
    // A forward chevron with three speed streaks behind it.
    Shape s = shapes::Polygon({{cx - 4, cy - 40}, {cx + 42, cy}, {cx - 4, cy + 40}, {cx - 4, cy + 18}, {cx + 18, cy},
                               {cx - 4, cy - 18}});
    s = shapes::Union(s, shapes::Capsule({cx - 46, cy - 20}, {cx - 16, cy - 20}, 5));
    s = shapes::Union(s, shapes::Capsule({cx - 56, cy}, {cx - 12, cy}, 6));
    return shapes::Union(s, shapes::Capsule({cx - 46, cy + 20}, {cx - 16, cy + 20}, 5));
}

Shape SlamSymbol(float cx, float cy)
{
    // A heavy downward arrow onto a cracked ground line.
    Shape s = shapes::Polygon({{cx - 14, cy - 46}, {cx + 14, cy - 46}, {cx + 14, cy - 10}, {cx + 32, cy - 10},
                               {cx, cy + 24}, {cx - 32, cy - 10}, {cx - 14, cy - 10}});
    s = shapes::Union(s, shapes::Capsule({cx - 46, cy + 36}, {cx + 46, cy + 36}, 5));
    s = shapes::Union(s, shapes::Capsule({cx - 40, cy + 24}, {cx - 54, cy + 13}, 4));
    return shapes::Union(s, shapes::Capsule({cx + 40, cy + 24}, {cx + 54, cy + 13}, 4));
}

struct AbilityScheme
{
    Color body;
    Color dash;
    Color slam;
};

// Looked up when a picture is drawn: the palette lives in another file, whose constants are not
// ready while recipes register during static initialisation.
AbilityScheme SchemeFor(bool secondScheme)
{
    if (secondScheme)
        return {kViolet.Lighter(-0.35f), kRose, kAmber};
    return {kDusk, kAmber, kEmber};
}

void RegisterAbilityIcons()
{
    const struct
    {
        const char* tag;
        Moment moment;
    } moments[] = {{"", Moment::Ready}, {"_Used", Moment::Used}, {"_Cooldown", Moment::Cooldown}};
    for (bool second : {false, true})
        for (const auto& m : moments)
        {
            const std::string suffix = std::string(m.tag) + (second ? "_2" : "") + ".png";
            const Moment moment = m.moment;
            artrecipes::Register({"LevelOne-2", "UI_Dash" + suffix, 320, 260, [second, moment](Canvas& c) {
                                      const AbilityScheme sc = SchemeFor(second);
                                      DrawAbility(c, kDashCentre, DashSymbol(kDashCentre, 104), "DASH", sc.body,
                                                  sc.dash, moment);
                                  }});
            artrecipes::Register({"LevelOne-2", "UI_Slam" + suffix, 320, 260, [second, moment](Canvas& c) {
                                      const AbilityScheme sc = SchemeFor(second);
                                      DrawAbility(c, kSlamCentre, SlamSymbol(kSlamCentre, 104), "SLAM", sc.body,
                                                  sc.slam, moment);
                                  }});
        }
}

const bool g_abilityIcons = (RegisterAbilityIcons(), true);

// The dark pill behind a recording symbol, 256 x 144, so it reads over any scenery.
void RecordingBackdrop(Canvas& canvas)
{
    Badge(canvas, shapes::RoundedRect(16, 16, 224, 112, 40), kNight, 16, 128, 6);
}

Shape Triangle(float left, float right, float cy, float halfHeight)
{
    return shapes::Polygon({{left, cy - halfHeight}, {right, cy}, {left, cy + halfHeight}});
}
}  // namespace

ART_RECIPE("LevelOne-2", "UI_Time_Gauge.png", 352, 320)
{
    DrawTimeGauge(canvas, kTimeBlue, kAmber);
}

ART_RECIPE("LevelOne-2", "UI_Time_Gauge_2.png", 352, 320)
{
    DrawTimeGauge(canvas, kViolet, kRose);
}

// The countdown frame across the top of the screen; the glowing bar shows through its open slot.
ART_RECIPE("LevelOne-2", "TimerTopLayer.png", 1024, 80)
{
    const Shape band = shapes::RoundedRect(6, 2, 1012, 74, 20);
    const Shape slot = shapes::RoundedRect(30, 5, 964, 26, 13);
    Badge(canvas, shapes::Subtract(band, shapes::Grow(slot, 4)), kNight, 2, 76, 5);
    canvas.Stroke(slot, 5, kInk);
    canvas.Stroke(shapes::Grow(slot, 3), 2, kTimeBlue.WithAlpha(0.8f));
    // Rivets and a row of minute notches under the slot.
    for (float x : {18.0f, 1006.0f})
        Badge(canvas, shapes::Circle(x, 50, 7), kDusk, 43, 57, 3);
    for (int i = 0; i <= 30; ++i)
    {
        const float x = 40.0f + i * (944.0f / 30.0f);
        const float len = (i % 5 == 0) ? 16.0f : 8.0f;
        canvas.Fill(shapes::Capsule({x, 42}, {x, 42 + len}, i % 5 == 0 ? 2.5f : 1.5f), kGlow.WithAlpha(0.55f));
    }
}

// The remaining-time bar: a glowing capsule that the level timer scales from the centre.
ART_RECIPE("LevelOne-2", "TimerBlueLayer.png", 1024, 32)
{
    const Shape bar = shapes::Capsule({16, 16}, {1008, 16}, 9);
    canvas.Glow(bar, 7, kTimeBlue);
    canvas.Fill(bar, paints::Linear(0, 7, 0, 25, {{0.0f, kGlow}, {0.5f, kTimeBlue}, {1.0f, kTimeBlue.Lighter(-0.4f)}}));
    canvas.Fill(shapes::Capsule({24, 12}, {1000, 12}, 2.5f), kPaper.WithAlpha(0.85f));
}

ART_RECIPE("LevelOne-2", "Pause.png", 256, 144)
{
    RecordingBackdrop(canvas);
    Symbol(canvas, shapes::Union(shapes::RoundedRect(98, 42, 22, 60, 5), shapes::RoundedRect(136, 42, 22, 60, 5)),
           kPaper, kTimeBlue);
}

ART_RECIPE("LevelOne-2", "Play.png", 256, 144)
{
    RecordingBackdrop(canvas);
    Symbol(canvas, Triangle(106, 160, 72, 32), kPaper, kTimeBlue);
}

ART_RECIPE("LevelOne-2", "Rewind.png", 256, 144)
{
    RecordingBackdrop(canvas);
    Symbol(canvas, shapes::Union(Triangle(128, 78, 72, 30), Triangle(180, 130, 72, 30)), kTimeBlue, kTimeBlue);
}

ART_RECIPE("LevelOne-2", "FastForward.png", 256, 144)
{
    RecordingBackdrop(canvas);
    Symbol(canvas, shapes::Union(Triangle(76, 126, 72, 30), Triangle(128, 178, 72, 30)), kAmber, kAmber);
}

ART_RECIPE("LevelOne-2", "Record.png", 256, 144)
{
    RecordingBackdrop(canvas);
    Symbol(canvas, shapes::Circle(68, 72, 24), kRecord, kRecord);
    Text(canvas, "REC", 164, 74, 46, kPaper, 4);
}
