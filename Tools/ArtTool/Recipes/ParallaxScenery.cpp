// The parallax backdrops of the levels: a fixed sky ("layer_0") and seven scrolling layers
// ("layer_1" .. "layer_7"), far to near, in two schemes: the night-blue valley of the first
// levels and the violet dusk of the third ("_2" pictures). Levels load the first scheme from
// "LevelOne-4" and the second from "W1_L3-2".
//
// Design note. Each picture is one repeat of a landscape that is periodic across its width:
// every silhouette is built from value noise on a whole number of cells that wraps around, so
// two tiles side by side join without a seam. Above its silhouette a layer is transparent, so
// the layers behind show through. Render layers 0 to 7 blend premultiplied (one, one minus
// source alpha), so these pictures store their colours multiplied by their alpha; a straight
// colour would brighten every half-covered edge pixel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "RecipeRegistry.h"
#include "Style.h"

namespace
{
// Pictures are 2:1, close to the game's 5100 x 2700 tiles; the game stretches them to fit.
constexpr int kWidth = 2048;
constexpr int kHeight = 1024;
constexpr int kScrollingLayers = 7;
// Stars per 1000 pixels of the upper sky.
constexpr float kStarDensity = 0.9f;

struct Palette
{
    Color skyTop;
    Color skyHorizon;
    Color glow;       // the moon or sun and the horizon glow
    Color farRidge;   // the farthest layer's body
    Color nearRidge;  // the nearest layer's body
    Color accent;     // lit windows, crystals, glowing plants
};

const Palette kValley{Color::Hex("#070b24"), Color::Hex("#34479a"), Color::Hex("#b6f6ff"),
                      Color::Hex("#5b6fb8"), Color::Hex("#0b1026"), Color::Hex("#38d6ff")};
const Palette kDusk{Color::Hex("#1a0b2e"), Color::Hex("#c8508f"), Color::Hex("#ffd0a0"),
                    Color::Hex("#a05ca8"), Color::Hex("#1c0a24"), Color::Hex("#ffb23f")};

uint32_t HashBits(uint32_t n)
{
    n ^= n >> 16;
    n *= 0x7feb352du;
    n ^= n >> 15;
    n *= 0x846ca68bu;
    n ^= n >> 16;
    return n;
}

float Hash(int a, int b)
{
    return static_cast<float>(HashBits(static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u) &
                              0xffffffu) /
           16777216.0f;
}

float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Value noise in 0..1 along u in [0, 1), on cells that wrap around: periodic across the width.
float PeriodicNoise(float u, int cells, int seed)
{
    const float x = u * static_cast<float>(cells);
    const int i = static_cast<int>(std::floor(x));
    const float f = x - static_cast<float>(i);
    const int a = ((i % cells) + cells) % cells;
    const int b = (a + 1) % cells;
    return Hash(a, seed) + (Hash(b, seed) - Hash(a, seed)) * Smooth(f);
}

// Sharp-crested ridges for mountains: folded noise.
float Ridged(float u, int cells, int seed)
{
    return 1.0f - std::fabs(2.0f * PeriodicNoise(u, cells, seed) - 1.0f);
}

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// The silhouette of one scrolling layer: the height of its top above the picture's bottom, in
// pixels, for a column, and what decorates its body.
enum class Shape
{
    Mountains,
    Towers,
    Hills,
    Forest,
    Cliffs,
};

struct LayerLook
{
    Shape shape;
    float baseHeight;  // share of the picture height
    float amplitude;   // share of the picture height
    int cells;
};

// Far to near: distant peaks, a second range, a ruined city, crystal hills, a pine forest,
// broken cliffs and the dark near bank.
// The heights keep every crest inside the middle half of the tile, which is what a level's
// camera sees of it.
const LayerLook kLooks[kScrollingLayers] = {
    {Shape::Mountains, 0.50f, 0.22f, 5},  {Shape::Mountains, 0.44f, 0.20f, 8}, {Shape::Towers, 0.44f, 0.14f, 28},
    {Shape::Hills, 0.36f, 0.10f, 6},      {Shape::Forest, 0.32f, 0.10f, 64},   {Shape::Cliffs, 0.26f, 0.10f, 10},
    {Shape::Forest, 0.20f, 0.08f, 40},
};

float SilhouetteHeight(const LayerLook& look, int layer, float u)
{
    const float h = static_cast<float>(kHeight);
    const int seed = layer * 101;
    switch (look.shape)
    {
    case Shape::Mountains:
        return h * (look.baseHeight + look.amplitude * (0.65f * Ridged(u, look.cells, seed) +
                                                        0.35f * Ridged(u, look.cells * 3, seed + 1)));
    case Shape::Towers:
    {
        // Blocks of hashed height with flat roofs and gaps between them.
        const float x = u * static_cast<float>(look.cells);
        const int cell = static_cast<int>(std::floor(x));
        const float local = x - static_cast<float>(cell);
        const float ground = h * (look.baseHeight * 0.7f + 0.04f * PeriodicNoise(u, 4, seed));
        if (local < 0.12f || local > 0.88f)
            return ground;
        return ground + h * look.amplitude * (0.25f + 0.75f * Hash(cell % look.cells, seed + 2));
    }
    case Shape::Hills:
        return h * (look.baseHeight + look.amplitude * (0.7f * PeriodicNoise(u, look.cells, seed) +
                                                        0.3f * PeriodicNoise(u, look.cells * 4, seed + 1)));
    case Shape::Forest:
    {
        // Rolling ground with one pine per cell: a narrow triangle of hashed height.
        const float ground = h * (look.baseHeight + 0.05f * PeriodicNoise(u, 5, seed));
        const float x = u * static_cast<float>(look.cells);
        const int cell = static_cast<int>(std::floor(x));
        const float local = x - static_cast<float>(cell);
        const float tree = h * look.amplitude * (0.5f + 0.5f * Hash(cell % look.cells, seed + 3));
        const float spread = 1.0f - std::fabs(local - 0.5f) * 2.0f;
        return ground + tree * std::max(0.0f, spread * 1.4f - 0.4f);
    }
    case Shape::Cliffs:
    {
        const float n = PeriodicNoise(u, look.cells, seed);
        const float stepped = std::floor(n * 5.0f) / 5.0f;
        return h * (look.baseHeight + look.amplitude * (0.6f * stepped + 0.4f * PeriodicNoise(u, look.cells * 6, seed + 1)));
    }
    }
    return 0.0f;
}

void StoreLayerPixel(Canvas& canvas, int x, int y, Color c)
{
    canvas.Set(x, y, {c.r * c.a, c.g * c.a, c.b * c.a, c.a});
}

void DrawSky(Canvas& canvas, const Palette& p)
{
    const float moonX = kWidth * 0.7f, moonY = kHeight * 0.22f, moonR = kHeight * 0.07f;
    for (int y = 0; y < kHeight; ++y)
    {
        const float v = static_cast<float>(y) / kHeight;
        for (int x = 0; x < kWidth; ++x)
        {
            const float u = static_cast<float>(x) / kWidth;
            Color c = Mix(p.skyTop, p.skyHorizon, Smooth(Clamp01(v * 1.3f - 0.1f)));
            // A soft band of light, like an aurora, wavering across the sky.
            const float band = kHeight * (0.3f + 0.08f * std::sin(u * 6.2831853f * 2.0f) +
                                          0.05f * PeriodicNoise(u, 9, 7));
            const float bandDistance = std::fabs(static_cast<float>(y) - band) / (kHeight * 0.08f);
            c = Mix(c, p.glow, 0.18f * std::exp(-bandDistance * bandDistance));
            // The moon with its halo.
            const float d = std::hypot(x - moonX, y - moonY);
            c = Mix(c, p.glow, 0.35f * std::exp(-std::pow(d / (moonR * 4.0f), 2.0f)));
            c = Mix(c, p.glow.Lighter(0.4f), Clamp01(moonR - d + 0.5f));
            // Stars in the upper sky, fading towards the horizon.
            if (Hash(x, y) < kStarDensity / 1000.0f)
                c = Mix(c, Color::Hex("#ffffff"), (1.0f - v) * (0.5f + 0.5f * Hash(y, x)));
            canvas.Set(x, y, c);
        }
    }
}

void DrawLayer(Canvas& canvas, const Palette& p, int layer)
{
    const LayerLook& look = kLooks[layer - 1];
    // Nearer layers are darker and less hazy.
    const float depth = static_cast<float>(layer - 1) / (kScrollingLayers - 1);
    const Color body = Mix(p.farRidge, p.nearRidge, depth);
    const Color rim = Mix(body, p.glow, 0.45f - 0.3f * depth);
    std::vector<float> top(kWidth);
    for (int x = 0; x < kWidth; ++x)
        top[x] = static_cast<float>(kHeight) - SilhouetteHeight(look, layer, static_cast<float>(x) / kWidth);

    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const float below = static_cast<float>(y) + 0.5f - top[x];
            const float coverage = Clamp01(below + 0.5f);
            if (coverage <= 0.0f)
            {
                canvas.Set(x, y, {0.0f, 0.0f, 0.0f, 0.0f});
                continue;
            }
            // Lit along the crest, darker deeper down.
            Color c = Mix(rim, body, Clamp01(below / (kHeight * 0.04f)));
            c = Mix(c, body.Lighter(-0.35f), Clamp01(below / (kHeight * 0.6f)));
            const float u = static_cast<float>(x) / kWidth;
            if (look.shape == Shape::Towers)
            {
                // Scattered lit windows in the city blocks.
                const int wx = x / 10, wy = y / 14;
                if (x % 10 > 3 && y % 14 > 5 && below > 12.0f && Hash(wx, wy + layer) < 0.12f)
                    c = Mix(c, p.accent, 0.8f);
            }
            else if (look.shape == Shape::Hills)
            {
                // Crystal veins catching the light of the time stream.
                const float vein = std::fabs(std::sin(u * 6.2831853f * 24.0f + y * 0.02f + 3.0f * PeriodicNoise(u, 12, 5)));
                if (vein < 0.04f && below > 20.0f && below < kHeight * 0.15f)
                    c = Mix(c, p.accent, 0.6f * (1.0f - vein / 0.04f));
            }
            else if (layer == kScrollingLayers && below < 30.0f && Hash(x / 6, layer) < 0.08f)
            {
                // Glowing tips of the near plants.
                c = Mix(c, p.accent, 0.7f * (1.0f - below / 30.0f));
            }
            c.a = coverage;
            StoreLayerPixel(canvas, x, y, c);
        }
    }
}

std::string LayerFile(int layer, bool second)
{
    return "layer_" + std::to_string(layer) + (second ? "_2" : "") + ".png";
}

bool RegisterScenery()
{
    for (const bool second : {false, true})
    {
        const char* folder = second ? "W1_L3-2" : "LevelOne-4";
        const Palette* palette = second ? &kDusk : &kValley;
        artrecipes::Register({folder, LayerFile(0, second), kWidth, kHeight,
                              [palette](Canvas& canvas) { DrawSky(canvas, *palette); }});
        for (int layer = 1; layer <= kScrollingLayers; ++layer)
            artrecipes::Register({folder, LayerFile(layer, second), kWidth, kHeight,
                                  [palette, layer](Canvas& canvas) { DrawLayer(canvas, *palette, layer); }});
    }
    return true;
}

const bool g_sceneryRegistered = RegisterScenery();
}  // namespace
