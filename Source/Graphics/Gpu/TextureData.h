// One texture of the TextureLoader's table: its size and GPU name.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Where a picture is see-through, column by column: for each strip of kColumnTexels texels
// (the last one may be narrower), the rows that hold anything visible and the rows that are
// opaque everywhere the texture filter can reach from the strip. Large pictures (the parallax
// scenery, half empty sky above a solid silhouette) draw only their visible rows, and what an
// opaque run hides behind it is not drawn at all.
struct ColumnProfile
{
    static constexpr int kColumnTexels = 32;
    // Rows [top, bottom) counted from the picture's first row (v = 0); empty when top >= bottom.
    struct Column
    {
        int visibleTop = 0;
        int visibleBottom = 0;
        int opaqueTop = 0;
        int opaqueBottom = 0;
    };
    int width = 0;   // texels
    int height = 0;  // texels
    std::vector<Column> columns;

    bool IsEmpty() const { return columns.empty(); }
};

struct TextureData
{
    bool hasAlpha = false;  // the image had four channels
    int32_t width = 0;      // pixels
    int32_t height = 0;     // pixels
    uint32_t id = 0;        // the GPU texture name, set at upload
    // The part of the picture that is not fully transparent, with a margin for the filter, as
    // texture coordinates (u0, v0, u1, v1; v = 0 is the first row). Sprites draw only this box.
    std::array<float, 4> visibleBox{0.0f, 0.0f, 1.0f, 1.0f};
    // Column by column visible and opaque rows; empty for pictures too small to be worth it.
    ColumnProfile profile;

    uint32_t GetId() const { return id; }
};

// The visible box of RGBA pixels (rows top first): the texels with an alpha above 0, widened by
// kVisibleBoxMargin texels on each side (the linear and mipmap filters reach that far) and kept
// inside the picture; an empty box for a fully transparent picture.
constexpr int kVisibleBoxMargin = 4;
std::array<float, 4> VisibleBox(const unsigned char* rgba, int width, int height);

// Pictures at least this wide and high get a column profile.
constexpr int kProfileMinimumSize = 256;
// The column profile of RGBA pixels (rows top first). Visible rows are the box's rule applied to
// each strip (alpha above 0 within kVisibleBoxMargin texels of it, kept inside the picture);
// opaque rows are those whose texels within kVisibleBoxMargin texels (rows and columns, wrapping
// around the picture's edges as the repeating texture does) all have alpha 255: the longest such
// run. A null rgba stands for an opaque picture.
ColumnProfile MakeColumnProfile(const unsigned char* rgba, int width, int height);
