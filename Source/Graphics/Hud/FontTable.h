// The GUI typeface at its two sizes: the base size for body text and twice that for titles.
//
// Fonts go into the GUI's font atlas, which needs a GUI context but no GL: the table creates the
// context when none exists yet (the engine's GUI binding then uses it) and destroys it again if
// it is still the current one when the table goes. The atlas texture is built by the GUI binding
// once a window exists.
#pragma once

#include <string>
#include <unordered_map>

#include "Engine/Core/Tracer.h"

struct ImFont;
struct ImFontAtlas;
struct ImFontConfig;
struct ImGuiContext;

class FontTable
{
public:
    class BadFontFile : public Tracer::Exception
    {
    public:
        explicit BadFontFile(const std::string& text) : Tracer::Exception(text) {}
    };

    // Loads "Assets/Fonts/" + name + ".ttf" at size and 2 x size pixels.
    FontTable(const std::string& name, float size);
    FontTable(const FontTable&) = delete;
    FontTable& operator=(const FontTable&) = delete;
    ~FontTable();

    // The font of exactly that pixel size; any other size raises std::out_of_range.
    ImFont* GetFont(float size) const { return m_fonts.at(size); }

    // Reads a font file into the atlas. An unreadable or damaged file (junk, cut short, a folder)
    // prints "Could not load font file '" + name + "'" (with what is wrong for a damaged one) to
    // standard error and raises BadFontFile with the same text, where the GUI library would
    // assert.
    static ImFont* AddFontFromFile(ImFontAtlas& atlas, const std::string& fileName, float size,
                                   const ImFontConfig* config = nullptr);

private:
    std::unordered_map<float, ImFont*> m_fonts;
    ImGuiContext* m_ownContext = nullptr;
};
