// The texture atlas of a skeleton: the page images and the named regions cut from them.
//
// An atlas is read from a small text file (the format is in README.md beside this file). Regions
// are given in pixels; their texture coordinates are computed once every page knows its final
// size, which the host may take from the texture it loads for the page. Texture coordinates use
// the image's own row order: v = 0 is the first (top) row of the page file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rig
{
struct AtlasPage
{
    std::string path;  // as written in the atlas file
    int width = 0;     // pixels
    int height = 0;
    // The host's texture record for this page; the runtime never looks inside it.
    const void* texture = nullptr;
};

struct AtlasRegion
{
    std::string name;
    const AtlasPage* page = nullptr;
    int x = 0;  // pixels from the page's left edge
    int y = 0;  // pixels from the page's top edge
    int width = 0;
    int height = 0;
    // Texture coordinates of the left, top, right and bottom edges.
    float u = 0.0f;
    float v = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;
};

class TextureAtlas
{
public:
    // Called once per page while the atlas loads; may set the page's texture and replace its
    // width and height with the texture's.
    using PageHook = std::function<void(AtlasPage& page)>;

    // The atlas read from path, or null when the file cannot be read or is malformed; error then
    // says why (with the line number for malformed files).
    static std::unique_ptr<TextureAtlas> Load(const std::string& path, const PageHook& onPage,
                                              std::string& error);
    // The same from text already in memory; name is used only in error messages.
    static std::unique_ptr<TextureAtlas> Parse(const std::string& text, const std::string& name,
                                               const PageHook& onPage, std::string& error);

    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // The region of that name, or null.
    const AtlasRegion* FindRegion(const std::string& name) const;
    const std::vector<std::unique_ptr<AtlasPage>>& GetPages() const { return m_pages; }
    const std::vector<AtlasRegion>& GetRegions() const { return m_regions; }

private:
    TextureAtlas() = default;

    // Pages are held by pointer so that regions can point at them while the list grows.
    std::vector<std::unique_ptr<AtlasPage>> m_pages;
    std::vector<AtlasRegion> m_regions;
};
}  // namespace rig
