#include "Graphics/Hud/FontTable.h"

#include <imgui.h>

// The GUI library's own TrueType reader, compiled here privately to check a font the way the GUI
// will read it, before it is handed over (the GUI asserts on a font it cannot read).
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <imstb_truetype.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace
{
const char* const kFontFolder = "Assets/Fonts/";
const char* const kFontExtension = ".ttf";
// The title font is this many times the body size.
constexpr int kSizeSteps = 2;
// The sizes of the fixed parts of a TrueType file, in bytes: the offset table, one table record,
// and the shortest "head", "hhea" and "maxp" tables the reader looks into.
constexpr std::size_t kOffsetTableSize = 12;
constexpr std::size_t kTableRecordSize = 16;
constexpr std::size_t kHeadSize = 54;
constexpr std::size_t kHheaSize = 36;
constexpr std::size_t kMaxpSize = 6;

std::uint32_t ReadBigEndian(const std::vector<char>& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Why the bytes are no font the GUI can read, or empty. The TrueType reader trusts the table
// directory, so every table it uses must lie inside the file before it runs.
std::string FindFontDamage(const std::vector<char>& bytes)
{
    if (bytes.size() < kOffsetTableSize)
        return "it is too short to be a font";
    const std::uint32_t version = ReadBigEndian(bytes, 0, 4);
    if (version != 0x00010000u && version != 0x74727565u /* "true" */ && version != 0x4F54544Fu /* "OTTO" */)
        return "it is no TrueType or OpenType font";
    const std::size_t tableCount = ReadBigEndian(bytes, 4, 2);
    if (kOffsetTableSize + tableCount * kTableRecordSize > bytes.size())
        return "its table directory is cut short";
    struct Needed
    {
        const char* tag;
        std::size_t minimum;
        bool found;
    };
    Needed needed[] = {{"cmap", 4, false},        {"head", kHeadSize, false}, {"hhea", kHheaSize, false},
                       {"hmtx", 0, false},        {"maxp", kMaxpSize, false}, {"glyf", 0, false},
                       {"loca", 0, false}};
    bool cff = false;
    for (std::size_t i = 0; i < tableCount; ++i)
    {
        const std::size_t record = kOffsetTableSize + i * kTableRecordSize;
        const std::string tag(bytes.data() + record, 4);
        const std::uint64_t offset = ReadBigEndian(bytes, record + 8, 4);
        const std::uint64_t length = ReadBigEndian(bytes, record + 12, 4);
        if (offset + length > bytes.size())
            return "its table '" + tag + "' lies outside the file";
        if (tag == "CFF ")
            cff = true;
        for (Needed& n : needed)
        {
            if (tag == n.tag)
            {
                if (length < n.minimum)
                    return "its table '" + tag + "' is cut short";
                n.found = true;
            }
        }
    }
    for (const Needed& n : needed)
    {
        const bool outlines = std::strcmp(n.tag, "glyf") == 0 || std::strcmp(n.tag, "loca") == 0;
        if (!n.found && !(outlines && cff))
            return std::string("it has no '") + n.tag + "' table";
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    stbtt_fontinfo info;
    if (stbtt_GetFontOffsetForIndex(data, 0) != 0 || !stbtt_InitFont(&info, data, 0))
        return "its tables cannot be read";
    if (stbtt_FindGlyphIndex(&info, 'A') == 0)
        return "it has no glyph for the letter A";
    return std::string();
}
}  // namespace

FontTable::FontTable(const std::string& name, float size)
{
    if (ImGui::GetCurrentContext() == nullptr)
        m_ownContext = ImGui::CreateContext();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const std::string path = kFontFolder + name + kFontExtension;
    for (int k = 1; k <= kSizeSteps; ++k)
    {
        const float pixels = size * static_cast<float>(k);
        ImFont* font = AddFontFromFile(atlas, path, pixels);
        m_fonts.emplace(pixels, font);
    }
}

FontTable::~FontTable()
{
    // The engine destroys the context it shares with its GUI binding first; only a context no
    // one else has taken down is left to us.
    if (m_ownContext != nullptr && ImGui::GetCurrentContext() == m_ownContext)
        ImGui::DestroyContext(m_ownContext);
}

ImFont* FontTable::AddFontFromFile(ImFontAtlas& atlas, const std::string& fileName, float size,
                                   const ImFontConfig* config)
{
    // A folder opens like a file but fails on the first read with no name in the error.
    std::error_code folderError;
    std::vector<char> bytes;
    if (!std::filesystem::is_directory(fileName, folderError))
    {
        std::ifstream file(fileName, std::ios::binary);
        if (file)
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (!file.good() && !file.eof())
            bytes.clear();
    }
    std::string damage = bytes.empty() ? std::string() : FindFontDamage(bytes);
    if (bytes.empty() || !damage.empty())
    {
        const std::string text = "Could not load font file '" + fileName + "'" + (damage.empty() ? "" : ": " + damage);
        std::cerr << text << std::endl;
        throw BadFontFile(text);
    }

    ImFontConfig fontConfig = config != nullptr ? *config : ImFontConfig();
    if (fontConfig.Name[0] == '\0')
    {
        const size_t slash = fileName.find_last_of("/\\");
        const std::string bare = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
        std::snprintf(fontConfig.Name, IM_ARRAYSIZE(fontConfig.Name), "%s, %.0fpx", bare.c_str(), size);
    }
    // The atlas owns the data it is given and frees it with the GUI's allocator.
    void* data = ImGui::MemAlloc(bytes.size());
    std::memcpy(data, bytes.data(), bytes.size());
    return atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes.size()), size, &fontConfig);
}
