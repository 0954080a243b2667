// Plans how the large pictures of the world layers are drawn, so that a software rasteriser
// shades as few pixels as it can without changing one of them.
//
// Design note. The backdrop is a stack of full-window pictures (sky, then scenery silhouettes
// from far to near), each transparent above its outline and opaque below it, so most pixels
// used to be shaded once per layer and then covered. A picture with a column profile (see
// TextureData.h) is drawn as vertical strips, each only over its visible rows; where pictures
// of nearer layers are opaque, a strip of a farther one leaves out the rows they cover. The
// covered rows are kept per band of kBinPixels window columns as one run of whole pixel rows,
// shrunk by a pixel inside what the nearer picture's opaque texels reach, so a pixel left out
// is always one that a drawing with alpha 1 replaces later. Rows of a strip that are opaque are
// drawn without blending, which gives the same pixel when the alpha is 1.
//
// Only pictures that are axis-aligned, large on screen and drawn at most twice minified (the
// opaque and visible rows hold for the first two mipmap levels) take this path; an occluder
// must also draw with alpha 1 in a layer that replaces what lies beneath. Layers must be
// planned from the nearest to the farthest.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/mat3x3.hpp>

struct ColumnProfile;

class OcclusionCulling
{
public:
    // Width of one band of window columns that keeps its covered rows, in pixels.
    static constexpr int kBinPixels = 8;
    // A strip is at least this wide on screen: narrower columns are merged.
    static constexpr float kMinimumStripPixels = 16.0f;
    // Pictures smaller than this on screen are drawn whole.
    static constexpr float kMinimumWidthPixels = 128.0f;
    static constexpr float kMinimumHeightPixels = 64.0f;
    // Texels per window pixel above which the profile's rows no longer hold (a third mipmap level).
    static constexpr float kMaximumMinification = 2.0f;

    // One picture offered to the plan. transform maps the unit quad's point (u - 0.5, 0.5 - v),
    // u and v its texture coordinates, to normalised device coordinates (camera times model).
    struct Sprite
    {
        const ColumnProfile* profile = nullptr;
        glm::mat3 transform{1.0f};
        // Draws with alpha 1 (the colour's alpha is 1) over what lies beneath it.
        bool replaces = false;
    };
    // Where a planned sprite's strips are in the vertex list: opaqueCount vertices drawn without
    // blending from first, then blendedCount vertices drawn blended. Each vertex is a (u, v)
    // pair; every six make two triangles.
    struct Plan
    {
        bool strips = false;
        // Drawn larger than its picture in both directions: the filter reads the first level only.
        bool magnified = false;
        int first = 0;
        int opaqueCount = 0;
        int blendedCount = 0;
    };

    // Starts a frame on a target of this size, nothing covered.
    void Begin(int width, int height);
    // Whether a picture with this profile and transform is drawn in strips on the target.
    bool Qualifies(const Sprite& sprite) const;
    // Plans the sprites of one layer against what the nearer layers cover, then adds what these
    // cover. plans gets one entry per sprite; vertices are appended.
    void PlanLayer(const std::vector<Sprite>& sprites, std::vector<Plan>& plans, std::vector<float>& vertices);

    // The covered rows [low, high) of a band, for tests.
    struct Cover
    {
        int low = 0;
        int high = 0;
    };
    const std::vector<Cover>& GetCover() const { return m_cover; }

private:
    Plan PlanSprite(const Sprite& sprite, std::vector<float>& vertices) const;
    void AddCover(const Sprite& sprite);

    int m_width = 0;
    int m_height = 0;
    std::vector<Cover> m_cover;
};
