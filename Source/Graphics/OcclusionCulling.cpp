/*
 * Cuts sprites into vertical strips, leaves out rows hidden behind nearer opaque ones and splits
 * the rest into opaque and blended rectangles. Begin empties a cover table with one hidden row
 * range per band of window columns. PlanLayer must then run from the nearest layer to the
 * farthest, as each call tests its sprites against the cover and afterwards adds their own opaque
 * rows. Cover is rounded inward, so it may miss hidden pixels rather than claim visible ones.
 */
#include "Graphics/OcclusionCulling.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Graphics/Gpu/TextureData.h"

namespace
{
// A sprite's texture coordinates against window pixels (x right, y up from the bottom row):
// x = originX + scaleX * u, y = originY + scaleY * v.
struct Mapping
{
    float originX;
    float scaleX;
    float originY;
    float scaleY;

    // Takes the sprite as a unit square centred on its origin. With t[0][0] = 2, t[2][0] = 0 and a
    // window 800 pixels wide, originX is 0 and scaleX 800. scaleY is negative for an upright
    // sprite, as v grows downwards and y upwards.
    Mapping(const glm::mat3& t, int width, int height)
        : originX(0.5f * width * (t[2][0] - 0.5f * t[0][0] + 1.0f)),
          scaleX(0.5f * width * t[0][0]),
          originY(0.5f * height * (0.5f * t[1][1] + t[2][1] + 1.0f)),
          scaleY(-0.5f * height * t[1][1])
    {
    }
    float X(float u) const { return originX + scaleX * u; }
    float Y(float v) const { return originY + scaleY * v; }
    float U(float x) const { return (x - originX) / scaleX; }
    float V(float y) const { return (y - originY) / scaleY; }
};

// Rows [top, bottom) of a run of columns: the union of their visible rows, the intersection of
// their opaque rows.
struct Rows
{
    int visibleTop;
    int visibleBottom;
    int opaqueTop;
    int opaqueBottom;
};

// Starts with no visible rows and all rows opaque, then widens the one and narrows the other.
// Columns opaque in rows 10 to 50 and 20 to 60 give 20 to 50; one column without opaque rows
// leaves the result empty.
Rows RowsOf(const ColumnProfile& profile, int first, int end)
{
    Rows rows{profile.height, 0, 0, profile.height};
    for (int c = first; c < end; ++c)
    {
        const ColumnProfile::Column& column = profile.columns[static_cast<std::size_t>(c)];
        if (column.visibleTop < column.visibleBottom)
        {
            rows.visibleTop = std::min(rows.visibleTop, column.visibleTop);
            rows.visibleBottom = std::max(rows.visibleBottom, column.visibleBottom);
        }
        rows.opaqueTop = std::max(rows.opaqueTop, column.opaqueTop);
        rows.opaqueBottom = std::min(rows.opaqueBottom, column.opaqueBottom);
    }
    return rows;
}

// Two triangles sharing a diagonal: six vertices of two floats each.
void AddRectangle(std::vector<float>& out, float u0, float v0, float u1, float v1)
{
    const float corners[12] = {u0, v0, u0, v1, u1, v1, u0, v0, u1, v1, u1, v0};
    out.insert(out.end(), std::begin(corners), std::end(corners));
}
}  // namespace

void OcclusionCulling::Begin(int width, int height)
{
    m_width = width;
    m_height = height;
    // Rounds up, so a narrower last band at the right edge gets its own entry.
    m_cover.assign(static_cast<std::size_t>(std::max(0, (width + kBinPixels - 1) / kBinPixels)), Cover{});
}

bool OcclusionCulling::Qualifies(const Sprite& sprite) const
{
    const glm::mat3& t = sprite.transform;
    // Mapping reads only the diagonal and the translation, so a rotated or sheared sprite must be
    // turned away here.
    if (sprite.profile == nullptr || sprite.profile->IsEmpty() || t[1][0] != 0.0f || t[0][1] != 0.0f ||
        m_width <= 0 || m_height <= 0)
        return false;
    const Mapping map(t, m_width, m_height);
    const float w = std::fabs(map.scaleX);
    const float h = std::fabs(map.scaleY);
    return w >= kMinimumWidthPixels && h >= kMinimumHeightPixels &&
           static_cast<float>(sprite.profile->width) <= kMaximumMinification * w &&
           static_cast<float>(sprite.profile->height) <= kMaximumMinification * h;
}

void OcclusionCulling::PlanLayer(const std::vector<Sprite>& sprites, std::vector<Plan>& plans,
                                 std::vector<float>& vertices)
{
    plans.clear();
    // Plans the whole layer before adding any cover, so sprites of one layer do not hide each
    // other. The vertices are appended, not cleared, unlike the plans.
    for (const Sprite& sprite : sprites)
        plans.push_back(Qualifies(sprite) ? PlanSprite(sprite, vertices) : Plan{});
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (plans[i].strips && sprites[i].replaces)
            AddCover(sprites[i]);
}

OcclusionCulling::Plan OcclusionCulling::PlanSprite(const Sprite& sprite, std::vector<float>& vertices) const
{
    const ColumnProfile& profile = *sprite.profile;
    const Mapping map(sprite.transform, m_width, m_height);
    const int count = static_cast<int>(profile.columns.size());
    const float columnPixels =
        std::fabs(map.scaleX) * static_cast<float>(ColumnProfile::kColumnTexels) / static_cast<float>(profile.width);
    // Joins columns until a strip is wide enough: if a column covers 3 pixels and the minimum were
    // 8, three columns would form a strip.
    const int group = std::max(1, static_cast<int>(std::ceil(kMinimumStripPixels / columnPixels)));
    // The last column may reach past the picture's edge, so its texel is clamped to the width.
    const auto u = [&](int texel) { return static_cast<float>(std::min(texel, profile.width)) / profile.width; };
    const auto v = [&](int texel) { return static_cast<float>(texel) / profile.height; };

    std::vector<float> opaque;
    std::vector<float> blended;
    for (int c0 = 0; c0 < count; c0 += group)
    {
        const int c1 = std::min(count, c0 + group);
        const float u0 = u(c0 * ColumnProfile::kColumnTexels);
        const float u1 = u(c1 * ColumnProfile::kColumnTexels);
        const float xa = std::min(map.X(u0), map.X(u1));
        const float xb = std::max(map.X(u0), map.X(u1));
        if (xb <= 0.0f || xa >= static_cast<float>(m_width))
            continue;
        const Rows rows = RowsOf(profile, c0, c1);
        if (rows.visibleTop >= rows.visibleBottom)
            continue;

        // What nearer layers cover of every band the strip touches.
        const int firstBin = std::max(0, static_cast<int>(std::floor(xa / kBinPixels)));
        // A strip ending exactly on a band's edge does not touch the next band, hence the ceil
        // minus one.
        const int lastBin = std::min(static_cast<int>(m_cover.size()) - 1, static_cast<int>(std::ceil(xb / kBinPixels)) - 1);
        int low = 0, high = m_height;
        // Only rows covered in all touched bands count as hidden; one band without cover empties
        // the range and the strip stays whole.
        for (int b = firstBin; b <= lastBin; ++b)
        {
            low = std::max(low, m_cover[static_cast<std::size_t>(b)].low);
            high = std::min(high, m_cover[static_cast<std::size_t>(b)].high);
        }
        const float top = v(rows.visibleTop);
        const float bottom = v(rows.visibleBottom);
        std::pair<float, float> pieces[2] = {{top, bottom}, {0.0f, 0.0f}};
        if (low < high && firstBin <= lastBin)
        {
            const float wa = std::min(map.V(static_cast<float>(low)), map.V(static_cast<float>(high)));
            const float wb = std::max(map.V(static_cast<float>(low)), map.V(static_cast<float>(high)));
            // Cuts the hidden window out of the visible rows: 0 to 1 with 0.25 to 0.5 hidden
            // leaves 0 to 0.25 and 0.5 to 1. A piece with nothing left has its start at or past
            // its end and is skipped below.
            if (wa < bottom && wb > top)
            {
                pieces[0] = {top, std::min(bottom, wa)};
                pieces[1] = {std::max(top, wb), bottom};
            }
        }
        const bool hasOpaque = sprite.replaces && rows.opaqueTop < rows.opaqueBottom;
        const float o0 = v(rows.opaqueTop);
        const float o1 = v(rows.opaqueBottom);
        for (const auto& [pa, pb] : pieces)
        {
            if (pa >= pb)
                continue;
            if (!hasOpaque || pb <= o0 || pa >= o1)
            {
                AddRectangle(blended, u0, pa, u1, pb);
                continue;
            }
            // Up to three parts: a piece from 0.1 to 0.9 with opaque rows 0.3 to 0.6 is blended,
            // opaque, then blended again.
            if (pa < o0)
                AddRectangle(blended, u0, pa, u1, o0);
            AddRectangle(opaque, u0, std::max(pa, o0), u1, std::min(pb, o1));
            if (pb > o1)
                AddRectangle(blended, u0, o1, u1, pb);
        }
    }
    Plan plan;
    // Set even when no rectangle is left: strips with both counts zero mean the sprite is wholly
    // hidden or off screen.
    plan.strips = true;
    // Below one texel per pixel, with a margin for the derivative's rounding.
    constexpr float kMagnified = 1.01f;
    plan.magnified = std::fabs(map.scaleX) >= kMagnified * profile.width &&
                     std::fabs(map.scaleY) >= kMagnified * profile.height;
    // Must be taken before the inserts. The opaque vertices come first, so the blended ones start
    // at first + opaqueCount.
    plan.first = static_cast<int>(vertices.size() / 2);
    plan.opaqueCount = static_cast<int>(opaque.size() / 2);
    plan.blendedCount = static_cast<int>(blended.size() / 2);
    vertices.insert(vertices.end(), opaque.begin(), opaque.end());
    vertices.insert(vertices.end(), blended.begin(), blended.end());
    return plan;
}

void OcclusionCulling::AddCover(const Sprite& sprite)
{
    const ColumnProfile& profile = *sprite.profile;
    const Mapping map(sprite.transform, m_width, m_height);
    const int count = static_cast<int>(profile.columns.size());
    const float xa = std::min(map.X(0.0f), map.X(1.0f));
    const float xb = std::max(map.X(0.0f), map.X(1.0f));
    const auto column = [&](float u) {
        const int c = static_cast<int>(std::floor(u * profile.width / ColumnProfile::kColumnTexels));
        // At u = 1 the division can give count itself, one past the last column.
        return std::clamp(c, 0, count - 1);
    };
    for (std::size_t b = 0; b < m_cover.size(); ++b)
    {
        // Every pixel centre of the band lies inside the sprite, half a pixel in or more.
        const float left = static_cast<float>(b * kBinPixels);
        const float right = std::min(left + kBinPixels, static_cast<float>(m_width));
        if (xa > left || xb < right)
            continue;
        const float ua = std::min(map.U(left), map.U(right));
        const float ub = std::max(map.U(left), map.U(right));
        // The opaque rows must hold in each column the band shows, so the range includes the
        // columns at both ends.
        const Rows rows = RowsOf(profile, column(ua), column(ub) + 1);
        if (rows.opaqueTop >= rows.opaqueBottom)
            continue;
        const float y0 = map.Y(static_cast<float>(rows.opaqueTop) / profile.height);
        const float y1 = map.Y(static_cast<float>(rows.opaqueBottom) / profile.height);
        // Whole rows whose centres lie a pixel or more inside the opaque rows.
        const int low = std::max(0, static_cast<int>(std::ceil(std::min(y0, y1) + 1.0f)));
        const int high = std::min(m_height, static_cast<int>(std::floor(std::max(y0, y1) - 1.0f)));
        if (low >= high)
            continue;
        Cover& cover = m_cover[b];
        // A band stores a single range. Ranges that overlap or touch are merged: 0 to 100 and 100
        // to 150 become 0 to 150. Of two apart, the taller stays, since joining them would hide
        // the visible gap between.
        if (cover.low >= cover.high)
            cover = {low, high};
        else if (low <= cover.high && high >= cover.low)
            cover = {std::min(low, cover.low), std::max(high, cover.high)};
        else if (high - low > cover.high - cover.low)
            cover = {low, high};
    }
}
