// The named pictures the art tool draws. Every recipe file registers its pictures with
// ART_RECIPE, giving the art folder the game loads it from ("Intro", "LevelOne-2", ...), the
// file name the game asks for (the extension picks PNG or JPEG) and the picture's size:
//
//     ART_RECIPE("LevelOne-2", "Play.png", 256, 144)
//     {
//         canvas.Fill(shapes::Circle(128, 72, 60), style::kTimeBlue);
//     }
//
// The body draws on `canvas`, a Canvas of that size, initially transparent.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

struct ArtRecipe
{
    std::string folder;
    std::string fileName;
    int width = 0;
    int height = 0;
    std::function<void(Canvas&)> draw;
};

namespace artrecipes
{
// Adds a recipe; returns true so that registration can initialise a static.
bool Register(ArtRecipe recipe);
// Every recipe, sorted by folder and file name. Two recipes for one picture are an error.
std::vector<ArtRecipe> All();
}  // namespace artrecipes

#define ART_RECIPE_JOIN2(a, b) a##b
#define ART_RECIPE_JOIN(a, b) ART_RECIPE_JOIN2(a, b)
#define ART_RECIPE(folder, fileName, width, height)                                                   \
    static void ART_RECIPE_JOIN(DrawRecipe_, __LINE__)(Canvas & canvas);                              \
    static const bool ART_RECIPE_JOIN(g_recipe_, __LINE__) =                                          \
        artrecipes::Register({folder, fileName, width, height, &ART_RECIPE_JOIN(DrawRecipe_, __LINE__)}); \
    static void ART_RECIPE_JOIN(DrawRecipe_, __LINE__)(Canvas & canvas)
