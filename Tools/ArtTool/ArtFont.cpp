/*
 * Turns a string into an alpha mask just large enough for the text plus its padding. UseFontFile
 * loads a typeface into state shared by the whole file, and RenderText uses it if that worked or
 * falls back to the built-in easy font. The typeface has to be chosen before the first text is
 * drawn, or that text comes out in the fallback face. Both renderers return the same kind of mask,
 * so callers need not know which one ran.
 */
#include "ArtFont.h"

#include <stb_easy_font.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// stb's easy font draws glyphs about 7 units tall on a 6-unit advance.
constexpr float kEasyFontHeight = 7.0f;

// stbtt_fontinfo keeps a pointer into these bytes rather than a copy, so they must stay alive and
// unchanged while g_font is in use.
std::vector<unsigned char> g_fontData;
stbtt_fontinfo g_font;
bool g_haveFont = false;

// Works in two passes, one to measure the line and one to draw it. Both must add up advances and
// kerning in the same way, or the text no longer fits the mask.
Mask RenderTrueType(const std::string& text, float pixelHeight, int padding)
{
    const float scale = stbtt_ScaleForPixelHeight(&g_font, pixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&g_font, &ascent, &descent, &lineGap);
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i)
    {
        int advance = 0, bearing = 0;
        // The cast keeps bytes above 127 from becoming negative codepoints where char is signed.
        // Each byte counts as one codepoint.
        stbtt_GetCodepointHMetrics(&g_font, static_cast<unsigned char>(text[i]), &advance, &bearing);
        width += advance * scale;
        if (i + 1 < text.size())
            width += scale * stbtt_GetCodepointKernAdvance(&g_font, static_cast<unsigned char>(text[i]),
                                                            static_cast<unsigned char>(text[i + 1]));
    }
    // Descent is negative in stb's metrics, so subtracting it adds the part below the baseline.
    // With ascent 1500, descent -500 and a pixel height of 40 the scale is 0.02, the baseline lies
    // 30 pixels down and the height is 40.
    const int baseline = static_cast<int>(std::lround(ascent * scale));
    const int height = static_cast<int>(std::ceil((ascent - descent) * scale));
    Mask mask(static_cast<int>(std::ceil(width)) + 2 * padding, height + 2 * padding);
    float penX = static_cast<float>(padding);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const int codepoint = static_cast<unsigned char>(text[i]);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&g_font, codepoint, scale, scale, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A space has an empty box: it draws nothing but still moves the pen below.
        if (gw > 0 && gh > 0)
        {
            std::vector<unsigned char> glyph(static_cast<size_t>(gw) * gh);
            stbtt_MakeCodepointBitmap(&g_font, glyph.data(), gw, gh, gw, scale, scale, codepoint);
            // The pen stays fractional and is rounded only for placing each glyph, so rounding
            // errors do not add up along the line.
            const int left = static_cast<int>(std::lround(penX)) + x0;
            const int top = padding + baseline + y0;
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x)
                {
                    const float v = glyph[static_cast<size_t>(y) * gw + x] / 255.0f;
                    // Boxes of neighbouring glyphs can overlap, and keeping the larger value stops
                    // the empty corner of one from erasing the other.
                    mask.Set(left + x, top + y, std::max(v, mask.At(left + x, top + y)));
                }
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&g_font, codepoint, &advance, &bearing);
        penX += advance * scale;
        if (i + 1 < text.size())
            penX += scale * stbtt_GetCodepointKernAdvance(&g_font, codepoint,
                                                           static_cast<unsigned char>(text[i + 1]));
    }
    return mask;
}

Mask RenderEasyFont(const std::string& text, float pixelHeight, int padding)
{
    // The easy font emits quads (four vertices of 16 bytes each) in font units.
    std::vector<char> buffer(text.size() * 1200 + 16);
    // stb takes a non-const char pointer, so it gets a copy of the text.
    std::string copy = text;
    const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(),
                                          static_cast<int>(buffer.size()));
    const float unit = pixelHeight / kEasyFontHeight;
    const int width = static_cast<int>(std::ceil(stb_easy_font_width(copy.data()) * unit));
    Mask mask(width + 2 * padding, static_cast<int>(std::ceil(pixelHeight)) + 2 * padding);
    const float* v = reinterpret_cast<const float*>(buffer.data());
    // One vertex is x, y, z and a colour, four floats wide, so a quad spans 16 floats. Values 0
    // and 1 are its top left corner, 8 and 9 the opposite one.
    for (int q = 0; q < quads; ++q, v += 16)
    {
        const int left = padding + static_cast<int>(std::lround(v[0] * unit));
        const int top = padding + static_cast<int>(std::lround(v[1] * unit));
        const int right = padding + static_cast<int>(std::lround(v[8] * unit));
        const int bottom = padding + static_cast<int>(std::lround(v[9] * unit));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                mask.Set(x, y, 1.0f);
    }
    return mask;
}
}  // namespace

namespace artfont
{
// A file that cannot be opened leaves the data empty, and the emptiness check then keeps stb from
// reading it. Failure is only reported, and drawing goes on with the easy font.
void UseFontFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    g_fontData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    g_haveFont = !g_fontData.empty() &&
                 stbtt_InitFont(&g_font, g_fontData.data(), stbtt_GetFontOffsetForIndex(g_fontData.data(), 0)) != 0;
    if (!g_haveFont)
        std::fprintf(stderr, "art_tool: cannot read the font '%s'; using the built-in face\n", path.c_str());
}

Mask RenderText(const std::string& text, float pixelHeight, int padding)
{
    return g_haveFont ? RenderTrueType(text, pixelHeight, padding) : RenderEasyFont(text, pixelHeight, padding);
}
}  // namespace artfont
