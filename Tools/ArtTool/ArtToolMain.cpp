// art_tool <art root> <font file>: draws every registered picture into <art root>/<folder>/<name>.
#include <stb_image_write.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "ArtFont.h"
#include "RecipeRegistry.h"

namespace
{
// JPEG quality of the pictures saved as ".jpg" (backgrounds and the fallback texture).
constexpr int kJpegQuality = 92;

bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void Save(const ArtRecipe& recipe, const Canvas& canvas, const std::filesystem::path& path)
{
    const std::vector<uint8_t> rgba = canvas.ToRgba8();
    int ok = 0;
    if (EndsWith(recipe.fileName, ".png"))
    {
        ok = stbi_write_png(path.c_str(), canvas.Width(), canvas.Height(), 4, rgba.data(), canvas.Width() * 4);
    }
    else if (EndsWith(recipe.fileName, ".jpg"))
    {
        // JPEG has no alpha: flatten onto black, which is what a transparent pixel shows over.
        std::vector<uint8_t> rgb;
        rgb.reserve(rgba.size() / 4 * 3);
        for (size_t i = 0; i < rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                rgb.push_back(static_cast<uint8_t>(rgba[i + c] * rgba[i + 3] / 255));
        ok = stbi_write_jpg(path.c_str(), canvas.Width(), canvas.Height(), 3, rgb.data(), kJpegQuality);
    }
    if (!ok)
        throw std::runtime_error("could not write '" + path.string() + "'");
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: art_tool <art root> <font file>\n");
        return 2;
    }
    try
    {
        artfont::UseFontFile(argv[2]);
        const std::filesystem::path root = argv[1];
        for (const ArtRecipe& recipe : artrecipes::All())
        {
            std::filesystem::create_directories(root / recipe.folder);
            Canvas canvas(recipe.width, recipe.height);
            recipe.draw(canvas);
            Save(recipe, canvas, root / recipe.folder / recipe.fileName);
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "art_tool: %s\n", e.what());
        return 1;
    }
    return 0;
}
