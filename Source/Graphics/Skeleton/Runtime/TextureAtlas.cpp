/*
 * Reads an atlas in two stages. Parse first turns each text line into a page or region, checking
 * regions against the page size written in the file. It then lets the host hook adjust every page
 * and divides the pixel rectangles by the resulting sizes to get texture coordinates. Any failure
 * drops the partly built atlas and returns null with a message.
 */
#include "Graphics/Skeleton/Runtime/TextureAtlas.h"

#include "Graphics/Skeleton/Runtime/TokenReader.h"

namespace rig
{
namespace
{
// Pages larger than this are surely a typo: no GPU of the target machines takes them.
constexpr int kMaxPageSide = 16384;  // pixels

void ReadPage(const TokenReader& line, std::vector<std::unique_ptr<AtlasPage>>& pages)
{
    // The count includes the keyword itself, so three values make four tokens.
    if (line.GetCount() != 4)
        throw line.Error("expected: page <file> <width> <height>");
    auto page = std::make_unique<AtlasPage>();
    page->path = line.Get(1);
    page->width = line.GetInt(2);
    page->height = line.GetInt(3);
    if (page->width <= 0 || page->height <= 0 || page->width > kMaxPageSide || page->height > kMaxPageSide)
        throw line.Error("page '" + page->path + "' has an impossible size");
    pages.push_back(std::move(page));
}

void ReadRegion(const TokenReader& line, const std::vector<std::unique_ptr<AtlasPage>>& pages,
                std::vector<AtlasRegion>& regions)
{
    if (pages.empty())
        throw line.Error("region before the first page");
    if (line.GetCount() != 6)
        throw line.Error("expected: region <name> <x> <y> <width> <height>");
    AtlasRegion region;
    region.name = line.Get(1);
    // A region names no page: it belongs to the latest page line above it, so the order of lines
    // in the file matters.
    region.page = pages.back().get();
    region.x = line.GetInt(2);
    region.y = line.GetInt(3);
    region.width = line.GetInt(4);
    region.height = line.GetInt(5);
    // On a page 100 wide, a region at x 60 may be up to 40 wide; 41 exceeds 100 - 60 and throws.
    const AtlasPage& page = *region.page;
    // Compared by subtraction: x + width could overflow for values near the int range.
    if (region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0 ||
        region.width > page.width - region.x || region.height > page.height - region.y)
        throw line.Error("region '" + region.name + "' does not fit its page");
    // Names must be unique across all pages, not just within one, because FindRegion looks up by
    // name alone.
    for (const AtlasRegion& other : regions)
        if (other.name == region.name)
            throw line.Error("region '" + region.name + "' is defined twice");
    regions.push_back(std::move(region));
}
}  // namespace

std::unique_ptr<TextureAtlas> TextureAtlas::Load(const std::string& path, const PageHook& onPage,
                                                 std::string& error)
{
    std::string text;
    if (!TokenReader::ReadFile(path, text))
    {
        error = "cannot read '" + path + "'";
        return nullptr;
    }
    return Parse(text, path, onPage, error);
}

std::unique_ptr<TextureAtlas> TextureAtlas::Parse(const std::string& text, const std::string& name,
                                                  const PageHook& onPage, std::string& error)
{
    // The constructor is private, which std::make_unique cannot reach, so the object is made with
    // new here.
    std::unique_ptr<TextureAtlas> atlas(new TextureAtlas());
    try
    {
        TokenReader line(text);
        while (line.NextLine())
        {
            const std::string& keyword = line.Get(0);
            if (keyword == "page")
                ReadPage(line, atlas->m_pages);
            else if (keyword == "region")
                ReadRegion(line, atlas->m_pages, atlas->m_regions);
            else
                throw line.Error("unknown entry '" + keyword + "'");
        }
    }
    catch (const FormatError& failure)
    {
        error = "'" + name + "' " + failure.what();
        return nullptr;
    }
    if (atlas->m_pages.empty())
    {
        error = "'" + name + "' has no page";
        return nullptr;
    }

    // The host may give a page the size of its real texture, so texture coordinates wait for it.
    for (const std::unique_ptr<AtlasPage>& page : atlas->m_pages)
    {
        // An empty hook is allowed; pages then keep the size from the file and a null texture.
        if (onPage)
            onPage(*page);
        // Checked again although ReadPage did so, because the hook may have replaced the size, and
        // both values are divisors below.
        if (page->width <= 0 || page->height <= 0)
        {
            error = "'" + name + "': the texture of page '" + page->path + "' has no size";
            return nullptr;
        }
    }
    // With a final page width of 128, a region at x 64 and 32 wide gets u = 64 / 128 = 0.5 and u2
    // = 96 / 128 = 0.75.
    for (AtlasRegion& region : atlas->m_regions)
    {
        const float width = static_cast<float>(region.page->width);
        const float height = static_cast<float>(region.page->height);
        region.u = static_cast<float>(region.x) / width;
        region.v = static_cast<float>(region.y) / height;
        region.u2 = static_cast<float>(region.x + region.width) / width;
        region.v2 = static_cast<float>(region.y + region.height) / height;
    }
    return atlas;
}

const AtlasRegion* TextureAtlas::FindRegion(const std::string& name) const
{
    // The result points into the atlas's own list, so it is valid only while the atlas lives.
    for (const AtlasRegion& region : m_regions)
        if (region.name == name)
            return &region;
    return nullptr;
}
}  // namespace rig
