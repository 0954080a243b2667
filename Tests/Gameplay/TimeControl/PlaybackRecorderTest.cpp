/*
 * Drives the playback recorder from start to save and reads the written file back from disk. The
 * fixture points the user-data folder at a temporary one and installs an engine whose total time
 * the tests set by hand, so timestamps are exact. Signals travel through the event system and are
 * delivered at once, which is how they reach a running recording. That recording is global state:
 * it begins with a start call, ends only with a save that succeeds, and would otherwise carry over
 * from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Engine/Data/DataNode.h"
#include "Engine/Engine.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/ScopedTempFolder.h"
#include "Engine/Core/Tracer.h"
#include "Gameplay/Input/ActionSignal.h"
#include "Gameplay/TimeControl/PlaybackRecorder.h"

namespace
{
namespace fs = std::filesystem;

// A windowless engine, and the user-data folder moved into a fresh temporary folder.
class RecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_base.Path().empty());
        const char* old = std::getenv("XDG_DATA_HOME");
        // The text is copied because setenv may invalidate the pointer getenv returned. A null
        // pointer here means the variable was not set, which TearDown restores by unsetting it.
        m_oldDataHome = old ? std::make_unique<std::string>(old) : nullptr;
        setenv("XDG_DATA_HOME", m_base.Path().c_str(), 1);
        SetEngine(m_engine.get());
        // Delivers signals still queued from earlier, before a recording starts, so that they
        // cannot end up in this test's file.
        EventSystem<ActionSignal>::Instance().Dispatch();
    }

    void TearDown() override
    {
        // A recording left by a failed expectation must not leak into the next test.
        if (IsPlaybackRecording())
        {
            try
            {
                // Saving is what ends a recording. It has to happen while the variable still names
                // the temporary folder, or the leftover file would land in the real user-data
                // folder.
                SavePlaybackRecording();
            }
            catch (const Tracer::Exception&)
            {
            }
        }
        // The fixture's engine is destroyed after TearDown, so the global pointer is cleared first
        // and never dangles.
        SetEngine(nullptr);
        if (m_oldDataHome)
            setenv("XDG_DATA_HOME", m_oldDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    // Sends a signal at the given total time and delivers it.
    void SendAt(float seconds, ActionSignal signal)
    {
        // The clock is set before sending, and the signal is delivered before the next call can
        // move the clock, so each entry gets its own time.
        m_engine->GetTotalTime() = seconds;
        EventSystem<ActionSignal>::Send(signal);
        EventSystem<ActionSignal>::Instance().Dispatch();
    }

    fs::path Folder() const { return fs::path(m_base.Path()) / "Orbrisk"; }

    // Declared first so that it is removed last, after the engine.
    ScopedTempFolder m_base;
    std::unique_ptr<Engine> m_engine = std::make_unique<Engine>();
    std::unique_ptr<std::string> m_oldDataHome;
};

TEST_F(RecorderTest, WritesEverySignalWithItsTimeInOrder)
{
    StartPlaybackRecording();
    ASSERT_TRUE(IsPlaybackRecording());
    SendAt(0.5f, ActionSignal::Jump);
    SendAt(1.25f, ActionSignal::Pound);
    SendAt(2.0f, ActionSignal::MoveLeft);
    const std::string path = SavePlaybackRecording();
    EXPECT_FALSE(IsPlaybackRecording());

    const std::string name = fs::path(path).filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(PlaybackRecording-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.txt)")))
        << name;
    EXPECT_EQ(fs::path(path).parent_path(), Folder());

    const DataNodeLists document = LoadDataFile(path);
    ASSERT_EQ(document.groups.size(), 1u);
    const DataNode& root = document.groups[0];
    EXPECT_EQ(root.GetName(), "PlaybackRecording");
    ASSERT_NE(root.FindAttribute("Date"), nullptr);
    EXPECT_TRUE(std::regex_match(*root.FindAttribute("Date"),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    const std::pair<const char*, const char*> expected[] = {
        {"Jump", "0.500000"}, {"", "1.250000"}, {"MoveLeft", "2.000000"}};
    // A fatal check, since the loop below indexes three leaves.
    ASSERT_EQ(root.GetLeaves().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const DataNode& leaf = root.GetLeaves()[i];
        EXPECT_EQ(leaf.GetName(), "Data");
        ASSERT_NE(leaf.FindAttribute("action"), nullptr);
        EXPECT_EQ(*leaf.FindAttribute("action"), expected[i].first);
        EXPECT_EQ(*leaf.FindAttribute("timestamp"), expected[i].second);
        EXPECT_EQ(leaf.GetValue(), "");
    }

    // Signals after the save are not recorded anywhere.
    SendAt(3.0f, ActionSignal::Dash);
    // The file is loaded again from disk: the late Dash must not have been appended to the three
    // entries.
    EXPECT_EQ(LoadDataFile(path).groups[0].GetLeaves().size(), 3u);
}

TEST_F(RecorderTest, AnEmptyRecordingWritesTheRootAlone)
{
    StartPlaybackRecording();
    const std::string path = SavePlaybackRecording();
    const std::string text = ScopedTempFolder::ReadFile(path);
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(<PlaybackRecording Date="[^"]+" p=""/>)"))) << text;
    // The match is case-sensitive and exact, so the root's Date attribute does not count as a Data
    // entry.
    EXPECT_EQ(text.find("Data"), std::string::npos);
}

TEST_F(RecorderTest, StartingTwiceKeepsTheFirstRecording)
{
    StartPlaybackRecording();
    SendAt(1.0f, ActionSignal::Jump);
    // This second start is ignored. Had it begun afresh, the Jump at 1.0 would be lost and the
    // file would hold one entry instead of two.
    StartPlaybackRecording();
    SendAt(2.0f, ActionSignal::Dash);
    const std::string path = SavePlaybackRecording();
    EXPECT_EQ(LoadDataFile(path).groups[0].GetLeaves().size(), 2u);
}

TEST_F(RecorderTest, SavingWithoutARecordingWritesNothing)
{
    EXPECT_EQ(SavePlaybackRecording(), "");
    // Passes if the folder was never created as well as if it exists but is empty.
    EXPECT_FALSE(fs::exists(Folder()) && !fs::is_empty(Folder()));
}

TEST_F(RecorderTest, AFileThatCannotBeWrittenKeepsTheRecording)
{
    // Folders in the place of this second's and the next second's file names.
    const std::time_t now = std::time(nullptr);
    fs::create_directories(Folder());
    std::vector<fs::path> blockers;
    // The file name is stamped to the second when saving, so the clock may tick over between here
    // and the save; blocking both names covers that.
    for (std::time_t when : {now, now + 1})
    {
        std::tm local{};
        localtime_r(&when, &local);
        char name[64];
        std::strftime(name, sizeof name, "PlaybackRecording-%Y-%m-%d-%H-%M-%S.txt", &local);
        blockers.push_back(Folder() / name);
        // A directory under the file's name makes opening it for writing fail, whatever
        // permissions the test runs with.
        fs::create_directory(blockers.back());
    }
    StartPlaybackRecording();
    SendAt(1.0f, ActionSignal::Jump);
    EXPECT_THROW(SavePlaybackRecording(), Tracer::BadFile);
    EXPECT_TRUE(IsPlaybackRecording());
    // Sent after the failed save, to show that the kept recording still listens and is not just
    // held in memory.
    SendAt(2.0f, ActionSignal::Dash);

    // Once the file can be written, nothing recorded is missing.
    for (const fs::path& blocker : blockers)
        fs::remove(blocker);
    // Two entries prove both halves: the Jump from before the failure was kept and the Dash from
    // after it was added.
    const std::string path = SavePlaybackRecording();
    EXPECT_EQ(LoadDataFile(path).groups[0].GetLeaves().size(), 2u);
}
} // namespace
