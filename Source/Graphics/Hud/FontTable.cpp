#include "Graphics/Hud/FontTable.h"

#include <imgui.h>

#include <cstdio>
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
    std::ifstream file(fileName, std::ios::binary);
    std::vector<char> bytes;
    if (file)
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof())
        bytes.clear();
    if (bytes.empty())
    {
        const std::string text = "Could not load font file '" + fileName + "'";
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
