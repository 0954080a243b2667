/*
 * Checks that DataNode trees survive being written by Serializer and read back by LoadDataFile,
 * and that bad input ends in an error naming its cause. Trees are built with small helpers or the
 * Add calls, then searched with Find and the typed getters. A getter leaves the caller's variable
 * alone when the key is missing or the value is bad, so tests preload their targets and check them
 * afterwards. A writer must be closed or destroyed before its output is read, which is why writers
 * often live in a block of their own.
 */
#include "Engine/Data/DataNode.h"
#include "Engine/Data/Serializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/vec2.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/ScopedTempFolder.h"

namespace
{
// The lists are taken by value so that their nodes can be moved into the new node. Leaves keep
// their given order, which matters because getters read by position.
DataNode Group(const std::string& name, std::vector<DataNode> leaves, std::vector<DataNode> children = {})
{
    DataNode node(name);
    for (DataNode& leaf : leaves)
        node.AddLeaf(std::move(leaf));
    for (DataNode& child : children)
        node.AddChild(std::move(child));
    return node;
}

DataNode Leaf(const std::string& name, const std::string& value = "0")
{
    return DataNode(name, value);
}

// Flattens nodes to "name=value" text, so one comparison covers names, values and order, and a
// failure prints something readable.
std::vector<std::string> Names(const std::vector<DataNode>& nodes)
{
    std::vector<std::string> names;
    for (const DataNode& node : nodes)
        names.push_back(node.GetName() + "=" + node.GetValue());
    return names;
}

// An object node as a level file holds it, with the awkward parts the writer must handle: a
// blank in a name, text that needs escaping, an empty value, and attributes before the marker.
DataNode SampleObject()
{
    DataNode box("Box");
    box.AddAttribute("Archetype", "Crate");
    // AddChild returns a reference to the stored child, so later adds land inside box. The
    // reference is finished with before the next AddChild on box, in case that call moves the
    // children.
    DataNode& transform = box.AddChild(DataNode("TransformComponent"));
    transform.AddVec2("Translation", 1.5f, -2.0f);
    // Added between two vectors on purpose: the writer puts child groups before leaves, so
    // Rotation comes out after Scale.
    transform.AddFloat("Rotation", 0.25f);
    transform.AddVec2("Scale", 64.0f, 32.0f);
    DataNode& path = box.AddChild(DataNode("Follow Path"));
    path.AddAttribute("ComponentName", "Left & right");
    path.AddString("Label", "a<b & \"c\"");
    path.AddString("Empty", "");
    // Larger than the highest signed 32-bit value, 2147483647, so a detour through int would show.
    path.AddUnsigned("Count", 4000000000u);
    path.AddBool("Loop", true);
    path.AddColor("Tint", 1.0f, 0.5f, 0.25f, 0.0f);
    return box;
}

// In every element the marker comes last among the attributes: p for a group, c for a leaf.
// Vectors and colours are groups with one leaf per component, floats have six decimals, a true
// flag is 1, and an empty leaf closes itself. The blank in "Follow Path" becomes '_', as an XML
// name cannot hold a blank.
const char* const kSampleText =
    "<Box Archetype=\"Crate\" p=\"\">\n"
    "\t<TransformComponent p=\"\">\n"
    "\t\t<Translation p=\"\">\n"
    "\t\t\t<X c=\"\">1.500000</X>\n"
    "\t\t\t<Y c=\"\">-2.000000</Y>\n"
    "\t\t</Translation>\n"
    "\t\t<Scale p=\"\">\n"
    "\t\t\t<X c=\"\">64.000000</X>\n"
    "\t\t\t<Y c=\"\">32.000000</Y>\n"
    "\t\t</Scale>\n"
    "\t\t<Rotation c=\"\">0.250000</Rotation>\n"
    "\t</TransformComponent>\n"
    "\t<Follow_Path ComponentName=\"Left &amp; right\" p=\"\">\n"
    "\t\t<Tint p=\"\">\n"
    "\t\t\t<R c=\"\">1.000000</R>\n"
    "\t\t\t<G c=\"\">0.500000</G>\n"
    "\t\t\t<B c=\"\">0.250000</B>\n"
    "\t\t\t<A c=\"\">0.000000</A>\n"
    "\t\t</Tint>\n"
    "\t\t<Label c=\"\">a&lt;b &amp; &quot;c&quot;</Label>\n"
    "\t\t<Empty c=\"\"/>\n"
    "\t\t<Count c=\"\">4000000000</Count>\n"
    "\t\t<Loop c=\"\">1</Loop>\n"
    "\t</Follow_Path>\n"
    "</Box>\n"
    "<Version c=\"\">2</Version>\n"
    "\n";  // the XML printer closes the document with an empty line

std::string WriteSample(const std::string& path)
{
    {
        // The block ends the writer's life before the file is read. Close is not called here, so
        // the destructor has to complete the document.
        Serializer writer(path);
        writer.WriteNode(SampleObject());
        writer.WriteLeaf(DataNode("Version", "2"));
    }
    return ScopedTempFolder::ReadFile(path);
}
}  // namespace

TEST(Serializer, WritesTheFixedElementShapeByteForByte)
{
    ScopedTempFolder folder;
    EXPECT_EQ(WriteSample(folder.Path() + "/first.level"), kSampleText);
}

TEST(Serializer, ReadBackAndWrittenAgainGivesTheSameBytes)
{
    ScopedTempFolder folder;
    const std::string first = folder.Path() + "/first.level";
    WriteSample(first);

    const DataNodeLists lists = LoadDataFile(first);
    // These are ASSERTs because the lines below index into both lists and must not run if one is
    // empty.
    ASSERT_EQ(lists.groups.size(), 1u);
    ASSERT_EQ(lists.leaves.size(), 1u);
    const DataNode& box = lists.groups[0];
    EXPECT_EQ(box.GetName(), "Box");
    ASSERT_EQ(box.GetAttributes().size(), 1u);  // the marker is not kept
    EXPECT_EQ(box.GetAttributes()[0], (DataAttribute{"Archetype", "Crate"}));
    // Blanks come back as '_'; escaped text and empty values come back as written.
    const DataNode& path = box.GetChildren()[1];
    EXPECT_EQ(path.GetName(), "Follow_Path");
    EXPECT_EQ(*path.FindAttribute("ComponentName"), "Left & right");
    std::string label;
    // A starting text other than "" tells an empty value that was read from a missing key, which
    // would leave the target as it was.
    std::string empty = "unchanged";
    path.GetString("Label", label);
    path.GetString("Empty", empty);
    EXPECT_EQ(label, "a<b & \"c\"");
    EXPECT_EQ(empty, "");
    EXPECT_EQ(lists.leaves[0].GetName(), "Version");

    const std::string second = folder.Path() + "/second.level";
    {
        Serializer writer(second);
        // The name now holds '_' where the original had a blank. Both are written as '_', so the
        // bytes still match.
        writer.WriteNode(box);
        writer.WriteLeaf(lists.leaves[0]);
    }
    EXPECT_EQ(ScopedTempFolder::ReadFile(second), kSampleText);
}

TEST(Serializer, ElementCallsBuildTheSameShapeAsNodes)
{
    ScopedTempFolder folder;
    const std::string path = folder.Path() + "/scores.xml";
    {
        Serializer writer(path);
        // PushDepth enters the group added last. The depth goes from 0 to 1 inside List and 2
        // inside Inner, and PopDepth(2) returns to the root, so the last Score stands beside List.
        // Here elements appear in call order, so a leaf may come before a group.
        writer.AddGroupElement("List", {{"Kind", "Top"}});
        writer.PushDepth();
        writer.AddLeafElement("Score", {}, "45000");
        writer.AddGroupElement("Inner", {});
        writer.PushDepth();
        writer.AddLeafElement("Score", {}, "1");
        writer.PopDepth(2);
        writer.AddLeafElement("Score", {}, "22500");
        writer.Close();
    }
    EXPECT_EQ(ScopedTempFolder::ReadFile(path),
              "<List Kind=\"Top\" p=\"\">\n"
              "\t<Score c=\"\">45000</Score>\n"
              "\t<Inner p=\"\">\n"
              "\t\t<Score c=\"\">1</Score>\n"
              "\t</Inner>\n"
              "</List>\n"
              "<Score c=\"\">22500</Score>\n"
              "\n");
}

TEST(Serializer, DepthMisuseAndUnwritableFilesAreErrors)
{
    ScopedTempFolder folder;
    Serializer writer(folder.Path() + "/depth.xml");
    // An empty document has no group to enter and no level to leave.
    EXPECT_THROW(writer.PushDepth(), Serializer::NoNextDepth);
    EXPECT_THROW(writer.PopDepth(1), Serializer::BadPrevAmount);
    writer.AddGroupElement("A", {});
    writer.PushDepth();
    // The depth is 1 here, so 1 is the only amount accepted: 2 would climb past the root, and 0 is
    // refused too.
    EXPECT_THROW(writer.PopDepth(2), Serializer::BadPrevAmount);
    EXPECT_THROW(writer.PopDepth(0), Serializer::BadPrevAmount);

    try
    {
        // The constructor itself reports the failure, before anything is written.
        Serializer missing(folder.Path() + "/no/such/folder/out.xml");
        FAIL() << "opened a file in a missing folder";
    }
    catch (const Tracer::BadFile& error)
    {
        EXPECT_NE(std::string(error.what()).find("no/such/folder/out.xml"), std::string::npos);
    }
}

TEST(DataNode, FindRules)
{
    // TransformComponent { Translation {X Y} Scale {X Y} } Rotation
    const DataNode transform = Group("TransformComponent", {Leaf("Rotation", "3")},
                                     {Group("Translation", {Leaf("X", "1"), Leaf("Y", "2")}),
                                      Group("Scale", {Leaf("X", "64"), Leaf("Y", "32")})});
    // A node named like the key is found before its child of the same name.
    const DataNode selfNamed = Group("Key", {Leaf("Own", "1")}, {Group("Key", {Leaf("Child", "2")})});
    // Depth first: the nested "Target" inside the first child wins over the second child.
    const DataNode nested = Group("Root", {}, {Group("First", {}, {Group("Target", {Leaf("Deep", "1")})}),
                                               Group("Target", {Leaf("Shallow", "2")})});
    const DataNode leaves = Group("Leaves", {Leaf("A", "1"), Leaf("B", "2"), Leaf("C", "3")});
    const DataNode blanks = Group("Path", {}, {Group("Follow_Path_Start", {Leaf("X", "5")}),
                                               Group("Other Name", {Leaf("Y", "6")})});

    // The node is held by reference, so the trees above must outlive the table.
    struct Case
    {
        const char* label;
        const DataNode& node;
        const char* key;
        std::vector<std::string> expected;
    };
    // A group key yields that group's leaves. A leaf key yields the leaf and those after it: "B"
    // gives B and C, while "Rotation" gives one entry because it is the last leaf. Blank and '_'
    // match in both directions, since a name with a blank comes back from a file with '_'. A
    // missing key gives an empty list, not an error.
    const Case cases[] = {
        {"child group", transform, "Translation", {"X=1", "Y=2"}},
        {"second child group", transform, "Scale", {"X=64", "Y=32"}},
        {"leaf key", transform, "Rotation", {"Rotation=3"}},
        {"leaf key yields the rest of the leaves", leaves, "B", {"B=2", "C=3"}},
        {"own name first", selfNamed, "Key", {"Own=1"}},
        {"depth first", nested, "Target", {"Deep=1"}},
        {"blank finds underscore", blanks, "Follow Path Start", {"X=5"}},
        {"underscore finds blank", blanks, "Other_Name", {"Y=6"}},
        {"missing key", transform, "Colour", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(c.node.Find(c.key)), c.expected) << c.label;
}

TEST(DataNode, GettersReadByPositionAndKeepTargetsForMissingKeys)
{
    // Any number other than zero reads as true, hence the -3. "Swapped" holds Y before X to show
    // that names inside a vector are not looked at.
    const DataNode node = Group("Component", {Leaf("Speed", "2.5"), Leaf("Count", "7"), Leaf("On", "-3"),
                                              Leaf("Off", "0"), Leaf("Name", "Jumper")},
                                {Group("Swapped", {Leaf("Y", "1"), Leaf("X", "2")}),
                                 Group("Color", {Leaf("R", "0.1"), Leaf("G", "0.2"), Leaf("B", "0.3"), Leaf("A", "0.4")})});
    float x = 0.0f;
    float y = 0.0f;
    node.GetVec2("Swapped", x, y);  // by position, not by name
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    float speed = 0.0f;
    node.GetFloat("Speed", speed);
    EXPECT_EQ(speed, 2.5f);
    uint32_t count = 0;
    node.GetUnsigned("Count", count);
    EXPECT_EQ(count, 7u);
    // Each flag starts as the opposite of the expected result, so a getter that stored nothing
    // would fail.
    bool on = false;
    bool off = true;
    node.GetBool("On", on);
    node.GetBool("Off", off);
    EXPECT_TRUE(on);
    EXPECT_FALSE(off);
    glm::vec4 color(0.0f);
    node.GetColor("Color", color);
    // Compared exactly: the text "0.1" must give the same float as the literal 0.1f.
    EXPECT_EQ(color, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    std::string name;
    node.GetString("Name", name);
    EXPECT_EQ(name, "Jumper");

    // A missing key is not an error. The target keeps its value, so a caller can set a default
    // before reading.
    float kept = 9.0f;
    glm::vec2 keptVec(3.0f, 4.0f);
    node.GetFloat("Absent", kept);
    node.GetVec2("Absent", keptVec);
    EXPECT_EQ(kept, 9.0f);
    EXPECT_EQ(keptVec, glm::vec2(3.0f, 4.0f));
}

TEST(DataNode, BadValuesAreClearErrorsAndLeaveTargetsWhole)
{
    // 1e99 is beyond the float range of about 3.4e38, and 4294967296 is one more than a 32-bit
    // unsigned value can hold.
    const DataNode node = Group("Component", {Leaf("Word", "abc"), Leaf("Huge", "1e99"), Leaf("Big", "4294967296")},
                                {Group("One", {Leaf("X", "1")}),
                                 Group("Three", {Leaf("R", "1"), Leaf("G", "1"), Leaf("B", "1")}),
                                 Group("HalfBad", {Leaf("X", "5"), Leaf("Y", "oops")})});
    float value = 1.0f;
    float x = 1.0f;
    float y = 1.0f;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    uint32_t count = 1;
    bool flag = false;

    try
    {
        node.GetFloat("Word", value);
        FAIL() << "read a word as a number";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_NE(std::string(error.what()).find("'Word'"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("'abc'"), std::string::npos) << error.what();
    }
    EXPECT_THROW(node.GetBool("Word", flag), std::invalid_argument);
    // Text that is no number raises invalid_argument; a number that does not fit its type raises
    // out_of_range.
    EXPECT_THROW(node.GetFloat("Huge", value), std::out_of_range);
    EXPECT_THROW(node.GetUnsigned("Big", count), std::out_of_range);
    try
    {
        node.GetVec2("One", x, y);
        FAIL() << "read two values from one leaf";
    }
    catch (const DataNode::MissingValues& error)
    {
        EXPECT_NE(std::string(error.what()).find("'One'"), std::string::npos) << error.what();
    }
    // Three leaves cannot fill four colour components, so this counts as missing values and r must
    // not be stored alone.
    EXPECT_THROW(node.GetColor("Three", r, g, b, a), DataNode::MissingValues);
    // X parses as 5 before Y fails, so both values have to be read before either is stored.
    EXPECT_THROW(node.GetVec2("HalfBad", x, y), std::invalid_argument);

    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(x, 1.0f);  // the good first value of "HalfBad" was not stored alone
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(r, 1.0f);
}

TEST(LoadDataFile, RootGroupsAndLeavesAndByteOrderMark)
{
    ScopedTempFolder folder;
    // Two elements stand side by side at the root, which plain XML does not allow but this format
    // does. The loader sorts them into leaves and groups.
    const std::string body = "<Score c=\"\">10</Score>\n<Object Archetype=\"A\" p=\"\"><Leaf c=\"\">x</Leaf></Object>\n";
    const std::string plain = folder.WriteFile("plain.xml", body);
    // The three extra bytes are the UTF-8 byte order mark; the loader must skip it and give the
    // same lists.
    const std::string marked = folder.WriteFile("marked.xml", "\xEF\xBB\xBF" + body);
    for (const std::string& path : {plain, marked})
    {
        const DataNodeLists lists = LoadDataFile(path);
        ASSERT_EQ(lists.leaves.size(), 1u) << path;
        ASSERT_EQ(lists.groups.size(), 1u) << path;
        EXPECT_EQ(lists.leaves[0].GetValue(), "10");
        EXPECT_TRUE(lists.groups[0].IsGroup());
        EXPECT_EQ(lists.groups[0].GetLeaves()[0].GetValue(), "x");
    }
}

TEST(LoadDataFile, MalformedFilesNameTheFileAndThePlace)
{
    struct Case
    {
        const char* label;
        const char* file;
        // A std::string, not a char pointer, because one case contains a zero byte.
        std::string text;
        const char* place;  // expected in the message; null when the fault has no position
    };
    // Columns count from 1 and a tab is one column, so the B in "\t<B>" is at column 3. The
    // zero-byte text needs its length spelled out, or it would stop at the zero: 10 bytes for the
    // first line, the zero, then 9 for the second element make 20.
    const Case cases[] = {
        {"truncated", "truncated.level", "<A p=\"\">\n\t<B c=\"\">1</B>\n\t<C p", "line 3"},
        {"junk between roots", "junk.level", "<A p=\"\"/>\njunk\n<B p=\"\"/>\n", "line 2, column 1"},
        {"missing marker", "marker.level", "<A p=\"\">\n\t<B>1</B>\n</A>\n", "line 2, column 3"},
        {"real attribute last", "last.level", "<A p=\"\">\n\t<B c=\"\" Name=\"x\">1</B>\n</A>\n", "line 2"},
        {"leaf with children", "leafkids.level", "<A c=\"\">\n\t<B c=\"\">1</B>\n</A>\n", "line 1"},
        {"group with text", "grouptext.level", "<A p=\"\">\n\t<X p=\"\">1.0</X>\n</A>\n", "line 2"},
        {"zero byte", "zero.level", std::string("<A p=\"\"/>\n\0<B p=\"\"/>\n", 20), "line 2, column 1"},
        {"empty file", "empty.level", "", nullptr},
        {"only blanks", "blank.level", " \n\t\n", nullptr},
    };
    ScopedTempFolder folder;
    for (const Case& c : cases)
    {
        const std::string path = folder.Path() + "/" + c.file;
        // Binary mode keeps line ends and the zero byte as they are. The temporary stream closes
        // at the end of this statement, before the file is loaded.
        std::ofstream(path, std::ios::binary) << c.text;
        try
        {
            LoadDataFile(path);
            // ADD_FAILURE records the failure and goes on with the next case, where FAIL would
            // leave the test.
            ADD_FAILURE() << c.label << ": read without an error";
        }
        catch (const DataNode::BadDocument& error)
        {
            const std::string message = error.what();
            EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << c.label << ": " << message;
            if (c.place)
            {
                EXPECT_NE(message.find(c.place), std::string::npos) << c.label << ": " << message;
            }
        }
    }

    // A missing file and a folder cannot be read at all, so they raise BadFile rather than
    // BadDocument.
    for (const std::string& unreadable : {folder.Path() + "/missing.level", folder.Path()})
    {
        try
        {
            LoadDataFile(unreadable);
            ADD_FAILURE() << "read " << unreadable;
        }
        catch (const Tracer::BadFile& error)
        {
            EXPECT_NE(std::string(error.what()).find("'" + unreadable + "'"), std::string::npos) << error.what();
        }
    }
}

TEST(Serializer, LeavesMadeOnlyOfBlanksReadBackAsWritten)
{
    ScopedTempFolder folder;
    // Whitespace-only text is easily dropped by XML parsers, and a raw "\r\n" is read as "\n", so
    // these values survive only if writer and reader take care of them.
    for (const std::string value : {" ", "\t", "  \t ", "\r\n"})
    {
        const std::string path = folder.Path() + "/blank.level";
        {
            Serializer writer(path);
            DataNode group("Sign");
            group.AddString("Text", value);
            // A second leaf shows that the blank one does not disturb its neighbour.
            group.AddString("After", "x");
            writer.WriteNode(group);
        }
        const DataNodeLists lists = LoadDataFile(path);
        ASSERT_EQ(lists.groups.size(), 1u);
        std::string text = "unchanged";
        std::string after;
        lists.groups[0].GetString("Text", text);
        lists.groups[0].GetString("After", after);
        EXPECT_EQ(text, value) << "[" << value << "]";
        EXPECT_EQ(after, "x");
    }
}

TEST(LoadDataFile, NestingDeeperThanTheLimitIsRefusedBeforeParsing)
{
    // Builds the given number of nested groups around one leaf, so the text is depth + 1 levels
    // deep.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<G p=\"\">";
        text += "<L c=\"\">1</L>";
        for (int i = 0; i < depth; ++i)
            text += "</G>";
        return text;
    };
    ScopedTempFolder folder;
    const std::string deep = folder.Path() + "/deep.archetype";
    // Recursion through ten thousand levels could exhaust the stack, so the depth has to be
    // refused before the tree is built.
    std::ofstream(deep, std::ios::binary) << nested(10000);
    try
    {
        LoadDataFile(deep);
        ADD_FAILURE() << "a file 10,000 levels deep was read";
    }
    catch (const DataNode::BadDocument& error)
    {
        const std::string message = error.what();
        EXPECT_NE(message.find("'" + deep + "'"), std::string::npos) << message;
        EXPECT_NE(message.find("deeper than 256"), std::string::npos) << message;
    }
    // Up to the limit (the leaf is the last level) reads, comments and quoted '>' included.
    const std::string fine = folder.Path() + "/fine.level";
    // A, 254 groups and the leaf make exactly 256 levels. The three tags inside the comment would
    // push the count over the limit if they were counted, and the '>' in the quoted value must not
    // end the tag.
    std::ofstream(fine, std::ios::binary) << "<!-- <a><b><c> -->" << "<A N=\"a>b\" p=\"\">" << nested(254) << "</A>";
    EXPECT_NO_THROW(LoadDataFile(fine));
}

TEST(DataNode, NonFiniteFloatsAndSignedCountsAreRefusedWithTheKey)
{
    // The standard number parsers accept these words, so they need a check of their own after
    // parsing.
    for (const char* text : {"nan", "NaN", "inf", "-inf", "infinity"})
    {
        // Y is bad while X is good, so the check on scale below also shows that no half-read
        // vector is stored.
        const DataNode node = Group("TransformComponent", {Leaf("Rotation", text)},
                                    {Group("Scale", {Leaf("X", "1"), Leaf("Y", text)})});
        float rotation = 2.0f;
        glm::vec2 scale(3.0f, 3.0f);
        try
        {
            node.GetFloat("Rotation", rotation);
            ADD_FAILURE() << text << " was read";
        }
        catch (const std::invalid_argument& error)
        {
            EXPECT_NE(std::string(error.what()).find("'Rotation'"), std::string::npos) << error.what();
        }
        EXPECT_THROW(node.GetVec2("Scale", scale), std::invalid_argument) << text;
        // ReadFloat takes the key and text directly, so the same rule holds for values that are
        // not leaves of a node.
        EXPECT_THROW(DataNode::ReadFloat("Red", text), std::invalid_argument) << text;
        EXPECT_EQ(rotation, 2.0f);
        EXPECT_EQ(scale, glm::vec2(3.0f, 3.0f));
    }
    uint32_t count = 7;
    const DataNode counts = Group("C", {Leaf("Count", "-1")});
    // The C library's unsigned parsing takes "-1" and wraps it to a huge number, so the sign must
    // be caught. It counts as out of range, not as malformed.
    EXPECT_THROW(counts.GetUnsigned("Count", count), std::out_of_range);
    EXPECT_EQ(count, 7u);
    try
    {
        DataNode::ReadInt("Layer", "top");
        ADD_FAILURE() << "read a word as a layer";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_NE(std::string(error.what()).find("'Layer' holds 'top'"), std::string::npos) << error.what();
    }
}

TEST(Serializer, TheOldFileStaysWholeUntilTheNewOneIsWrittenAndAFailureNamesTheCause)
{
    ScopedTempFolder folder;
    const std::string path = folder.WriteFile("scores.xml", "<Old c=\"\">1</Old>\n");
    {
        Serializer writer(path);
        writer.WriteLeaf(DataNode("New", "2"));
        // Until the document is complete, the old file is untouched.
        EXPECT_EQ(ScopedTempFolder::ReadFile(path), "<Old c=\"\">1</Old>\n");
        // Only Close puts the new text in place of the old; afterwards no ".tmp" file may remain
        // beside it.
        writer.Close();
    }
    EXPECT_EQ(ScopedTempFolder::ReadFile(path), "<New c=\"\">2</New>\n\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // The replace fails (a folder stands where the file goes): the error names the path and why,
    // and no temporary file is left behind.
    const std::string blocked = folder.Path() + "/blocked.xml";
    // The inner folder makes the obstacle non-empty and lets the last check show that the failed
    // write removed nothing.
    std::filesystem::create_directories(blocked + "/inside");
    try
    {
        Serializer writer(blocked);
        writer.WriteLeaf(DataNode("New", "2"));
        // Close is called explicitly so that the failure can arrive as an exception; a destructor
        // is noexcept by default and could not let one out.
        writer.Close();
        ADD_FAILURE() << "wrote over a folder";
    }
    catch (const Tracer::BadFile& error)
    {
        const std::string message = error.what();
        EXPECT_NE(message.find("'" + blocked + "': "), std::string::npos) << message;
        // The reason is the system's own error text, so only a word of it is checked.
        EXPECT_NE(message.find("directory"), std::string::npos) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(blocked + ".tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));

    // A folder that does not exist: the reason comes with the path.
    try
    {
        Serializer missing(folder.Path() + "/no/such/folder/out.xml");
        ADD_FAILURE() << "opened a file in a missing folder";
    }
    catch (const Tracer::BadFile& error)
    {
        // The POSIX text for a missing path must follow the quoted name.
        EXPECT_NE(std::string(error.what()).find("out.xml': No such file or directory"), std::string::npos)
            << error.what();
    }
}
