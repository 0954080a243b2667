// Reading our text bank files: what a good bank gives, and the error of each malformed one.
#include <string>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "Audio/AudioException.h"
#include "Audio/BankFileReader.h"

namespace
{
// Two events in one bank: the first sets nothing but a sample and so shows the defaults, the
// second sets each option.
TEST(BankFileReader, ReadsEventsWithTheirDefaultsCommentsAndLayers)
{
    TempFolder folder;
    // The indentation differs between the events on purpose of no rule: four spaces and two both
    // have to read the same.
    const std::string path = folder.WriteText("Banks/Good.bank",
                                              "# a comment\n"
                                              "\n"
                                              "event SFX/one\n"
                                              "    sample ../Sounds/one shot.wav\n"
                                              "end\n"
                                              "event music/two\n"
                                              "  sample ../Sounds/a.flac\n"
                                              "  sample /abs/b.flac\n"
                                              "  loop yes\n"
                                              "  volume 0.25\n"
                                              "  fadeout 1.5\n"
                                              "  parameter glitch 0 1 0.5 glitch\n"
                                              "  parameter size -1 1 0 none\n"
                                              "end\n");
    const std::vector<BankEventEntry> events = BankFileReader::Read(path);
    ASSERT_EQ(events.size(), 2u);

    EXPECT_EQ(events[0].name, "SFX/one");
    EXPECT_EQ(events[0].line, 3);
    // A relative sample path is joined to the bank's own folder with its ".." left unresolved, and
    // the space in the file name belongs to the path.
    EXPECT_EQ(events[0].samplePaths, std::vector<std::string>{folder.Path() + "Banks/../Sounds/one shot.wav"});
    EXPECT_FALSE(events[0].loop);
    EXPECT_EQ(events[0].volume, 1.0f);
    EXPECT_EQ(events[0].fadeOutSeconds, 0.0f);
    EXPECT_TRUE(events[0].parameters.empty());

    const BankEventEntry& two = events[1];
    // An absolute path is kept as written, and the samples stay in the order of the file.
    EXPECT_EQ(two.samplePaths, (std::vector<std::string>{folder.Path() + "Banks/../Sounds/a.flac", "/abs/b.flac"}));
    EXPECT_EQ(two.sampleLines, (std::vector<int>{7, 8}));
    EXPECT_TRUE(two.loop);
    EXPECT_EQ(two.volume, 0.25f);
    EXPECT_EQ(two.fadeOutSeconds, 1.5f);
    // An assertion, because the lines below index both parameters.
    ASSERT_EQ(two.parameters.size(), 2u);
    EXPECT_EQ(two.parameters[0].name, "glitch");
    EXPECT_EQ(two.parameters[0].defaultValue, 0.5f);
    EXPECT_EQ(two.parameters[0].effect, AudioParameterEffect::Glitch);
    EXPECT_EQ(two.parameters[1].minimum, -1.0f);
    EXPECT_EQ(two.parameters[1].effect, AudioParameterEffect::None);
}

TEST(BankFileReader, AMissingFileIsNamed)
{
    try
    {
        // Reaching the line after this call means that nothing was thrown.
        BankFileReader::Read("No/Such.bank");
        FAIL() << "a missing bank was read";
    }
    catch (const AudioException& error)
    {
        EXPECT_STREQ(error.what(), "AUDIO ERROR: Could not open the bank file 'No/Such.bank'.");
    }
}

// Each text is read from its own file, and the whole message is compared: path, line and reason.
TEST(BankFileReader, AMalformedBankNamesItsFileLineAndFault)
{
    // The line is counted from 1, and the reason is the part of the message that follows the line
    // number.
    struct Case
    {
        const char* text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"event a\n sample x.wav\n pitch 2\nend\n", 3, "unknown keyword 'pitch'."},
        {"sample x.wav\n", 1, "'sample' outside an event."},
        {"event a\n sample x.wav\nevent b\n", 3, "'event' inside the event 'a' of line 1; close it with 'end' first."},
        {"# comment\nevent a\n sample x.wav\n", 2, "the event 'a' has no 'end'."},
        {"event a\nend\n", 2, "the event 'a' has no sample."},
        {"event\n", 1, "'event' takes 1 value(s), found 0."},
        {"event a b\n", 1, "'event' takes 1 value(s), found 2."},
        {"event a\n sample\n", 2, "'sample' needs a file name."},
        {"event a\n volume loud\n", 2, "the volume 'loud' is not a number."},
        {"event a\n volume 0.5x\n", 2, "the volume '0.5x' is not a number."},
        {"event a\n volume nan\n", 2, "the volume 'nan' is not a number."},
        {"event a\n volume inf\n", 2, "the volume 'inf' is not a number."},
        {"event a\n fadeout -1\n", 2, "the fade-out time '-1' is negative."},
        {"event a\n loop maybe\n", 2, "'loop' is 'yes' or 'no', not 'maybe'."},
        {"event a\n parameter d 0 30 0\n", 2, "'parameter' takes 5 value(s), found 4."},
        {"event a\n parameter d 30 0 0 distance\n", 2, "the parameter 'd' needs a minimum below its maximum."},
        {"event a\n parameter d 0 30 40 distance\n", 2, "the default of the parameter 'd' lies outside its range."},
        {"event a\n parameter d 0 30 0 loud\n", 2, "the parameter effect 'loud' is not 'none', 'distance' or 'glitch'."},
        {"event a\n parameter d 0 1 0 none\n parameter d 0 1 0 none\n", 3, "the event 'a' declares the parameter 'd' twice."},
        {"event a\n parameter g 0 1 0 glitch\n parameter h 0 1 0 glitch\n", 3,
         "the event 'a' has a second glitch parameter; one switch chooses its layers."},
        {"event a\n sample x.wav\n parameter g 0 1 0 glitch\nend\n", 4,
         "the glitch parameter of the event 'a' switches between two samples; it has 1."},
        {"event a\n sample x.wav\nend\nevent a\n", 4, "the event 'a' is already declared on line 1."},
    };
    for (const Case& c : cases)
    {
        // Prints the bank's text with a failure, which tells the cases apart.
        SCOPED_TRACE(c.text);
        // A new folder for each case, deleted at the end of the iteration, so no bank sees the
        // file of the one before.
        TempFolder folder;
        const std::string path = folder.WriteText("Bad.bank", c.text);
        // An accepted bank adds a failure without leaving the test, so the remaining cases still
        // run.
        try
        {
            BankFileReader::Read(path);
            ADD_FAILURE() << "the bank was accepted";
        }
        catch (const AudioException& error)
        {
            // The path is only known at run time, so the expected message is put together here.
            EXPECT_EQ(error.GetMessage(), "AUDIO ERROR: Bad bank file '" + path + "' line " + std::to_string(c.line) +
                                              ": " + c.reason);
        }
    }
}
}  // namespace
