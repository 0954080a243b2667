// Reading atlas and skeleton files: what a good file gives, and that every bad one gives the
// "not found" result (null) with a message naming the file and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Graphics/Skeleton/Runtime/BoundsAttachment.h"
#include "Graphics/Skeleton/Runtime/MeshAttachment.h"
#include "Graphics/Skeleton/Runtime/ModelReader.h"
#include "Graphics/Skeleton/Runtime/QuadAttachment.h"

namespace
{
// The second region name is quoted because it holds a space. That region runs from 8 to 16 on a 16
// by 16 page, so it ends exactly on the page's edge and must still fit. Later tests read the same
// text just to get a valid atlas, and their skeletons rely on the region names "head" and "left
// hand", so renaming a region here breaks them too.
const char* const kAtlas =
    "# two pages\n"
    "page Skel_Test.png 64 32\n"
    "region head 0 0 32 32\n"
    "page sub/Skel_Test2.png 16 16\n"
    "region \"left hand\" 8 8 8 8\n";

// Parses under the fixed name "test.atlas", which the error checks look for in the message.
// Without a hook the pages keep the size written in the text. On failure the result is null and
// the reason is left in error.
std::unique_ptr<rig::TextureAtlas> ReadAtlas(const std::string& text, std::string& error,
                                             const rig::TextureAtlas::PageHook& hook = nullptr)
{
    return rig::TextureAtlas::Parse(text, "test.atlas", hook, error);
}

TEST(TextureAtlas, ReadsPagesAndRegionsAndLetsTheHostSizePages)
{
    std::string error;
    // Keeps the paths in call order, so the comparison below also catches a page that is hooked
    // twice or out of turn.
    std::vector<std::string> hooked;
    // Serves only as an address to compare; nothing in this test reads a texture through the
    // page's pointer.
    const int texture = 7;
    // The size set here counts only if the parser calls the hook before it works out the texture
    // coordinates of the page's regions.
    auto atlas = ReadAtlas(kAtlas, error, [&](rig::AtlasPage& page) {
        hooked.push_back(page.path);
        page.texture = &texture;
        if (page.path == "Skel_Test.png")
        {
            page.width = 128;  // the real texture is twice the written size
            page.height = 64;
        }
    });
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(hooked, (std::vector<std::string>{"Skel_Test.png", "sub/Skel_Test2.png"}));

    const rig::AtlasRegion* head = atlas->FindRegion("head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->page->texture, &texture);
    // 32 / 128 = 0.25; the written width of 64 would have given 0.5.
    EXPECT_FLOAT_EQ(head->u2, 0.25f) << "coordinates use the size the host gave";
    EXPECT_FLOAT_EQ(head->v2, 0.5f);
    const rig::AtlasRegion* hand = atlas->FindRegion("left hand");
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->page->path, "sub/Skel_Test2.png");
    // The hook left this page at 16 by 16, so u is 8 / 16 = 0.5 and v2 is (8 + 8) / 16 = 1.
    EXPECT_FLOAT_EQ(hand->u, 0.5f);
    EXPECT_FLOAT_EQ(hand->v2, 1.0f);
    EXPECT_EQ(atlas->FindRegion("no such region"), nullptr);
}

TEST(TextureAtlas, BadFilesGiveNothingAndSayWhere)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // The size cases probe the edge of the fit check. From x 8 a width of 9 ends at 17, one past
    // the page. The sums 8 + 2147483647 and 2147483000 + 2147483000 do not fit a 32-bit int, so a
    // check that adds in int could wrap to a negative end and let the region pass. The empty text
    // is the one case whose message has no line number, as there is no line to point at.
    const Case cases[] = {
        {"", "has no page"},
        {"region head 0 0 1 1\n", "line 1: region before the first page"},
        {"page a.png 16 16\nregion head 8 8 9 1\n", "line 2: region 'head' does not fit its page"},
        {"page a.png 16 16\nregion head 8 8 2147483647 1\n", "line 2: region 'head' does not fit its page"},
        {"page a.png 16 16\nregion head 8 2147483000 1 2147483000\n", "line 2: region 'head' does not fit its page"},
        {"page a.png 16 16\nregion head 0 0 1 1\nregion head 1 1 1 1\n", "line 3: region 'head' is defined twice"},
        {"page a.png sixteen 16\n", "line 1: 'sixteen' is not a whole number"},
        {"page a.png 0 16\n", "line 1: page 'a.png' has an impossible size"},
        {"page a.png 16 16\nregion head 0 0 1\n", "line 2: expected: region"},
        {"page \"a.png 16 16\n", "line 1: unterminated quoted name"},
        {"page a.png 16 16\nfilter linear\n", "line 2: unknown entry 'filter'"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_EQ(ReadAtlas(c.text, error), nullptr) << c.text;
        // The file name is checked apart from the table, whose messages hold only the part that
        // differs from case to case.
        EXPECT_NE(error.find("'test.atlas'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(TextureAtlas, APageWhoseTextureHasNoSizeIsAnError)
{
    std::string error;
    // The sizes written in the text are valid, so only the hook's zero can cause this failure. The
    // hook zeroes both pages if it gets that far; the message must name the first.
    EXPECT_EQ(ReadAtlas(kAtlas, error, [](rig::AtlasPage& page) { page.width = 0; }), nullptr);
    EXPECT_NE(error.find("the texture of page 'Skel_Test.png' has no size"), std::string::npos) << error;
}

TEST(SkeletonFiles, MissingFilesGiveNothingAndNameThePath)
{
    std::string error;
    EXPECT_EQ(rig::TextureAtlas::Load("Data/Spine/no such skeleton.atlas", nullptr, error), nullptr);
    EXPECT_NE(error.find("cannot read 'Data/Spine/no such skeleton.atlas'"), std::string::npos) << error;
    // The reader takes the atlas by reference, so a valid one is needed even to show that the
    // skeleton file is missing.
    auto atlas = ReadAtlas(kAtlas, error);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(rig::ModelReader::Load("Data/Spine/no such skeleton.skel", *atlas, error), nullptr);
    EXPECT_NE(error.find("cannot read 'Data/Spine/no such skeleton.skel'"), std::string::npos) << error;
}

TEST(SkeletonFiles, AFolderWhereAFileShouldBeIsCannotReadWithThePath)
{
    // The name ends like an atlas file, so only the kind of the entry is wrong. Some platforms let
    // a folder be opened for reading and fail at the first read, so a loader that checked the
    // opening alone would take it for an empty file and complain about its contents instead.
    const std::string folder = ::testing::TempDir() + "/skeleton folder.atlas";
    // Raises no error if the folder is still there from an earlier run.
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_EQ(rig::TextureAtlas::Load(folder, nullptr, error), nullptr);
    EXPECT_NE(error.find("cannot read '" + folder + "'"), std::string::npos) << error;
    auto atlas = ReadAtlas(kAtlas, error);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(rig::ModelReader::Load(folder, *atlas, error), nullptr);
    EXPECT_NE(error.find("cannot read '" + folder + "'"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

TEST(ModelReader, ReadsEveryKindOfEntry)
{
    std::string error;
    auto atlas = ReadAtlas(kAtlas, error);
    ASSERT_TRUE(atlas) << error;
    // The text uses names before they are defined: slot "skin" shows attachment "face" two slots
    // before the quad of that name appears. Such names can only be resolved once the attachments
    // have been read. Bones, slots and clips are numbered in file order, and the checks below
    // depend on it: root is bone 0 and arm bone 1; skin, "left hand" and hit are slots 0, 1 and 2.
    auto model = rig::ModelReader::Parse(
        "skeleton 1   # version\n"
        "bone root\n"
        "bone arm parent root x 1 y 2 rotation 30 scale 2 0.5 length 10\n"
        "slot skin bone arm attachment face color ff800040 blend additive\n"
        "slot \"left hand\" bone arm attachment \"left hand\"\n"
        "slot hit bone root\n"
        "quad face slot skin region head width 32 height 32 x 1 y 2 rotation 90 scale 1 2\n"
        "mesh \"left hand\" slot \"left hand\"\n"
        "  point 0 0 0 0\n"
        "  point 1 0 1 0\n"
        "  point 0 1 0 1\n"
        "  triangle 0 1 2\n"
        "end\n"
        "bounds box slot hit\n"
        "  point -1 -1\n"
        "  point 1 1\n"
        "end\n"
        "clip \"run to jump\" duration 0.5\n"
        "  rotate arm 0 0 0.25 45\n"
        "  attachment \"left hand\" 0.1 -\n"
        "end\n"
        "clip idle\n"
        "  translate root 0 0 0 1.5 0 4\n"
        "end\n"
        "mix idle \"run to jump\" 0.1\n",
        "test.skel", *atlas, error);
    ASSERT_TRUE(model) << error;

    ASSERT_EQ(model->GetBones().size(), 2u);
    const rig::BoneModel& arm = model->GetBones()[1];
    // A parent is stored as an index into the bones, so 0 means root.
    EXPECT_EQ(arm.parent, 0);
    EXPECT_FLOAT_EQ(arm.x, 1.0f);
    EXPECT_FLOAT_EQ(arm.y, 2.0f);
    EXPECT_FLOAT_EQ(arm.rotation, 30.0f);
    EXPECT_FLOAT_EQ(arm.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(arm.scaleY, 0.5f);

    ASSERT_EQ(model->GetSlots().size(), 3u);
    const rig::SlotModel& skin = model->GetSlots()[0];
    EXPECT_EQ(skin.bone, 1);
    EXPECT_EQ(skin.blend, rig::BlendMode::Additive);
    // The eight digits ff800040 are red, green, blue and alpha, two each: ff gives 1, 80 gives 128
    // / 255, 00 gives 0 and 40 gives 64 / 255.
    EXPECT_FLOAT_EQ(skin.color[0], 1.0f);
    EXPECT_NEAR(skin.color[1], 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(skin.color[2], 0.0f);
    EXPECT_NEAR(skin.color[3], 64.0f / 255.0f, 1e-6f);
    // Slot "hit" names no attachment, which is kept as an empty name and is no error, unlike a
    // name that cannot be found.
    EXPECT_EQ(model->GetSlots()[2].attachment, "");

    // An attachment is looked up by slot index and name together. The cast gives null for another
    // kind of attachment, so the assertion checks the kind as well as the presence.
    const auto* face = dynamic_cast<const rig::QuadAttachment*>(model->FindAttachment(0, "face"));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->GetRegion(), atlas->FindRegion("head"));
    EXPECT_FLOAT_EQ(face->GetPlacement().scaleY, 2.0f);
    const auto* hand = dynamic_cast<const rig::MeshAttachment*>(model->FindAttachment(1, "left hand"));
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->GetRegion(), atlas->FindRegion("left hand")) << "a mesh's region defaults to its name";
    EXPECT_TRUE(dynamic_cast<const rig::BoundsAttachment*>(model->FindAttachment(2, "box")));

    ASSERT_EQ(model->GetClips().size(), 2u);
    EXPECT_EQ(model->GetClips()[0].GetName(), "run to jump") << "clips keep the file's order";
    // The written duration holds although the last key comes earlier, at 0.25 s.
    EXPECT_FLOAT_EQ(model->GetClips()[0].GetDuration(), 0.5f);
    EXPECT_FLOAT_EQ(model->FindClip("idle")->GetDuration(), 1.5f) << "the last key's time";
    ASSERT_EQ(model->GetMixes().size(), 1u);
    EXPECT_FLOAT_EQ(model->GetMixes()[0].seconds, 0.1f);
}

TEST(ModelReader, BadFilesGiveNothingAndSayWhere)
{
    // Most cases follow a valid start with one bone and one slot; those about the first line
    // give the whole text.
    const std::string start = "skeleton 1\nbone root\nslot s bone root\n";
    // The text is a std::string because most cases are joined from the valid start and a faulty
    // tail.
    struct Case
    {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"", "the file must start with: skeleton 1"},
        {"bone root\n", "line 1: the file must start with"},
        {"skeleton 2\n", "line 1: format version 2 is not supported"},
        {start + "BONE", "line 4: unknown entry 'BONE'"},
        {start + "bone root\n", "line 4: bone 'root' is defined twice"},
        {start + "bone arm parent hip\n", "line 4: unknown bone 'hip'"},
        {start + "bone arm x\n", "line 4: missing value after 'x'"},
        {start + "bone arm x one\n", "line 4: 'one' is not a number"},
        {start + "bone arm scale nan 1\n", "line 4: 'nan' is not a number"},
        {start + "bone arm scale 1 inf\n", "line 4: 'inf' is not a number"},
        {start + "bone arm rotation -inf\n", "line 4: '-inf' is not a number"},
        {start + "bone arm shear 3\n", "line 4: unknown option 'shear'"},
        {start + "slot t\n", "line 4: slot 't' needs a bone"},
        {start + "slot t bone root color red\n", "line 4: colour 'red' is not eight hex digits"},
        {start + "slot t bone root blend darken\n", "line 4: unknown blend mode 'darken'"},
        {start + "slot t bone root attachment nothing\n", "line 4: slot 't' shows attachment 'nothing'"},
        {start + "quad head width 1 height 1\n", "line 4: attachment 'head' needs a slot"},
        {start + "quad head slot s height 1\n", "line 4: quad 'head' needs a positive width and height"},
        {start + "quad nose slot s width 1 height 1\n", "line 4: region 'nose' is not in the atlas"},
        {start + "quad head slot s width 1 height 1\nquad head slot s width 1 height 1\n",
         "line 5: slot 's' has two attachments named 'head'"},
        {start + "mesh head slot s\n  point 0 0 0 0\n  triangle 0 0 1\nend\n", "line 7: mesh 'head' names point 1 of 1"},
        {start + "mesh head slot s\n  point 0 0\nend\n", "line 5: expected: point <x> <y> <u> <v>"},
        {start + "mesh head slot s\n  point 0 0 0 0\nend\n", "line 6: mesh 'head' has no triangles"},
        {start + "mesh head slot s\n  point 0 0 0 0\n", "the file ends inside a block"},
        {start + "bounds box slot s\nend\n", "line 5: 'box' has no points"},
        {start + "clip a\n  rotate root 0\nend\n", "line 5: 'rotate' needs whole keys of 2 values"},
        {start + "clip a\n  rotate root 1 0 0.5 10\nend\n", "line 5: key at 0.500000 s comes before the key at 1.000000 s"},
        {start + "clip a\n  rotate root -1 0\nend\n", "line 5: a key may not come before 0 s"},
        {start + "clip a\n  attachment s 0 head\nend\n", "line 5: slot 's' has no attachment 'head'"},
        {start + "clip a\n  shear root 0 1\nend\n", "line 5: unknown entry 'shear' in clip 'a'"},
        {start + "clip a duration -1\nend\n", "line 4: clip 'a' has a negative duration"},
        {start + "clip a\nend\nclip a\nend\n", "line 6: clip 'a' is defined twice"},
        {start + "clip a\nend\nmix a b 0.2\n", "line 6: mix names unknown clip 'b'"},
        {start + "clip a\nend\nmix a a -0.2\n", "line 6: a mix may not take negative time"},
    };
    std::string error;
    auto atlas = ReadAtlas(kAtlas, error);
    ASSERT_TRUE(atlas) << error;
    for (const Case& c : cases)
    {
        // One string serves the whole loop. Without clearing it, a message left by the case before
        // could satisfy the file name check.
        error.clear();
        EXPECT_EQ(rig::ModelReader::Parse(c.text, "Data/Spine/test.skel", *atlas, error), nullptr) << c.text;
        EXPECT_NE(error.find("'Data/Spine/test.skel'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nfor:\n" << c.text;
    }
}
}  // namespace
