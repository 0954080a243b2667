/*
 * Checks how a high score list lives on disk: what is read from good, damaged and missing files,
 * how a new score is merged in, and what remains when a write fails. The file tests use one path
 * in the fixture's temporary folder and its two neighbours, ".bad" for an unreadable file set
 * aside and ".tmp" for a write in progress. Reading can change the disk too, since a missing list
 * is written with the defaults.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Tracer.h"
#include "GameStates/Menus/HighScores.h"
#include "Engine/ScopedTempFolder.h"

namespace
{
// 45000 / n for n from 1 to 10, cut to whole numbers: 45000 / 7 is 6428.57 and gives 6428.
const HighScoreList kDefaults = {45000, 22500, 15000, 11250, 9000, 7500, 6428, 5625, 5000, 4500};

std::string Read(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ScoreFile(const std::vector<std::string>& texts)
{
    std::string document;
    for (const std::string& text : texts)
        document += "<Score c=\"\">" + text + "</Score>\n";
    return document;
}

class HighScoreFile : public ::testing::Test
{
protected:
    std::string Path() const { return m_folder.Path() + "/GlobalScores.xml"; }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the code under test opens the file.
    void Write(const std::string& text) const { std::ofstream(Path()) << text; }

    ScopedTempFolder m_folder;
};
}  // namespace

TEST(HighScores, DefaultListIsFortyFiveThousandOverOneToTenInIntegers)
{
    EXPECT_EQ(DefaultHighScores(), kDefaults);
    EXPECT_EQ(ScoreToString(6428), "6428");
}

// What the reader makes of the files a player can end up with.
TEST_F(HighScoreFile, ReaderAnswersEveryKindOfFile)
{
    struct Case
    {
        const char* what;
        bool present;
        std::string content;
        HighScoreList expected;
        bool keptAside;
    };
    // One valid entry is enough to accept a file, and bad ones are skipped, here a non-number and
    // one too large for 32 bits; with none valid the file counts as unreadable. Scores come back
    // highest first, whatever their order or element name in the file.
    const std::vector<Case> cases = {
        {"missing", false, "", kDefaults, false},
        {"ascending", true, ScoreFile({"10", "300", "20"}), {300, 20, 10}, false},
        {"malformed XML", true, "<Score c=\"\">12</Sco", kDefaults, true},
        {"empty", true, "", kDefaults, true},
        {"no score at all", true, ScoreFile({"lots", "-5"}), kDefaults, true},
        {"one entry that is no score", true, ScoreFile({"700", "x7", "99999999999"}), {700}, false},
        {"leaves of another name", true, ScoreFile({"5"}) + "<Other c=\"\">8</Other>\n", {8, 5}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so a ".bad" left by one would make the next look as if it
        // had set a file aside.
        std::filesystem::remove(Path());
        std::filesystem::remove(Path() + ".bad");
        if (c.present)
            Write(c.content);
        EXPECT_EQ(ReadHighScores(Path()), c.expected);
        EXPECT_EQ(std::filesystem::exists(Path() + ".bad"), c.keptAside);
        if (c.keptAside)
        {
            EXPECT_EQ(Read(Path() + ".bad"), c.content) << "the unreadable file is kept as it was";
        }
        // Whatever was there, the list file is now readable and gives the same list again.
        EXPECT_EQ(ReadHighScores(Path()), c.expected);
    }
}

TEST_F(HighScoreFile, MissingFileIsWrittenWithTheDefaultsInOrder)
{
    ReadHighScores(Path());
    EXPECT_EQ(Read(Path()), ScoreFile({"45000", "22500", "15000", "11250", "9000", "7500", "6428", "5625", "5000",
                                       "4500"}) + "\n");
}

// Entering a score into the default list.
TEST_F(HighScoreFile, RecordingKeepsTheBestTenDistinctScores)
{
    struct Case
    {
        const char* what;
        int score;
        HighScoreList expected;
    };
    const std::vector<Case> cases = {
        {"between fifth and sixth", 8000, {45000, 22500, 15000, 11250, 9000, 8000, 7500, 6428, 5625, 5000}},
        {"below all", 100, kDefaults},
        {"equal to the fifth", 9000, kDefaults},
        {"equal to the last", 4500, kDefaults},
        {"a new best", 99999, {99999, 45000, 22500, 15000, 11250, 9000, 7500, 6428, 5625, 5000}},
        {"zero", 0, kDefaults},
        {"negative", -40, kDefaults},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts with no file, so the score is entered into the defaults: 8000 lands
        // sixth and pushes 4500 out.
        std::filesystem::remove(Path());
        RecordHighScore(Path(), c.score);
        EXPECT_EQ(ReadHighScores(Path()), c.expected);
    }
}

// A short list is not filled up with defaults: 500, 500, 300 and a new 400 give three scores, and
// recording 300 again changes nothing.
TEST_F(HighScoreFile, ListsShortOfTenGrowBackAndDuplicatesCountOnce)
{
    Write(ScoreFile({"500", "500", "300"}));
    RecordHighScore(Path(), 400);
    EXPECT_EQ(ReadHighScores(Path()), (HighScoreList{500, 400, 300}));
    RecordHighScore(Path(), 300);
    EXPECT_EQ(ReadHighScores(Path()), (HighScoreList{500, 400, 300}));
}

// A write that never finishes (a crash, a full disk) leaves only the temporary file behind; the
// list itself is untouched, and the next write replaces the leftover.
TEST_F(HighScoreFile, InterruptedWriteLeavesTheListAsItWas)
{
    RecordHighScore(Path(), 8000);
    const std::string before = Read(Path());
    std::ofstream(Path() + ".tmp") << "<Score c=\"\">12";  // a write cut off half way
    EXPECT_EQ(ReadHighScores(Path())[5], 8000u);
    EXPECT_EQ(Read(Path()), before);

    // 10000 goes in after 45000, 22500, 15000 and 11250, hence index 4 below.
    RecordHighScore(Path(), 10000);
    EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));
    EXPECT_EQ(ReadHighScores(Path())[4], 10000u);
}

TEST_F(HighScoreFile, WriteThatCannotStartRaisesAndKeepsTheList)
{
    // Makes the list differ from the defaults, so a fall back to them would show in the
    // comparison.
    RecordHighScore(Path(), 8000);
    const std::string before = Read(Path());
    // A folder where the temporary file would go: the write cannot even open it.
    std::filesystem::create_directory(Path() + ".tmp");
    EXPECT_THROW(RecordHighScore(Path(), 30000), Tracer::BadFile);
    EXPECT_EQ(Read(Path()), before);
}
