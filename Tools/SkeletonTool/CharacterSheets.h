// The picture parts of every skeleton of the game and where they lie on its page image.
//
// Two tools read this one table: the skeleton tool, which writes each skeleton's ".atlas" and
// ".skel" files, and the art tool, which draws the page images. Keeping the part list and the
// packing here means a region of the atlas and the picture drawn into it can never disagree.
//
// Sizes are in skeleton units; a part covers size * pixelsPerUnit pixels of its page. Every part
// is drawn upright, as it looks in the skeleton's setup pose.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace sheets
{
// The art folder the pages are drawn into. Levels load it with the other shared folders, before
// they create their objects, so every skeleton finds its page texture.
inline const char* const kArtFolder = "LevelOne-3";
// Pixels left free around every region, so that filtering never bleeds a neighbour in.
constexpr int kGutter = 4;
constexpr int kPageWidth = 512;

// How the art tool draws a part; each look is one drawing routine in the art recipe.
enum class Look
{
    Limb,         // a vertical rounded limb, lit from the upper left
    Torso,        // a rounded body with a belt
    Helmet,       // the player's round helmet with its visor
    Foot,         // a boot pointing right
    Fist,         // a round hand
    Scarf,        // a waving band streaming to the left
    Eye,          // a white eye with its pupil looking right
    Wing,         // a see-through wing with veins
    Shell,        // a segmented beetle shell
    Spike,        // a horn-like spike pointing up
    Stinger,      // a spike pointing left
    Pyramid,      // a triangular body
    Dome,         // a turret head with a window
    Barrel,       // a gun barrel pointing right
    Pedestal,     // a turret base
    Orb,          // a glowing sphere
    Horn,         // a curved horn
    Strut,        // a horizontal bar (rotor arms, thin legs)
    Propeller,    // a blurred spinning blade
    Robe,         // a flowing robe widening downwards
    Antenna,      // a stalk with a ball tip
    Blob,         // a squat round body with a pale belly
    Visage,       // the boss's masked face
};

struct Part
{
    std::string name;
    float width;   // skeleton units
    float height;  // skeleton units
    Look look;
    std::string body;    // "#rrggbb" or "#rrggbbaa"
    std::string accent;  // a second colour for details
};

struct Character
{
    std::string skeleton;  // the asset name: "Data/Spine/" + skeleton + ".skel"
    std::string page;      // the page image's file name
    float pixelsPerUnit;
    std::vector<Part> parts;
};

struct Region
{
    const Part* part = nullptr;
    int x = 0;  // pixels from the page's top left
    int y = 0;
    int width = 0;
    int height = 0;
};

struct PageLayout
{
    int width = 0;
    int height = 0;
    std::vector<Region> regions;  // in the character's part order
};

// Shelf packing: parts sorted by height (tallest first, ties in part order) fill rows from the
// left; the page is as tall as its rows, rounded up to a multiple of 4 pixels.
inline PageLayout Pack(const Character& character)
{
    PageLayout layout;
    layout.width = kPageWidth;
    for (const Part& part : character.parts)
    {
        Region region;
        region.part = &part;
        region.width = std::max(1, static_cast<int>(part.width * character.pixelsPerUnit + 0.5f));
        region.height = std::max(1, static_cast<int>(part.height * character.pixelsPerUnit + 0.5f));
        layout.regions.push_back(region);
    }
    std::vector<Region*> order;
    for (Region& region : layout.regions)
        order.push_back(&region);
    std::stable_sort(order.begin(), order.end(), [](const Region* a, const Region* b) { return a->height > b->height; });
    int x = kGutter, y = kGutter, rowHeight = 0;
    for (Region* region : order)
    {
        if (x + region->width + kGutter > layout.width)
        {
            x = kGutter;
            y += rowHeight + kGutter;
            rowHeight = 0;
        }
        region->x = x;
        region->y = y;
        x += region->width + kGutter;
        rowHeight = std::max(rowHeight, region->height);
    }
    layout.height = (y + rowHeight + kGutter + 3) / 4 * 4;
    return layout;
}

// The player's parts in one colour scheme; the ghost wears the same cut in its own.
inline std::vector<Part> PlayerParts(const std::string& suit, const std::string& trim, const std::string& scarf,
                                     const std::string& visor)
{
    return {
        {"head", 220, 200, Look::Helmet, suit, visor},
        {"torso", 180, 190, Look::Torso, suit, trim},
        {"scarf", 170, 64, Look::Scarf, scarf, trim},
        {"upper arm", 62, 125, Look::Limb, suit, trim},
        {"forearm", 58, 115, Look::Limb, suit, trim},
        {"hand", 70, 70, Look::Fist, trim, suit},
        {"thigh", 78, 125, Look::Limb, suit, trim},
        {"shin", 70, 165, Look::Limb, suit, trim},
        {"foot", 110, 56, Look::Foot, trim, suit},
    };
}

inline const std::vector<Character>& Characters()
{
    static const std::vector<Character> characters = {
        {"player", "Skeleton_Player.png", 0.5f, PlayerParts("#3a4fb0", "#ffb23f", "#ff6a3d", "#38d6ff")},
        {"ghost", "Skeleton_Ghost.png", 0.5f, PlayerParts("#6fd8ffc0", "#d8fbffc0", "#9ff0ffb0", "#ffffffd0")},
        {"swarmer", "Skeleton_Swarmer.png", 0.5f,
         {
             {"body", 130, 96, Look::Blob, "#ffb23f", "#0b1026"},
             {"head", 88, 84, Look::Blob, "#ff6a3d", "#ffe2a8"},
             {"eye", 44, 44, Look::Eye, "#ffffff", "#ff3b4f"},
             {"wing", 140, 72, Look::Wing, "#b6f6ff90", "#38d6ff"},
             {"stinger", 70, 40, Look::Stinger, "#1d2757", "#ff6a3d"},
             {"leg", 20, 56, Look::Limb, "#1d2757", "#ffb23f"},
         }},
        {"jumper", "Skeleton_Jumper.png", 0.5f,
         {
             {"body", 220, 170, Look::Blob, "#5fd35a", "#e6ffc8"},
             {"eye", 70, 70, Look::Eye, "#ffffff", "#0b1026"},
             {"eye stalk", 26, 60, Look::Limb, "#5fd35a", "#e6ffc8"},
             {"thigh", 70, 110, Look::Limb, "#48b046", "#e6ffc8"},
             {"foot", 110, 44, Look::Foot, "#ff5fae", "#48b046"},
             {"arm", 36, 80, Look::Limb, "#48b046", "#e6ffc8"},
         }},
        {"crawler", "Skeleton_Crawler.png", 0.5f,
         {
             {"shell", 300, 170, Look::Shell, "#9b5cff", "#ffb23f"},
             {"head", 110, 100, Look::Blob, "#6a3fc0", "#ffd27a"},
             {"eye", 40, 40, Look::Eye, "#ffffff", "#ff3b4f"},
             {"leg", 26, 100, Look::Limb, "#2c1f5c", "#9b5cff"},
             {"antenna", 20, 90, Look::Antenna, "#2c1f5c", "#ffb23f"},
         }},
        {"turret", "Skeleton_Turret.png", 0.5f,
         {
             {"base", 250, 120, Look::Pedestal, "#5b6aa8", "#ffb23f"},
             {"neck", 70, 110, Look::Limb, "#3b4780", "#8fa0e0"},
             {"head", 190, 150, Look::Dome, "#6b7bc0", "#ff3b4f"},
             {"barrel", 180, 52, Look::Barrel, "#2f3766", "#ffb23f"},
             {"lamp", 44, 44, Look::Orb, "#ff3b4f", "#ffd0d6"},
         }},
        {"triangle", "Skeleton_Triangle.png", 0.5f,
         {
             {"body", 250, 220, Look::Pyramid, "#ff5fae", "#ffe0f0"},
             {"eye", 90, 90, Look::Eye, "#ffffff", "#1d2757"},
             {"spike", 64, 70, Look::Spike, "#ffb23f", "#fff0c8"},
             {"foot", 70, 36, Look::Foot, "#9b2a6e", "#ff5fae"},
         }},
        {"moros", "Skeleton_Moros.png", 0.45f,
         {
             {"robe", 380, 400, Look::Robe, "#4b2a8c", "#ffb23f"},
             {"head", 210, 190, Look::Visage, "#2a1a5a", "#ff6a3d"},
             {"horn", 90, 140, Look::Horn, "#ffb23f", "#fff0c8"},
             {"upper arm", 90, 190, Look::Limb, "#3a2070", "#ffb23f"},
             {"hand", 110, 110, Look::Fist, "#7b4fd0", "#ffb23f"},
             {"orb", 90, 90, Look::Orb, "#ff6a3d", "#ffe2a8"},
         }},
        {"flypather", "Skeleton_Flypather.png", 0.5f,
         {
             {"body", 170, 170, Look::Blob, "#2fbfa6", "#d0fff4"},
             {"eye", 80, 80, Look::Eye, "#ffffff", "#ff6a3d"},
             {"arm", 150, 30, Look::Strut, "#1d2757", "#2fbfa6"},
             {"propeller", 130, 28, Look::Propeller, "#d0fff490", "#ffffff"},
             {"fin", 60, 80, Look::Spike, "#1d2757", "#2fbfa6"},
         }},
        {"crawlker", "Skeleton_Crawlker.png", 0.25f,
         {
             {"body", 260, 200, Look::Shell, "#3a2f5e", "#ff5fae"},
             {"head", 130, 110, Look::Blob, "#2a2148", "#ff5fae"},
             {"eye", 44, 44, Look::Orb, "#ff5fae", "#ffe0f0"},
             {"thigh", 130, 40, Look::Strut, "#2a2148", "#9b5cff"},
             {"shin", 140, 32, Look::Strut, "#1d1638", "#ff5fae"},
         }},
    };
    return characters;
}
}  // namespace sheets
