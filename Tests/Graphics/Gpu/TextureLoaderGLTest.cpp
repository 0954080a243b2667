/*
 * Loads small images written for each test and checks what the texture loader keeps, reports and
 * uploads. LoadFolder and LoadFolderByString start a folder, and FinishLoads completes the
 * uploads, so a test looks at textures only after it. Names are looked up without their folder,
 * and an unknown one gives the error picture. Tests that count textures first finish the start-up
 * folders, which use the same loader.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Graphics/GraphicsSystem.h"
#include "Graphics/Gpu/TextureLoader.h"
#include "Graphics/GraphicsTestSupport.h"

namespace
{
// The texture's level-0 pixels read back from the GPU, RGBA rows in upload order.
std::vector<uint8_t> ReadTexture(const TextureData& texture)
{
    // Widened to size_t before multiplying. Four bytes per pixel hold for each texture, because
    // the read below asks for RGBA whatever the file had.
    std::vector<uint8_t> pixels(static_cast<size_t>(texture.width) * texture.height * 4);
    glBindTexture(GL_TEXTURE_2D, texture.GetId());
    // The vector has no room for row padding. Under an alignment of 8, a three-pixel row of 12
    // bytes would take 16 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
}  // namespace

TEST(TextureLoader, AFolderLoadsOnceAndUnknownNamesShowTheErrorPicture)
{
    GLScene scene;
    TextureLoader& loader = *scene.Graphics().GetTextureLoader();
    ASSERT_TRUE(loader.HasTexture("Error.jpg"));
    // The id serves as the mark of the fallback: a name that returns it was not found.
    const uint32_t errorId = loader.GetTexture("Error.jpg").GetId();
    EXPECT_EQ(loader.GetTexture("never-loaded.png").GetId(), errorId);

    ScopedArtFolder first("GLTest_LoadOnceA");
    ScopedArtFolder second("GLTest_LoadOnceB");
    WriteImage(first.Path("a.png"), 2, 2, 4, std::vector<uint8_t>(16, 200));
    // The byte count must equal width times height times channels: 4 x 2 x 3 = 24.
    WriteImage(first.Path("b.jpg"), 4, 2, 3, std::vector<uint8_t>(24, 90));
    WriteImage(second.Path("c.png"), 1, 1, 4, {1, 2, 3, 4});
    loader.FinishLoads();  // the start-up folders first, so that the count below is only ours
    const size_t before = loader.GetTextureCount();
    // Two folders started before one finish are both uploaded by it.
    loader.LoadFolderByString(first.Name());
    loader.LoadFolderByString(second.Name());
    loader.FinishLoads();
    // The three are a.png and b.jpg from the first folder and c.png from the second.
    EXPECT_EQ(loader.GetTextureCount(), before + 3);
    // Alpha follows the channels in the file: four in a.png, three in b.jpg.
    EXPECT_TRUE(loader.GetTexture("a.png").hasAlpha);
    EXPECT_FALSE(loader.GetTexture("b.jpg").hasAlpha);
    EXPECT_EQ(loader.GetTexture("b.jpg").width, 4);
    EXPECT_NE(loader.GetTexture("c.png").GetId(), errorId);
    // Kept to show below that the texture was not uploaded again under a new id.
    const uint32_t firstId = loader.GetTexture("a.png").GetId();

    // A second request of a loaded folder decodes and uploads nothing, even after its files change.
    WriteImage(first.Path("d.png"), 1, 1, 4, {9, 9, 9, 9});
    loader.LoadFolder(first.Name().c_str());
    loader.FinishLoads();
    // Finishing again with nothing pending must change nothing.
    loader.FinishLoads();
    EXPECT_EQ(loader.GetTextureCount(), before + 3);
    EXPECT_EQ(loader.GetTexture("a.png").GetId(), firstId);
    EXPECT_FALSE(loader.HasTexture("d.png"));
}

TEST(TextureLoader, ACorruptFileIsReportedAndTheRestOfItsFolderLoads)
{
    GLScene scene;
    TextureLoader& loader = *scene.Graphics().GetTextureLoader();
    ScopedArtFolder folder("GLTest_Corrupt");
    WriteImage(folder.Path("a_good.png"), 1, 1, 4, {10, 20, 30, 255});
    // By name the broken file sits between two good ones, so the good pair shows that one failure
    // does not end the folder.
    std::ofstream(folder.Path("b_broken.png"), std::ios::binary) << "not a picture at all";
    WriteImage(folder.Path("c_good.png"), 1, 1, 4, {40, 50, 60, 255});

    // Captures from before the load starts, so the report is caught whether it is printed at the
    // start or at the finish.
    testing::internal::CaptureStderr();
    loader.LoadFolderByString(folder.Name());
    loader.FinishLoads();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("b_broken.png"), std::string::npos) << errors;
    EXPECT_TRUE(loader.HasTexture("a_good.png"));
    EXPECT_TRUE(loader.HasTexture("c_good.png"));
    EXPECT_FALSE(loader.HasTexture("b_broken.png"));
}

TEST(TextureLoader, OddWidthRgbAndGreyImagesUploadRowByRow)
{
    GLScene scene;
    TextureLoader& loader = *scene.Graphics().GetTextureLoader();
    ScopedArtFolder folder("GLTest_OddWidth");
    // 3 x 2 RGB: rows of 9 bytes, not a multiple of 4.
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    WriteImage(folder.Path("odd.png"), 3, 2, 3, rgb);
    WriteImage(folder.Path("grey.png"), 3, 1, 1, {0, 128, 255});
    loader.LoadFolderByString(folder.Name());
    loader.FinishLoads();

    const std::vector<uint8_t> odd = ReadTexture(loader.GetTexture("odd.png"));
    // Pixel p is at byte 4p in the read-back and 3p in the source. Pixel 3 opens the second row at
    // source byte 9; under GL's default row alignment of 4 it would be taken from byte 12 and show
    // 40, 50, 60 instead of 10, 20, 30.
    for (int p = 0; p < 6; ++p)
    {
        EXPECT_EQ(odd[p * 4 + 0], rgb[p * 3 + 0]) << "pixel " << p;
        EXPECT_EQ(odd[p * 4 + 1], rgb[p * 3 + 1]) << "pixel " << p;
        EXPECT_EQ(odd[p * 4 + 2], rgb[p * 3 + 2]) << "pixel " << p;
        EXPECT_EQ(odd[p * 4 + 3], 255);
    }
    const std::vector<uint8_t> grey = ReadTexture(loader.GetTexture("grey.png"));
    EXPECT_EQ(grey[4], 128);
    // Blue of the third pixel equals its grey value, so the single channel is spread over the
    // colours and not left in red alone.
    EXPECT_EQ(grey[8 + 2], 255);
}

TEST(TextureLoader, AMissingOrDamagedErrorPictureStopsStartUpNamingIt)
{
    GLScene scene;
    ScopedArtFolder root("GLTest_NoFallbackRoot");
    const std::string intro = "Assets/Art/" + root.Name() + "/Intro/";
    std::filesystem::create_directories(intro);
    // The first round has no file and the second one that cannot be decoded; this order matters
    // because the file stays once written. The cast gives both list items the same type.
    for (const char* contents : {static_cast<const char*>(nullptr), "not a picture"})
    {
        if (contents != nullptr)
            std::ofstream(intro + "Error.jpg", std::ios::binary) << contents;
        testing::internal::CaptureStderr();
        try
        {
            // The constructor itself must throw, so a loader without a fallback picture never
            // exists.
            TextureLoader loader("Assets/Art/" + root.Name() + "/");
            ADD_FAILURE() << "started without the error picture";
        }
        catch (const TextureLoader::MissingFallback& error)
        {
            EXPECT_NE(std::string(error.what()).find("'" + intro + "Error.jpg'"), std::string::npos) << error.what();
        }
        testing::internal::GetCapturedStderr();
    }
    // After Clear nothing is left to fall back on: the name asked for is in the error.
    TextureLoader& loader = *scene.Graphics().GetTextureLoader();
    // Clear removes the error picture as well, so GetTexture has nothing to return and throws
    // instead.
    loader.Clear();
    try
    {
        loader.GetTexture("missing.png");
        ADD_FAILURE() << "found a texture after Clear";
    }
    catch (const TextureLoader::NoLoadedTexture& error)
    {
        EXPECT_NE(std::string(error.what()).find("'missing.png'"), std::string::npos) << error.what();
    }
}

TEST(TextureLoader, ExtensionsMatchInAnyCaseAndADuplicateNameKeepsTheFirst)
{
    GLScene scene;
    TextureLoader& loader = *scene.Graphics().GetTextureLoader();
    ScopedArtFolder first("GLTest_CaseA");
    ScopedArtFolder second("GLTest_CaseB");
    // The names keep the case they have on disk, and lookups below use exactly that spelling.
    WriteImage(first.Path("Upper.PNG"), 1, 1, 4, {200, 0, 0, 255});
    WriteImage(first.Path("Mixed.Jpg"), 2, 2, 3, std::vector<uint8_t>(12, 90));
    WriteImage(first.Path("same.png"), 1, 1, 4, {10, 20, 30, 255});
    WriteImage(second.Path("same.png"), 2, 2, 4, std::vector<uint8_t>(16, 250));
    std::ofstream(first.Path("notes.txt")) << "not art";
    loader.FinishLoads();  // the start-up folders first, so that the count below is only ours
    const size_t before = loader.GetTextureCount();
    loader.LoadFolderByString(first.Name());
    // The first folder is finished before the second starts, which settles which same.png came
    // first.
    loader.FinishLoads();
    loader.LoadFolderByString(second.Name());
    loader.FinishLoads();
    EXPECT_TRUE(loader.HasTexture("Upper.PNG"));
    EXPECT_TRUE(loader.HasTexture("Mixed.Jpg"));
    // Upper.PNG, Mixed.Jpg and one same.png make three; the text file and the duplicate add
    // nothing.
    EXPECT_EQ(loader.GetTextureCount(), before + 3);
    const TextureData& same = loader.GetTexture("same.png");
    EXPECT_EQ(same.width, 1) << "the second folder's picture replaced the first";
    const std::vector<uint8_t> pixels = ReadTexture(same);
    // The first folder's picture starts with 10, 20, 30, while the second is 250 throughout, so
    // the pixels also tell which was kept.
    EXPECT_EQ(pixels[0], 10);
    EXPECT_EQ(pixels[2], 30);
}
