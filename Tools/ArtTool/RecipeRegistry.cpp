/*
 * Collects recipes in one shared list as they register, and hands out a sorted copy after checking
 * that each folder and file name occurs once.
 */
#include "RecipeRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace
{
std::vector<ArtRecipe>& Recipes()
{
    // Function-local so that recipe files may register from their static initialisers.
    static std::vector<ArtRecipe> recipes;
    return recipes;
}
}  // namespace

namespace artrecipes
{
bool Register(ArtRecipe recipe)
{
    Recipes().push_back(std::move(recipe));
    return true;
}

std::vector<ArtRecipe> All()
{
    std::vector<ArtRecipe> sorted = Recipes();
    auto key = [](const ArtRecipe& r) { return r.folder + "/" + r.fileName; };
    std::sort(sorted.begin(), sorted.end(), [&](const ArtRecipe& a, const ArtRecipe& b) { return key(a) < key(b); });
    // Sorting puts equal keys side by side, so comparing neighbours finds any duplicate; an empty
    // list skips the loop.
    for (size_t i = 1; i < sorted.size(); ++i)
        if (key(sorted[i]) == key(sorted[i - 1]))
            throw std::runtime_error("two recipes draw '" + key(sorted[i]) + "'");
    return sorted;
}
}  // namespace artrecipes
