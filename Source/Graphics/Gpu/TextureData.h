// One texture of the TextureLoader's table: its size and GPU name.
#pragma once

#include <cstdint>

struct TextureData
{
    bool hasAlpha = false;  // the image had four channels
    int32_t width = 0;      // pixels
    int32_t height = 0;     // pixels
    uint32_t id = 0;        // the GPU texture name, set at upload

    uint32_t GetId() const { return id; }
};
