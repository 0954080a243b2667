/*
 * Checks what a Tracer sends to standard output, standard error and its trace file for different
 * modes, kinds and repeated lines. Most tests build a fresh Tracer, set its mode and kind, write
 * inside a lambda run by CaptureConsole, and compare the captured text exactly. A fresh tracer is
 * in Debug mode with kind Information and drops its lines, so a test that expects output has to
 * raise the mode first. Tests of the file side open a name without extension in a temporary folder
 * and read it back with ".txt" added.
 */
#include "Engine/Core/Tracer.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "Engine/ScopedTempFolder.h"

namespace
{
// Keeps the two streams apart, so a test can show that a line reached one of them and not the
// other.
struct ConsoleOutput
{
    std::string out;
    std::string err;
};

// Runs the writes with both standard streams captured at the file-descriptor level.
template <class Writes>
ConsoleOutput CaptureConsole(Writes writes)
{
    // Both captures start before the writes run. GoogleTest allows one capture per stream at a
    // time, so calls to this helper must not be nested.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    writes();
    ConsoleOutput output;
    // Fetching the text also ends the capture and gives the stream back, so both fetches are
    // needed even when a test looks at one stream only.
    output.out = testing::internal::GetCapturedStdout();
    output.err = testing::internal::GetCapturedStderr();
    return output;
}
}  // namespace

TEST(Tracer, DebugModeDropsLinesAndKeepsOverridesPending)
{
    Tracer tracer;
    const ConsoleOutput output = CaptureConsole([&] {
        tracer.SetKindForLine(Tracer::kKindWarning).WriteText("dropped").EndLine(std::endl);
        // A second dropped line shows that the pending kind outlives more than one EndLine in
        // Debug mode.
        tracer.WriteString("also dropped").EndLine(std::endl);
    });
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
    // Nothing ended a line in a writing mode, so the kind override is still in force.
    EXPECT_EQ(tracer.GetMode(), Tracer::kModeDebug);
    EXPECT_EQ(tracer.GetKind(), Tracer::kKindWarning);
}

TEST(Tracer, ErrorLineOverridesLiftTheModeForOneLine)
{
    Tracer tracer;
    const ConsoleOutput output = CaptureConsole([&] {
        // Verbose lets this single line through although the tracer itself stays in Debug. EndLine
        // then puts back both mode and kind, so "after" is dropped again.
        tracer.SetModeForLine(Tracer::kModeVerbose)
            .SetKindForLine(Tracer::kKindError)
            .WriteText("boom")
            .EndLine(std::endl);
        tracer.WriteText("after").EndLine(std::endl);
    });
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "ERROR!! boom\n");
    EXPECT_EQ(tracer.GetMode(), Tracer::kModeDebug);
    EXPECT_EQ(tracer.GetKind(), Tracer::kKindInformation);
}

TEST(Tracer, RoutesEachKindToItsStreamWithItsPrefix)
{
    struct Case
    {
        int kind;
        const char* out;
        const char* err;
    };
    // Kind 4 has neither a stream nor a prefix, so its line must leave both streams empty.
    const Case cases[] = {
        {Tracer::kKindInformation, "Information: text\n", ""},
        {Tracer::kKindWarning, "", "WARNING! text\n"},
        {Tracer::kKindError, "", "ERROR!! text\n"},
        {4, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // A new tracer for each case keeps the kind and the remembered line of one case from
        // affecting the next, as the text is the same each time.
        Tracer tracer;
        tracer.SetMode(Tracer::kModeRelease).SetKind(c.kind);
        const ConsoleOutput output = CaptureConsole([&] { tracer << "text" << std::endl; });
        EXPECT_EQ(output.out, c.out);
        EXPECT_EQ(output.err, c.err);
    }
}

TEST(Tracer, RepeatedLineShowsOnceAndTheFileKeepsItsCount)
{
    // Locals are destroyed in reverse order, so the tracer goes before the folder that holds its
    // open file.
    ScopedTempFolder folder;
    Tracer tracer;
    tracer.OpenFile(folder.Path() + "/trace");
    tracer.SetMode(Tracer::kModeRelease).SetKind(Tracer::kKindError);
    const ConsoleOutput output = CaptureConsole([&] {
        for (int i = 0; i < 3; ++i)
            tracer << "same" << std::endl;
        tracer << "other" << std::endl;
        tracer << "same" << std::endl;
        tracer << "same" << std::endl;
    });
    // A line counts as a repeat only of the line directly before it. The six writes form runs of
    // 3, 1 and 2, and the console shows the first line of each run, so "same" appears again after
    // "other".
    EXPECT_EQ(output.err, "ERROR!! same\nERROR!! other\nERROR!! same\n");
    // The file is read while the tracer is still alive, so the count of the last run must already
    // be in it. A run of one gets no count.
    EXPECT_EQ(ScopedTempFolder::ReadFile(folder.Path() + "/trace.txt"),
              "ERROR!! same !InternalRepeatCount: '3'!\n"
              "ERROR!! other\n"
              "ERROR!! same !InternalRepeatCount: '2'!\n");
}

TEST(Tracer, EmptyLinesStillCarryTheirPrefix)
{
    Tracer tracer;
    tracer.SetMode(Tracer::kModeRelease);
    // The first line of a fresh tracer used to match its empty "previous line" and vanish.
    const ConsoleOutput output = CaptureConsole([&] {
        tracer.EndLine(std::endl);
        tracer.EndLine(std::endl);
        tracer.SetKindForLine(Tracer::kKindWarning).EndLine(std::endl);
    });
    // The second empty line repeats the first and is not shown. The warning has no text either,
    // yet it is printed, so the kind takes part in the comparison.
    EXPECT_EQ(output.out, "Information: \n");
    EXPECT_EQ(output.err, "WARNING! \n");
}

TEST(Tracer, KindWithoutPrefixGoesToTheFileOnly)
{
    ScopedTempFolder folder;
    Tracer tracer;
    tracer.OpenFile(folder.Path() + "/trace");
    tracer.SetMode(Tracer::kModeVerbose).SetKind(4);
    const ConsoleOutput output = CaptureConsole([&] { tracer << "quiet" << std::endl; });
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
    // Without a prefix the file holds the bare text.
    EXPECT_EQ(ScopedTempFolder::ReadFile(folder.Path() + "/trace.txt"), "quiet\n");
}

TEST(Tracer, NestedLineOverridesRestoreTheValueFromBeforeTheLine)
{
    Tracer tracer;
    tracer.SetMode(Tracer::kModeRelease);
    const ConsoleOutput output = CaptureConsole([&] {
        // The last override decides how the line is printed, but EndLine must restore the value
        // from before the first. Had the second call saved the current value, the kind would end
        // as Warning and the mode as Verbose.
        tracer.SetKindForLine(Tracer::kKindWarning).SetKindForLine(Tracer::kKindError);
        tracer.SetModeForLine(Tracer::kModeVerbose).SetModeForLine(Tracer::kModeRelease);
        tracer << "x" << std::endl;
    });
    EXPECT_EQ(output.err, "ERROR!! x\n");
    EXPECT_EQ(tracer.GetKind(), Tracer::kKindInformation);
    EXPECT_EQ(tracer.GetMode(), Tracer::kModeRelease);
}

TEST(Tracer, FormatsValuesAndIgnoresOtherManipulators)
{
    Tracer tracer;
    tracer.SetMode(Tracer::kModeRelease);
    const ConsoleOutput output = CaptureConsole([&] {
        // Floating-point values are printed with six decimals. 1.5 and -0.25 are exact in binary,
        // so their digits do not depend on rounding.
        tracer.WriteDouble(1.5).WriteText(" ").WriteFloat(-0.25f).WriteText(" ").WriteInt(-7);
        // std::flush must not end the line: the exception message that follows still lands on it,
        // directly after the "s".
        tracer << ' ' << 42u << ' ' << true << ' ' << std::string("s") << std::flush;
        tracer.WriteExceptionMessage(Tracer::InvalidOperation("op")).EndLine(std::endl);
    });
    EXPECT_EQ(output.out, "Information: 1.500000 -0.250000 -7 42 True sInvalid Operation: op\n");
}

TEST(Tracer, BlockGathersLinesIntoOneEntry)
{
    ScopedTempFolder folder;
    Tracer tracer;
    tracer.OpenFile(folder.Path() + "/trace");
    tracer.SetMode(Tracer::kModeRelease);
    const ConsoleOutput output = CaptureConsole([&] {
        // Lines ended inside a block keep their own prefix and get the "!InternalRepeat V!" mark.
        // The block as a whole is what gets counted.
        tracer.BeginBlock();
        tracer << "a" << std::endl;
        tracer << "b" << std::endl;
        tracer.EndBlock();
    });
    const std::string gathered = "Information: a !InternalRepeat V!\nInformation: b !InternalRepeat V!\n";
    EXPECT_EQ(output.out, gathered);
    // Unlike a single line, a block written once still gets its count of 1 in the file.
    EXPECT_EQ(ScopedTempFolder::ReadFile(folder.Path() + "/trace.txt"),
              gathered + " !InternalRepeatCount: '1'!\n");
}

TEST(Tracer, OpenFileRaisesBadFileNamingTheFile)
{
    ScopedTempFolder folder;
    Tracer tracer;
    // The parent folder does not exist, so the file cannot be created. The message must show the
    // name with the ".txt" that OpenFile appends.
    const std::string name = folder.Path() + "/missing/trace";
    try
    {
        tracer.OpenFile(name);
        FAIL() << "no exception";
    }
    catch (const Tracer::BadFile& error)
    {
        EXPECT_EQ(error.GetMessage(), "Could not open/create file '" + name + ".txt'");
    }
}

TEST(Tracer, NamesModesAndKinds)
{
    // Plain numbers are used instead of the constants to pin the numbering itself. Numbers just
    // outside 1 to 3 give an empty name, not an error.
    EXPECT_EQ(Tracer::GetModeName(1), "Debug");
    EXPECT_EQ(Tracer::GetModeName(2), "Release");
    EXPECT_EQ(Tracer::GetModeName(3), "Verbose");
    EXPECT_EQ(Tracer::GetModeName(0), "");
    EXPECT_EQ(Tracer::GetKindName(1), "Information");
    EXPECT_EQ(Tracer::GetKindName(2), "Warning");
    EXPECT_EQ(Tracer::GetKindName(3), "Error");
    EXPECT_EQ(Tracer::GetKindName(4), "");
}

TEST(TracerException, MessagesQuoteTheNamesInvolved)
{
    const std::string name = "Assets/Art/x.png";
    // The exception quotes the name as given, without adding ".txt"; that is left to OpenFile.
    EXPECT_STREQ(Tracer::BadFile(name).what(), "Could not open/create file 'Assets/Art/x.png'");
    EXPECT_STREQ(Tracer::BadFile(name.c_str()).what(), "Could not open/create file 'Assets/Art/x.png'");
    EXPECT_STREQ(Tracer::InvalidOperation("nope").what(), "Invalid Operation: nope");
    // Binding the temporary to a const reference keeps the whole BadFile alive to the end of the
    // test, so reading it through the base is valid.
    const Tracer::Exception& base = Tracer::BadFile(name);
    EXPECT_EQ(base.GetMessage(), "Could not open/create file 'Assets/Art/x.png'");
}
