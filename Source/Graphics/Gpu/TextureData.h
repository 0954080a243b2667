// One texture of the TextureLoader's table: its size and GPU name.
#pragma once

#include <array>
#include <cstdint>

struct TextureData
{
    bool hasAlpha = false;  // the image had four channels
    int32_t width = 0;      // pixels
    int32_t height = 0;     // pixels
    uint32_t id = 0;        // the GPU texture name, set at upload
    // The part of the picture that is not fully transparent, with a margin for the filter, as
    // texture coordinates (u0, v0, u1, v1; v = 0 is the first row). Sprites draw only this box.
    std::array<float, 4> visibleBox{0.0f, 0.0f, 1.0f, 1.0f};

    uint32_t GetId() const { return id; }
};

// The visible box of RGBA pixels (rows top first): the texels with an alpha above 0, widened by
// kVisibleBoxMargin texels on each side (the linear and mipmap filters reach that far) and kept
// inside the picture; an empty box for a fully transparent picture.
constexpr int kVisibleBoxMargin = 4;
std::array<float, 4> VisibleBox(const unsigned char* rgba, int width, int height);
