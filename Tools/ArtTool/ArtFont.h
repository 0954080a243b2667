// Text for the art tool's pictures: the game's UI typeface through stb_truetype, or, when that
// file cannot be read, stb's built-in easy font, so the tool always draws readable text.
#pragma once

#include <string>

#include "Canvas.h"

namespace artfont
{
// Chooses the typeface file; called once by the tool's main before any recipe runs.
void UseFontFile(const std::string& path);
// The text rasterised at a cap-to-descender height of pixelHeight, with padding pixels of empty
// border on every side (room for outlines and glows).
Mask RenderText(const std::string& text, float pixelHeight, int padding);
}  // namespace artfont
