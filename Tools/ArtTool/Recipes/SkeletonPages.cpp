// The page images of the game's skeletons: every part of every character drawn upright into its
// region of the page. The parts, their sizes and the packing come from the skeleton tool's part
// table, which also writes the matching ".atlas" files, so regions and pictures always agree.
//
// Each part is drawn on a canvas of its region's size and copied into the page. Parts share the
// game's look: ink outlines, top-lit gradients, a light rim and a soft gloss.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../SkeletonTool/CharacterSheets.h"
#include "RecipeRegistry.h"
#include "Style.h"

using namespace style;

namespace
{
constexpr float kPi = 3.14159265f;
// Outline width on a page of one pixel per skeleton unit; pages scale it by their density.
constexpr float kInkPerUnit = 6.0f;

// An ellipse, by the usual scaled-circle distance (exact on the axes, close enough elsewhere
// for a one-pixel edge ramp).
Shape Ellipse(float cx, float cy, float rx, float ry)
{
    // The lambda captures by value, so the shape stays usable after this call returns. The result
    // is negative inside, zero on the edge and positive outside. Both radii must be positive,
    // since they divide the offsets and set the scale. With radii 40 and 20, a point 30 above the
    // centre gives (1.5 - 1) * 20 = 10, while one 50 to the side gives (1.25 - 1) * 20 = 5.
    return [=](float x, float y) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
    };
}

// What every look draws with: the region's size, its ink width and the part's two colours.
struct Brush
{
    // The brush only borrows the canvas, so it must not outlive it. Its const methods can still
    // draw, because constness does not pass through a reference member.
    Canvas& canvas;
    float w;
    float h;
    float ink;
    Color body;
    Color accent;

    // The outline follows the body's opacity, so a translucent part does not get a solid black
    // edge: a body alpha of 0.5 gives ink of 0.6, and anything from 0.9 up gives 1.
    Color Ink() const { return kInk.WithAlpha(std::min(1.0f, body.a + 0.1f)); }

    // A lit body: ink outline, vertical gradient, light rim and gloss on its upper part.
    void Plate(const Shape& shape, const Color& color, float top, float bottom) const
    {
        // Ink goes down first and the body covers its middle, leaving a ring half an ink width
        // wide outside the shape. Callers inset their shapes by about one ink width to make room
        // for it: with ink 6 the ring takes 3 pixels of the margin and 3 stay free.
        canvas.Fill(shapes::Grow(shape, ink * 0.5f), Ink());
        // The gradient axis leans to the right, so the light seems to come from the upper left.
        // The caller's top and bottom should match the shape's vertical extent, or the light and
        // dark ends fall in the wrong place.
        canvas.Fill(shape, paints::Linear(w * 0.25f, top, w * 0.6f, bottom,
                                          {{0.0f, color.Lighter(0.3f)}, {0.55f, color}, {1.0f, color.Lighter(-0.35f)}}));
        // The rim is centred 0.7 ink inside the edge. Its width is held at one pixel or more
        // because on a sparse page ink can be 1.5, which would give a line of about half a pixel.
        canvas.Stroke(shapes::Grow(shape, -ink * 0.7f), std::max(1.0f, ink * 0.35f),
                      color.Lighter(0.55f).WithAlpha(0.55f * color.a));
        // Gloss covers the upper 40 percent. The clipping rectangle is oversized so that only its
        // lower edge cuts: for top 6 and bottom 106, mid is 46 and the rectangle runs from -9994
        // to 46. The paint reaches zero alpha at that same height, so the cut does not show.
        const float mid = top + (bottom - top) * 0.4f;
        const Shape upper = shapes::Intersect(shapes::Grow(shape, -ink * 1.2f), shapes::Rect(-1e4f, top - 1e4f, 2e4f, mid - top + 1e4f));
        canvas.Fill(upper, paints::Linear(0, top, 0, mid, {{0.0f, kPaper.WithAlpha(0.35f * color.a)}, {1.0f, kPaper.WithAlpha(0.0f)}}));
    }

    // A flat detail with an ink edge (bands, stripes, pupils).
    void Detail(const Shape& shape, const Color& color) const
    {
        // The edge grows outward by 0.35 ink, even past a body the detail was clipped to. That is
        // less than the 0.5 ink outline of Plate, so such a band does not stick out of the figure.
        // The edge takes its opacity from the body, not from the detail's colour.
        canvas.Fill(shapes::Grow(shape, ink * 0.35f), Ink());
        canvas.Fill(shape, color);
    }
};

// An upright capsule with its ends one ink width from the region's edges. For a 40 by 100 region
// and ink 6, r is 14 and the end centres lie at y 20 and 80, so the limb spans 6 to 94. The region
// must be at least as tall as it is wide, or the round ends leave it.
void DrawLimb(const Brush& b)
{
    const float r = b.w * 0.5f - b.ink;
    const Shape limb = shapes::Capsule({b.w * 0.5f, r + b.ink}, {b.w * 0.5f, b.h - r - b.ink}, r);
    b.Plate(limb, b.body, b.ink, b.h - b.ink);
    // A cuff near the lower joint in the accent colour.
    const Shape cuff = shapes::Intersect(shapes::Grow(limb, -b.ink * 0.4f), shapes::Rect(0, b.h * 0.72f, b.w, b.h * 0.1f));
    // The cuff takes the body's alpha in place of the accent's own, so a translucent limb fades as
    // a whole.
    b.Detail(cuff, b.accent.WithAlpha(b.body.a));
}

// Details are layered from back to front: body, belt, buckle, then emblem. The buckle and emblem
// sit right of centre, which turns the chest the same way as the helmet's visor.
void DrawTorso(const Brush& b)
{
    const float m = b.ink;
    const Shape torso = shapes::RoundedRect(m, m, b.w - 2 * m, b.h - 2 * m, b.w * 0.3f);
    b.Plate(torso, b.body, m, b.h - m);
    const Shape belt = shapes::Intersect(torso, shapes::Rect(0, b.h * 0.7f, b.w, b.h * 0.1f));
    b.Detail(belt, b.body.Lighter(-0.45f));
    // The buckle spans 0.68 to 0.82 of the height and the belt 0.70 to 0.80, so it must come after
    // the belt to overlap it on both sides.
    b.Detail(shapes::RoundedRect(b.w * 0.52f, b.h * 0.68f, b.w * 0.18f, b.h * 0.14f, b.ink), b.accent);
    // The hourglass emblem of the time runner on the chest.
    const float cx = b.w * 0.6f, cy = b.h * 0.38f, s = b.w * 0.12f;
    const Shape glass = shapes::Union(shapes::Polygon({{cx - s, cy - s * 1.3f}, {cx + s, cy - s * 1.3f}, {cx, cy}}),
                                      shapes::Polygon({{cx, cy}, {cx + s, cy + s * 1.3f}, {cx - s, cy + s * 1.3f}}));
    // The halo is drawn before the emblem, so the emblem keeps a crisp edge on top of it.
    b.canvas.Glow(glass, b.ink * 3.0f, kTimeBlue.WithAlpha(0.6f * b.body.a));
    b.Detail(glass, kGlow.WithAlpha(b.body.a));
}

void DrawHelmet(const Brush& b)
{
    const float m = b.ink;
    const Shape dome = shapes::RoundedRect(m, m, b.w - 2 * m, b.h - 2 * m, std::min(b.w, b.h) * 0.45f);
    // A small fin on the back of the helmet.
    const Shape fin = shapes::Polygon({{b.w * 0.12f, b.h * 0.3f}, {m, b.h * 0.05f + m}, {b.w * 0.35f, b.h * 0.18f}});
    // Joining the fin and dome before plating gives them one shared outline. Plated one by one,
    // they would show an ink line where they meet.
    b.Plate(shapes::Union(dome, fin), b.body, m, b.h - m);
    // The visor faces right: a glowing band from the middle to the front edge.
    const Shape visor = shapes::Intersect(shapes::Grow(dome, -b.ink * 1.2f),
                                          shapes::RoundedRect(b.w * 0.42f, b.h * 0.3f, b.w, b.h * 0.32f, b.h * 0.16f));
    // The visor's rectangle is a full region width long and runs past the right edge. Clipping it
    // to the shrunken dome gives it the helmet's curve and keeps a strip of body colour in front
    // of it.
    b.canvas.Glow(visor, b.ink * 3.0f, b.accent.WithAlpha(0.7f));
    b.Detail(visor, b.accent);
    b.canvas.Fill(shapes::Capsule({b.w * 0.58f, b.h * 0.38f}, {b.w * 0.8f, b.h * 0.38f}, b.h * 0.03f),
                  kPaper.WithAlpha(0.8f * b.accent.a));
    // A chin strap in the suit's trim.
    b.Detail(shapes::Intersect(dome, shapes::Rect(b.w * 0.3f, b.h * 0.72f, b.w * 0.08f, b.h * 0.3f)), b.body.Lighter(-0.4f));
}

// A narrow ankle block at the left and a low, full-width block are joined into one boot with its
// toe to the right.
void DrawFoot(const Brush& b)
{
    const float m = b.ink;
    const Shape boot = shapes::Union(shapes::RoundedRect(m, m, b.w * 0.55f, b.h - 2 * m, b.h * 0.3f),
                                     shapes::RoundedRect(m, b.h * 0.3f, b.w - 2 * m, b.h * 0.7f - m, b.h * 0.32f));
    b.Plate(boot, b.body, m, b.h - m);
    // The sole's rectangle reaches far below the region, and the intersection with the boot trims
    // it to the rounded bottom corners.
    b.Detail(shapes::Intersect(boot, shapes::Rect(0, b.h * 0.78f, b.w, b.h)), b.accent.Lighter(-0.3f));
}

void DrawFist(const Brush& b)
{
    // The shorter side sets the radius, so the fist stays round and centred in a region that is
    // not square.
    const float r = std::min(b.w, b.h) * 0.5f - b.ink;
    const Shape fist = shapes::Circle(b.w * 0.5f, b.h * 0.5f, r);
    b.Plate(fist, b.body, b.h * 0.5f - r, b.h * 0.5f + r);
    b.canvas.Fill(shapes::Capsule({b.w * 0.55f, b.h * 0.35f}, {b.w * 0.55f, b.h * 0.65f}, b.ink * 0.35f), b.Ink().WithAlpha(0.6f));
}

void DrawScarf(const Brush& b)
{
    // A band knotted at the right edge and streaming left in two waves, its tail notched.
    std::vector<Point> top, bottom;
    // 24 steps give 25 samples on each edge, with t running from 0 at the knot on the right to 1
    // at the tail on the left.
    const int steps = 24;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / steps;
        const float x = b.w - b.ink - t * (b.w - 2 * b.ink);
        // Multiplying the wave by t holds the knot still and lets the swing grow towards the tail.
        // At t 0.75 the centre rises by 0.09 of the height while the half width is 0.23, so the
        // top edge lies at 0.18. The band stays between about 0.18 and 0.82, inside the range
        // given to Plate below.
        const float wave = std::sin(t * kPi * 2.0f) * b.h * 0.12f * t;
        const float half = b.h * (0.32f - 0.12f * t);
        top.push_back({x, b.h * 0.5f + wave - half});
        bottom.push_back({x, b.h * 0.5f + wave + half});
    }
    std::vector<Point> outline = top;
    // The outline goes left along the top, through the notch, then back right along the reversed
    // bottom. Appending the bottom in its own order would make the polygon cross itself. The notch
    // cuts into the tail only while ink is less than a tenth of the width.
    outline.push_back({b.w * 0.1f, b.h * 0.5f});  // the notch of the tail
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it)
        outline.push_back(*it);
    const Shape band = shapes::Polygon(outline);
    b.Plate(band, b.body, b.h * 0.15f, b.h * 0.85f);
    for (float x : {0.35f, 0.6f})
        b.Detail(shapes::Intersect(band, shapes::Rect(b.w * x, 0, b.w * 0.06f, b.h)), b.accent.WithAlpha(b.body.a));
}

void DrawEye(const Brush& b)
{
    const float r = std::min(b.w, b.h) * 0.5f - b.ink;
    const float cx = b.w * 0.5f, cy = b.h * 0.5f;
    b.Plate(shapes::Circle(cx, cy, r), b.body, cy - r, cy + r);
    // The pupil is shifted right to give the eye its gaze. Its far side reaches 0.3r + 0.48r =
    // 0.78r, so it stays inside the eyeball. The highlight must follow it, since it lies wholly on
    // the pupil.
    b.Detail(shapes::Circle(cx + r * 0.3f, cy + r * 0.05f, r * 0.48f), b.accent);
    b.canvas.Fill(shapes::Circle(cx + r * 0.12f, cy - r * 0.2f, r * 0.16f), kPaper);
}

// Wings do without Plate: a translucent accent edge replaces the ink and there is no rim or gloss,
// which keeps them light beside the body.
void DrawWing(const Brush& b)
{
    const Shape wing = Ellipse(b.w * 0.5f, b.h * 0.5f, b.w * 0.5f - b.ink, b.h * 0.5f - b.ink);
    b.canvas.Fill(shapes::Grow(wing, b.ink * 0.4f), b.accent.WithAlpha(0.8f));
    b.canvas.Fill(wing, paints::Linear(0, 0, b.w, b.h, {{0.0f, b.body.Lighter(0.4f)}, {1.0f, b.body}}));
    // The veins fan out from one root near the right edge to three heights on the left, and the
    // intersection ends them at the wing's curve.
    for (float t : {0.3f, 0.5f, 0.7f})
        b.canvas.Fill(shapes::Intersect(wing, shapes::Capsule({b.w * 0.95f, b.h * 0.5f}, {b.w * 0.05f, b.h * t}, b.ink * 0.3f)),
                      b.accent.WithAlpha(0.7f));
}

// The ellipse is centred near the bottom of the region, so mostly its upper half is visible, and
// the rectangle cuts it flat one ink width above the lower edge.
void DrawShell(const Brush& b)
{
    const float m = b.ink;
    const Shape dome = shapes::Intersect(Ellipse(b.w * 0.5f, b.h * 0.95f, b.w * 0.5f - m, b.h * 0.9f - m),
                                         shapes::Rect(0, 0, b.w, b.h - m));
    b.Plate(dome, b.body, m, b.h - m);
    // Plates of the shell and a row of glowing spots.
    for (float x : {0.33f, 0.5f, 0.67f})
        b.canvas.Fill(shapes::Intersect(shapes::Grow(dome, -m), shapes::Rect(b.w * x - m * 0.3f, 0, m * 0.6f, b.h)),
                      b.Ink().WithAlpha(0.55f));
    // The spots come after the seams so that their light falls over the seam lines.
    for (float x : {0.22f, 0.42f, 0.58f, 0.78f})
    {
        const Shape spot = shapes::Circle(b.w * x, b.h * 0.62f, std::min(b.w, b.h) * 0.06f);
        b.canvas.Glow(spot, m * 2.5f, b.accent.WithAlpha(0.7f));
        b.Detail(spot, b.accent);
    }
}

Shape Triangle(Point a, Point c, Point d, float round)
{
    return shapes::Grow(shapes::Grow(shapes::Polygon({a, c, d}), -round), round);
}

// The apex is at the top centre and the base spans the bottom, each corner point one ink width
// inside the region.
void DrawSpike(const Brush& b)
{
    const float m = b.ink;
    const Shape spike = Triangle({b.w * 0.5f, m}, {b.w - m, b.h - m}, {m, b.h - m}, m * 0.8f);
    b.Plate(spike, b.body, m, b.h - m);
}

// The point faces left and the base is at the right. The accent band is clipped to the triangle,
// so it follows the taper.
void DrawStinger(const Brush& b)
{
    const float m = b.ink;
    const Shape stinger = Triangle({m, b.h * 0.5f}, {b.w - m, m}, {b.w - m, b.h - m}, m * 0.6f);
    b.Plate(stinger, b.body, m, b.h - m);
    b.Detail(shapes::Intersect(stinger, shapes::Rect(b.w * 0.6f, 0, b.w * 0.12f, b.h)), b.accent);
}

void DrawPyramid(const Brush& b)
{
    const float m = b.ink;
    const Shape body = Triangle({b.w * 0.5f, m}, {b.w - m, b.h - m}, {m, b.h - m}, b.w * 0.08f);
    b.Plate(body, b.body, m, b.h - m);
    // Clipping the band to a body shrunk by one ink width stops it short of the outline at both
    // slopes.
    b.Detail(shapes::Intersect(shapes::Grow(body, -m), shapes::Rect(0, b.h * 0.78f, b.w, b.h * 0.08f)), b.accent);
}

void DrawDome(const Brush& b)
{
    const float m = b.ink;
    const Shape dome = shapes::Union(Ellipse(b.w * 0.5f, b.h * 0.62f, b.w * 0.5f - m, b.h * 0.6f - m),
                                     shapes::RoundedRect(m, b.h * 0.55f, b.w - 2 * m, b.h * 0.45f - m, m * 2));
    // The ellipse alone would reach below the region, to about 1.22 of its height, so the union is
    // cut flat one ink width above the bottom. The block in the union fills the lower corners
    // where the ellipse curves inward.
    b.Plate(shapes::Intersect(dome, shapes::Rect(0, 0, b.w, b.h - m)), b.body, m, b.h - m);
    // The sensor window, glowing, facing right.
    const Shape window = shapes::RoundedRect(b.w * 0.5f, b.h * 0.38f, b.w * 0.38f, b.h * 0.2f, b.h * 0.1f);
    // The dark window has to come first: the glow and then the lamp are laid over it, and the
    // window would hide them in any other order.
    b.Detail(window, kInk);
    b.canvas.Glow(shapes::Circle(b.w * 0.75f, b.h * 0.48f, b.h * 0.07f), m * 4, b.accent.WithAlpha(0.8f));
    b.canvas.Fill(shapes::Circle(b.w * 0.75f, b.h * 0.48f, b.h * 0.07f), b.accent.Lighter(0.3f));
    for (float x : {0.2f, 0.4f, 0.6f, 0.8f})
        b.Detail(shapes::Circle(b.w * x, b.h * 0.82f, m * 0.8f), b.body.Lighter(0.4f));
}

void DrawBarrel(const Brush& b)
{
    const float m = b.ink;
    const Shape barrel = shapes::RoundedRect(m, b.h * 0.2f, b.w - 2 * m, b.h * 0.6f, b.h * 0.15f);
    b.Plate(barrel, b.body, b.h * 0.2f, b.h * 0.8f);
    const Shape muzzle = shapes::RoundedRect(b.w * 0.8f, m, b.w * 0.2f - m, b.h - 2 * m, b.h * 0.2f);
    // The muzzle is plated separately and after the barrel, so it covers the barrel's end and its
    // own outline marks the joint.
    b.Plate(muzzle, b.body.Lighter(0.15f), m, b.h - m);
    for (float x : {0.25f, 0.45f})
        b.Detail(shapes::Rect(b.w * x, b.h * 0.2f, b.w * 0.05f, b.h * 0.6f), b.accent);
}

void DrawPedestal(const Brush& b)
{
    const float m = b.ink;
    // The corner points are inset by two ink widths and the shape is then grown by one, which
    // leaves the usual one-ink margin for the outline.
    const Shape base = shapes::Grow(shapes::Polygon({{b.w * 0.2f, m * 2}, {b.w * 0.8f, m * 2}, {b.w - m * 2, b.h - m * 2},
                                                     {m * 2, b.h - m * 2}}),
                                    m);
    b.Plate(base, b.body, m, b.h - m);
    b.Detail(shapes::Intersect(shapes::Grow(base, -m), shapes::Rect(0, b.h * 0.45f, b.w, b.h * 0.12f)), b.accent);
    for (float x : {0.25f, 0.5f, 0.75f})
        b.Detail(shapes::Circle(b.w * x, b.h * 0.78f, m), b.body.Lighter(0.45f));
}

void DrawOrb(const Brush& b)
{
    // The margin is two ink widths, not one, because a halo of that size takes the place of the
    // ink outline.
    const float r = std::min(b.w, b.h) * 0.5f - b.ink * 2.0f;
    const float cx = b.w * 0.5f, cy = b.h * 0.5f;
    const Shape orb = shapes::Circle(cx, cy, r);
    b.canvas.Glow(orb, b.ink * 2.0f, b.body.WithAlpha(0.8f));
    // The gradient starts up and to the left of the orb's centre. The farthest point of the edge
    // is about 1.42r away, inside the 1.6r radius, so the lower right gets dark without quite
    // reaching the last colour.
    b.canvas.Fill(orb, paints::Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.6f,
                                      {{0.0f, b.accent}, {0.4f, b.body.Lighter(0.2f)}, {1.0f, b.body.Lighter(-0.4f)}}));
    b.canvas.Fill(shapes::Circle(cx - r * 0.35f, cy - r * 0.35f, r * 0.2f), kPaper.WithAlpha(0.85f));
}

void DrawHorn(const Brush& b)
{
    // A crescent curving up and to the right, its root at the bottom.
    const float m = b.ink;
    // Both ellipses are centred at or beyond the left edge, so only their right sides matter. Near
    // the bottom the outer one reaches almost the full width and the inner one 0.7 of it, which
    // makes the root about 0.3 of the width thick.
    const Shape outer = Ellipse(b.w * 0.0f, b.h * 0.95f, b.w - m, b.h * 0.9f - m);
    const Shape inner = Ellipse(-b.w * 0.25f, b.h * 1.0f, b.w * 0.95f, b.h * 0.75f);
    const Shape horn = shapes::Intersect(shapes::Subtract(outer, inner), shapes::Rect(0, 0, b.w, b.h - m));
    b.Plate(horn, b.body, m, b.h - m);
    for (float y : {0.55f, 0.75f})
        b.canvas.Fill(shapes::Intersect(horn, shapes::Rect(0, b.h * y, b.w, m * 0.6f)), b.Ink().WithAlpha(0.5f));
}

// The limb's capsule laid on its side, so here the region must be at least as wide as it is tall.
// The bolt sits on the centre of the right-hand round end.
void DrawStrut(const Brush& b)
{
    const float r = b.h * 0.5f - b.ink;
    const Shape strut = shapes::Capsule({r + b.ink, b.h * 0.5f}, {b.w - r - b.ink, b.h * 0.5f}, r);
    b.Plate(strut, b.body, b.ink, b.h - b.ink);
    b.Detail(shapes::Circle(b.w - r - b.ink, b.h * 0.5f, r * 0.45f), b.accent);
}

void DrawPropeller(const Brush& b)
{
    const Shape blur = Ellipse(b.w * 0.5f, b.h * 0.5f, b.w * 0.5f - b.ink, b.h * 0.5f - b.ink);
    // The gradient is circular while the disc is usually squashed, so the colour changes mainly
    // along the width: faint accent at the hub, body colour at the tips. The hub is drawn last to
    // cover the middle of the blade.
    b.canvas.Fill(blur, paints::Radial(b.w * 0.5f, b.h * 0.5f, b.w * 0.5f, {{0.0f, b.accent.WithAlpha(0.2f)}, {1.0f, b.body}}));
    b.canvas.Fill(shapes::Capsule({b.w * 0.1f, b.h * 0.5f}, {b.w * 0.9f, b.h * 0.5f}, b.h * 0.12f), b.accent.WithAlpha(0.6f));
    b.Detail(shapes::Circle(b.w * 0.5f, b.h * 0.5f, b.h * 0.25f), kInk.Lighter(0.3f));
}

void DrawRobe(const Brush& b)
{
    const float m = b.ink;
    std::vector<Point> outline = {{b.w * 0.3f, m}, {b.w * 0.7f, m}};
    // A hem of five points, widest at the bottom.
    for (int i = 0; i <= 10; ++i)
    {
        const float t = static_cast<float>(i) / 10;
        // The hem runs from right to left, continuing the outline from the right shoulder without
        // a crossing. Even steps hang at the lowest line and odd ones are raised by 0.07 of the
        // height, which forms the zigzag.
        outline.push_back({b.w - m - t * (b.w - 2 * m), b.h - m - ((i % 2) ? b.h * 0.07f : 0.0f)});
    }
    const Shape robe = shapes::Grow(shapes::Grow(shapes::Polygon(outline), -m * 2), m * 2);
    b.Plate(robe, b.body, m, b.h - m);
    // The folds start at one point on the chest and spread: x of 0.35, 0.5 and 0.65 end at 0.29,
    // 0.5 and 0.71 of the width.
    for (float x : {0.35f, 0.5f, 0.65f})
        b.canvas.Fill(shapes::Intersect(robe, shapes::Capsule({b.w * 0.5f, b.h * 0.2f}, {b.w * x * 1.4f - b.w * 0.2f, b.h}, m * 0.4f)),
                      b.Ink().WithAlpha(0.4f));
    b.Detail(shapes::Intersect(shapes::Grow(robe, -m), shapes::Rect(0, b.h * 0.84f, b.w, b.h * 0.06f)), b.accent);
    const Shape gem = shapes::RegularPolygon(b.w * 0.5f, b.h * 0.22f, b.w * 0.07f, 4);
    b.canvas.Glow(gem, m * 3, b.accent.WithAlpha(0.8f));
    b.Detail(gem, b.accent.Lighter(0.3f));
}

void DrawAntenna(const Brush& b)
{
    const float r = b.w * 0.5f - b.ink;
    // The rod's top lies under the tip, so the tip must be plated second to hide the join. The tip
    // uses the accent as its plate colour, but its ink still follows the body's alpha.
    b.Plate(shapes::Capsule({b.w * 0.5f, r * 2}, {b.w * 0.5f, b.h - b.ink}, b.w * 0.18f), b.body, 0, b.h);
    const Shape tip = shapes::Circle(b.w * 0.5f, r + b.ink, r);
    b.canvas.Glow(tip, b.ink * 2, b.accent.WithAlpha(0.7f));
    b.Plate(tip, b.accent, b.ink, r * 2 + b.ink);
}

void DrawBlob(const Brush& b)
{
    const float m = b.ink;
    const Shape blob = Ellipse(b.w * 0.5f, b.h * 0.52f, b.w * 0.5f - m, b.h * 0.48f - m);
    b.Plate(blob, b.body, m, b.h - m);
    // The belly is clipped to the blob shrunk by one ink width so that it cannot paint over the
    // outline. It has no edge of its own and is shifted right, towards the side the figure faces.
    const Shape belly = shapes::Intersect(Ellipse(b.w * 0.56f, b.h * 0.78f, b.w * 0.3f, b.h * 0.22f), shapes::Grow(blob, -m));
    b.canvas.Fill(belly, b.accent.WithAlpha(0.85f * b.body.a));
}

void DrawVisage(const Brush& b)
{
    const float m = b.ink;
    const Shape mask = shapes::Union(shapes::RoundedRect(m, m, b.w - 2 * m, b.h * 0.7f, b.w * 0.3f),
                                     Triangle({b.w * 0.15f, b.h * 0.5f}, {b.w * 0.85f, b.h * 0.5f}, {b.w * 0.5f, b.h - m}, m));
    b.Plate(mask, b.body, m, b.h - m);
    for (float x : {0.35f, 0.68f})
    {
        // The eyes share one slanted triangle, moved sideways. They get a glow and a flat fill
        // with no ink edge, so they read as light, not as painted detail.
        const Shape eye = Triangle({b.w * (x - 0.1f), b.h * 0.36f}, {b.w * (x + 0.1f), b.h * 0.42f}, {b.w * x, b.h * 0.5f}, 1);
        b.canvas.Glow(eye, m * 4, b.accent.WithAlpha(0.9f));
        b.canvas.Fill(eye, b.accent.Lighter(0.4f));
    }
    // A jagged grin.
    std::vector<Point> grin;
    // The upper lip runs left to right and the lower one back again, so the polygon closes without
    // crossing. The lips zigzag in opposite directions: the mouth is 0.12 of the height open at
    // even steps and 0.04 at odd ones.
    for (int i = 0; i <= 8; ++i)
        grin.push_back({b.w * (0.3f + 0.05f * i), b.h * ((i % 2) ? 0.66f : 0.62f)});
    for (int i = 8; i >= 0; --i)
        grin.push_back({b.w * (0.3f + 0.05f * i), b.h * ((i % 2) ? 0.7f : 0.74f)});
    b.canvas.Fill(shapes::Polygon(grin), b.accent.WithAlpha(0.9f));
}

void DrawPart(const sheets::Part& part, Canvas& canvas, float ink)
{
    // The size comes from the canvas, so the drawing functions work in coordinates local to the
    // part, with the origin at its upper left corner.
    const Brush brush{canvas,
                      static_cast<float>(canvas.Width()),
                      static_cast<float>(canvas.Height()),
                      ink,
                      Color::Hex(part.body.c_str()),
                      Color::Hex(part.accent.c_str())};
    // There is no default case: a look without an entry here draws nothing, so each new look needs
    // its own line.
    switch (part.look)
    {
    case sheets::Look::Limb: DrawLimb(brush); break;
    case sheets::Look::Torso: DrawTorso(brush); break;
    case sheets::Look::Helmet: DrawHelmet(brush); break;
    case sheets::Look::Foot: DrawFoot(brush); break;
    case sheets::Look::Fist: DrawFist(brush); break;
    case sheets::Look::Scarf: DrawScarf(brush); break;
    case sheets::Look::Eye: DrawEye(brush); break;
    case sheets::Look::Wing: DrawWing(brush); break;
    case sheets::Look::Shell: DrawShell(brush); break;
    case sheets::Look::Spike: DrawSpike(brush); break;
    case sheets::Look::Stinger: DrawStinger(brush); break;
    case sheets::Look::Pyramid: DrawPyramid(brush); break;
    case sheets::Look::Dome: DrawDome(brush); break;
    case sheets::Look::Barrel: DrawBarrel(brush); break;
    case sheets::Look::Pedestal: DrawPedestal(brush); break;
    case sheets::Look::Orb: DrawOrb(brush); break;
    case sheets::Look::Horn: DrawHorn(brush); break;
    case sheets::Look::Strut: DrawStrut(brush); break;
    case sheets::Look::Propeller: DrawPropeller(brush); break;
    case sheets::Look::Robe: DrawRobe(brush); break;
    case sheets::Look::Antenna: DrawAntenna(brush); break;
    case sheets::Look::Blob: DrawBlob(brush); break;
    case sheets::Look::Visage: DrawVisage(brush); break;
    }
}

void DrawPage(const sheets::Character& character, Canvas& page)
{
    // Ink scales with the page's density but not below 1.5 pixels: a density of 0.5 gives 3, while
    // 0.2 would give 1.2 and is raised to 1.5.
    const float ink = std::max(1.5f, kInkPerUnit * character.pixelsPerUnit);
    for (const sheets::Region& region : sheets::Pack(character).regions)
    {
        // Drawing on a separate canvas cuts outlines and halos off at the region's border, so they
        // cannot bleed into a neighbouring part on the page.
        Canvas part(region.width, region.height);
        DrawPart(*region.part, part, ink);
        // Each pixel of the region is written, transparent ones included. Regions therefore must
        // not overlap, or a later part would erase an earlier one.
        for (int y = 0; y < region.height; ++y)
            for (int x = 0; x < region.width; ++x)
                page.Set(region.x + x, region.y + y, part.Get(x, y));
    }
}

bool RegisterPages()
{
    for (const sheets::Character& character : sheets::Characters())
    {
        // The layout is needed here only for the page size. DrawPage packs again when it draws, so
        // Pack must give the same result both times or regions may miss the page.
        const sheets::PageLayout layout = sheets::Pack(character);
        // The recipe keeps a reference to the character and uses it when the page is drawn, after
        // this loop has ended. The objects behind Characters() must therefore live on, and its
        // list must not be rebuilt or moved.
        artrecipes::Register({sheets::kArtFolder, character.page, layout.width, layout.height,
                              [&character](Canvas& canvas) { DrawPage(character, canvas); }});
    }
    return true;
}

// Initialising this constant is what runs the registration, during static initialisation. Code
// reached from RegisterPages must therefore not depend on globals of other source files being
// ready, since their order is not fixed.
const bool g_skeletonPages = RegisterPages();
}  // namespace
