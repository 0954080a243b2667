/*
 * Writes small files into a temporary folder and checks which of them the loader hands over, in
 * what order and with which folder text. LoadAll calls LoadFile on a recording loader once per
 * match, so comparing the recorded lists as a whole shows missing, extra and misordered names
 * alike. A path without its final slash must already fail in the constructor.
 */
#include "Engine/Data/FolderLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/ScopedTempFolder.h"

namespace
{
class RecordingLoader : public FolderLoader::LoaderBase
{
public:
    void LoadFile(const std::string& folder, const std::string& fileName) override
    {
        folders.push_back(folder);
        names.push_back(fileName);
    }
    std::vector<std::string> folders;
    std::vector<std::string> names;
};
}  // namespace

TEST(FolderLoader, HandsOnBareNamesOfMatchingFilesInNameOrder)
{
    ScopedTempFolder temp;
    // Written out of order; the names the loader must skip sit among them.
    for (const char* name : {"b.png", "Error.jpg", "a.png", "C.png", "c.PNG", "x.png.txt", "sub/inner.png"})
    {
        std::filesystem::create_directories(std::filesystem::path(temp.Path() + "/" + name).parent_path());
        temp.WriteFile(name);
    }
    // A folder whose name ends in the extension: the filter must look at the kind of entry, not
    // just its name.
    std::filesystem::create_directory(temp.Path() + "/folder.png");

    const std::string folder = temp.Path() + "/";
    RecordingLoader pictures;
    FolderLoader(folder).LoadAll(".png", pictures);
    // Order is by character code, so 'C' (0x43) precedes 'a' (0x61). c.PNG is absent because the
    // extension match respects case.
    EXPECT_EQ(pictures.names, (std::vector<std::string>{"C.png", "a.png", "b.png"}));
    EXPECT_EQ(pictures.folders, std::vector<std::string>(3, folder));

    RecordingLoader photos;
    FolderLoader(folder).LoadAll(".jpg", photos);
    EXPECT_EQ(photos.names, (std::vector<std::string>{"Error.jpg"}));
}

TEST(FolderLoader, FolderWithoutMatchesOrMissingLoadsNothing)
{
    ScopedTempFolder temp;
    temp.WriteFile("only.jpg");
    for (const std::string& folder : {temp.Path() + "/", temp.Path() + "/missing/"})
    {
        SCOPED_TRACE(folder);
        RecordingLoader loader;
        FolderLoader(folder).LoadAll(".bank", loader);
        EXPECT_TRUE(loader.names.empty());
    }
}

TEST(FolderLoader, FolderWithoutFinalSlashIsRefused)
{
    try
    {
        FolderLoader loader("Assets/Art/Menu");
        FAIL() << "no exception";
    }
    catch (const FolderLoader::MissingSlash& error)
    {
        EXPECT_STREQ(error.what(), "The folder location 'Assets/Art/Menu' is missing a '/' at the end!");
    }
}
