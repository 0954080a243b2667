/*
 * Checks that a sheet animation walks its cells in order, by comparing its UV with the expected
 * cell centre and with the colour found there in the GPU texture. SheetScene writes a generated
 * sheet to a scoped folder and loads it through the real loader before an animation is built on
 * it. CellColour serves both the writer and the check, so a flipped or shifted sheet shows up as a
 * wrong colour. The component wrapper is then tested for updating, copying, cloning and saving.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <array>
#include <cmath>
#include <vector>

#include "Engine/Data/DataNode.h"
#include "Graphics/GraphicsSystem.h"
#include "Graphics/Gpu/TextureLoader.h"
#include "Graphics/GraphicsTestSupport.h"
#include "Graphics/TexturedAnimation.h"

namespace
{
constexpr int kColumns = 4;
constexpr int kRows = 2;
constexpr int kCell = 16;

// Each cell of the 4 x 2 sheet has its own colour: red rises along a row, green down the rows.
std::array<int, 3> CellColour(int column, int row) { return {40 + 60 * column, 60 + 150 * row, 200}; }

// A sheet of flat-coloured cells, rows top first.
std::vector<uint8_t> SheetPixels()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kRows * kCell; ++y)
        for (int x = 0; x < kColumns * kCell; ++x)
        {
            // Integer division turns a pixel into its cell: x = 17, y = 16 gives column 1, row 1
            // and the colour {100, 210, 200}. The largest red is 220, so the channels fit a byte.
            const auto colour = CellColour(x / kCell, y / kCell);
            pixels.insert(pixels.end(), {static_cast<uint8_t>(colour[0]), static_cast<uint8_t>(colour[1]),
                                         static_cast<uint8_t>(colour[2]), 255});
        }
    return pixels;
}

// The texel the sheet shows at a UV, read back from the GPU texture.
std::array<int, 3> TexelAt(const TextureData& texture, const glm::vec2& uv)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(texture.width) * texture.height * 4);
    glBindTexture(GL_TEXTURE_2D, texture.GetId());
    // Alignment 1 means rows without padding, which the index below relies on, whatever an earlier
    // call had set.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // A UV of 0.375 on the 64 pixel wide sheet gives x = 24, the middle of column 1. Both
    // coordinates must stay below 1, or the index runs past the row or the buffer.
    const int x = static_cast<int>(std::floor(uv.x * texture.width));
    const int y = static_cast<int>(std::floor(uv.y * texture.height));
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * texture.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// The scene is declared before the folder, so it is constructed first and its loader is ready when
// the constructor body runs.
class SheetScene
{
public:
    SheetScene() : folder("GLTest_FrameSheet")
    {
        // The image must be on disk before the folder is loaded, and FinishLoads must run before a
        // test reads the texture's size or pixels.
        WriteImage(folder.Path("sheet.png"), kColumns * kCell, kRows * kCell, 4, SheetPixels());
        Loader().LoadFolderByString(folder.Name());
        Loader().FinishLoads();
    }
    TextureLoader& Loader() { return *scene.Graphics().GetTextureLoader(); }

    GLScene scene;
    ScopedArtFolder folder;
};
}  // namespace

TEST(TexturedAnimation, StepsAlongEachRowThenDownThenBackToTheFirstCellShowingEachCellOfTheSheet)
{
    SheetScene s;
    const TextureData& sheet = s.Loader().GetTexture("sheet.png");
    ASSERT_EQ(sheet.width, kColumns * kCell);
    TexturedAnimation animation(s.Loader(), "sheet.png", kColumns, kRows, 0.1f);
    EXPECT_EQ(animation.GetUvStep(), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(animation.GetCellPixels(), glm::vec2(kCell, kCell));
    EXPECT_TRUE(animation.HasChanged());

    // Eight cells in reading order, then two more to prove the wrap back to the start.
    const int expected[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i)
    {
        // The UV points at the middle of a cell, not its corner: column 1, row 0 is (1.5 / 4, 0.5
        // / 2) = (0.375, 0.25).
        const glm::vec2 centre((expected[i][0] + 0.5f) / kColumns, (expected[i][1] + 0.5f) / kRows);
        EXPECT_NEAR(animation.GetUv().x, centre.x, 1e-5f) << "step " << i;
        EXPECT_NEAR(animation.GetUv().y, centre.y, 1e-5f) << "step " << i;
        EXPECT_EQ(TexelAt(sheet, animation.GetUv()), CellColour(expected[i][0], expected[i][1])) << "step " << i;
        // Half a frame time moves nothing; the second half does.
        animation.ClearChanged();
        animation.Step(0.05f);
        EXPECT_FALSE(animation.HasChanged()) << "step " << i;
        animation.Step(0.05f);
        EXPECT_TRUE(animation.HasChanged()) << "step " << i;
        // Twice 0.05f is exactly 0.1f, so the frame time is used up with no remainder and zero can
        // be compared exactly.
        EXPECT_EQ(animation.GetElapsed(), 0.0f);
    }
}

TEST(TexturedAnimation, OddGridsUnknownSheetsAndTheDefaults)
{
    SheetScene s;
    // A grid below one cell is the whole sheet: it stays on it.
    TexturedAnimation whole(s.Loader(), "sheet.png", 0, -3, 0.1f);
    EXPECT_EQ(whole.GetUvStep(), glm::vec2(1.0f));
    whole.Step(0.2f);
    EXPECT_EQ(whole.GetUv(), glm::vec2(0.5f));
    // A sheet the loader does not hold measures its error picture; the cells still span 0 .. 1.
    const TextureData& error = s.Loader().GetTexture("Error.jpg");
    TexturedAnimation missing(s.Loader(), "no-such-sheet.png", 2, 2, 0.1f);
    EXPECT_EQ(missing.GetUvStep(), glm::vec2(0.5f));
    // The cell size in pixels follows the error picture, while the UV step depends on the grid
    // alone.
    EXPECT_EQ(missing.GetCellPixels(), glm::vec2(error.width / 2.0f, error.height / 2.0f));

    const TexturedAnimation none;
    EXPECT_EQ(none.GetUvStep(), glm::vec2(0.0f));
    EXPECT_EQ(none.GetFrameTime(), 1.0f);
    EXPECT_FALSE(none.HasChanged());
}

TEST(TexturedAnimation, TheComponentStepsOnUpdateCopiesItsCellAndSavesNoSheet)
{
    SheetScene s;
    C_TexturedAnimation animation(s.Loader(), "sheet.png", kColumns, kRows, 0.1f);
    float dt = 0.1f;
    animation.Update(&dt);
    animation.Update(&dt);
    // Two full frame times lead from column 0 to column 2, whose centre is 2.5 / 4 = 0.625.
    EXPECT_NEAR(animation.GetUv().x, 2.5f / kColumns, 1e-5f);
    // A null time must be tolerated.
    animation.Update(nullptr);

    C_TexturedAnimation copy;
    EXPECT_EQ(copy.CopyStateFrom(&animation), &copy);
    EXPECT_EQ(copy.GetUv(), animation.GetUv());
    EXPECT_EQ(copy.GetUvStep(), animation.GetUvStep());
    EXPECT_EQ(copy.GetFrameTime(), 0.1f);
    dt = 0.1f;
    copy.Update(&dt);
    // The copy was built with a zero UV step, so reaching column 3 proves that it took over the
    // grid and frame time as well as the position.
    EXPECT_NEAR(copy.GetUv().x, 3.5f / kColumns, 1e-5f);

    std::unique_ptr<BaseComponent> clone(animation.Clone());
    EXPECT_EQ(static_cast<C_TexturedAnimation*>(clone.get())->GetUv(), animation.GetUv());

    // The saved element is named after the class (a nameless element would not read back).
    DataNode node;
    animation.Save(node);
    EXPECT_EQ(node.GetName(), animation.GetClassName());
    EXPECT_FALSE(node.GetName().empty());
}
