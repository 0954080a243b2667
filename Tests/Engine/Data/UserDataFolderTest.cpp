/*
 * Checks where per-user data goes and what happens when that place cannot be made. The tests steer
 * GetUserDataFolder through HOME and XDG_DATA_HOME, which belong to the whole process, so the
 * fixture saves them before a test and restores them after it. An absolute XDG_DATA_HOME wins,
 * otherwise .local/share below HOME is used, and a failure surfaces as a runtime_error whose full
 * text is compared. The table test for WideToUtf8 stands apart and needs no environment.
 */
#include "Engine/Data/UserDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "Engine/ScopedTempFolder.h"

namespace
{
const char* const kCannotCreate =
    "Unable to access Application Data path for file writing; base folder structure is not present.";

// Points HOME and XDG_DATA_HOME at test values and puts the real ones back afterwards.
class UserDataFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedHome = Get("HOME");
        m_savedDataHome = Get("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        Set("HOME", m_savedHome);
        Set("XDG_DATA_HOME", m_savedDataHome);
    }

    // An empty optional removes the variable, which is not the same as setting it to "": the tests
    // cover both, and TearDown needs the difference to restore a variable that was unset.
    static void Set(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    // Returns the message of the expected exception. ADD_FAILURE marks the test as failed without
    // leaving the function, so control then reaches the empty return at the end; an exception of
    // another type passes through to the test.
    static std::string ExpectFailure()
    {
        try
        {
            const std::string folder = GetUserDataFolder();
            ADD_FAILURE() << "returned " << folder;
        }
        catch (const std::runtime_error& error)
        {
            return error.what();
        }
        return "";
    }

    ScopedTempFolder m_temp;

private:
    // Copies the value into a string at once, because a later setenv or unsetenv may invalidate
    // the pointer that getenv returned.
    static std::optional<std::string> Get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    std::optional<std::string> m_savedHome;
    std::optional<std::string> m_savedDataHome;
};
}  // namespace

TEST_F(UserDataFolderTest, ChoosesTheLocalDataFolderAndCreatesTheGameFolderWithParents)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> dataHome;  // below the temporary folder, or as given
        std::string expectedBelowTemp;
    };
    const Case cases[] = {
        {"data home", std::string("/deep/data"), "/deep/data/Orbrisk"},
        {"home only", std::nullopt, "/home/.local/share/Orbrisk"},
        {"empty data home", std::string(""), "/home/.local/share/Orbrisk"},
        {"relative data home", std::string("relative/data"), "/home/.local/share/Orbrisk"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Three of the cases expect the same folder below home, so what the case before created
        // has to go or the check that the folder does not exist yet would fail.
        std::filesystem::remove_all(m_temp.Path() + "/home");
        std::filesystem::remove_all(m_temp.Path() + "/deep");
        Set("HOME", m_temp.Path() + "/home");
        // Just the absolute path is moved below the temporary folder: "/deep/data" becomes the
        // temporary path plus "/deep/data". The empty, relative and unset values must reach the
        // code unchanged, since they are what makes it fall back to HOME.
        if (c.dataHome && !c.dataHome->empty() && c.dataHome->front() == '/')
            Set("XDG_DATA_HOME", m_temp.Path() + *c.dataHome);
        else
            Set("XDG_DATA_HOME", c.dataHome);

        const std::string expected = m_temp.Path() + c.expectedBelowTemp;
        ASSERT_FALSE(std::filesystem::exists(expected));
        EXPECT_EQ(GetUserDataFolder(), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));

        // The second call finds the folder and leaves what is in it alone.
        m_temp.WriteFile(c.expectedBelowTemp.substr(1) + "/GlobalScores.xml");
        EXPECT_EQ(GetUserDataFolder(), expected);
        EXPECT_TRUE(std::filesystem::exists(expected + "/GlobalScores.xml"));
    }
}

TEST_F(UserDataFolderTest, FilePathJoinsTheFolderAndTheName)
{
    Set("XDG_DATA_HOME", m_temp.Path());
    EXPECT_EQ(GetUserDataFilePath("GlobalScores.xml"), m_temp.Path() + "/Orbrisk/GlobalScores.xml");
}

TEST_F(UserDataFolderTest, FolderThatCannotBeCreatedRaisesInsteadOfWritingAtTheRoot)
{
    // A file where a folder of the path should be: no user, root included, can create it.
    m_temp.WriteFile("blocker");
    Set("XDG_DATA_HOME", m_temp.Path() + "/blocker/data");
    EXPECT_EQ(ExpectFailure(), std::string(kCannotCreate) + " The folder '" + m_temp.Path() +
                                   "/blocker/data/Orbrisk' could not be created.");

    // The game's folder itself taken by a file.
    Set("XDG_DATA_HOME", m_temp.Path());
    m_temp.WriteFile("Orbrisk");
    EXPECT_EQ(ExpectFailure(),
              std::string(kCannotCreate) + " The folder '" + m_temp.Path() + "/Orbrisk' could not be created.");

    // No usable location at all: the old behaviour returned "" and wrote to "/GlobalScores.xml".
    Set("XDG_DATA_HOME", std::nullopt);
    Set("HOME", std::nullopt);
    EXPECT_EQ(ExpectFailure(), std::string(kCannotCreate) + " Neither XDG_DATA_HOME nor HOME names a folder.");
    EXPECT_THROW(GetUserDataFilePath("GlobalScores.xml"), std::runtime_error);
}

TEST(WideToUtf8, EncodesEveryLengthAndReplacesNonScalarValues)
{
    // One wchar_t holds a whole code point here, which needs the 32-bit wchar_t of Linux. 0xE9
    // shows the split: its top bits 00011 go into 0xC3 and its low six, 101001, into 0xA9. The
    // last row builds its strings by length because a literal would end at the zero.
    const std::pair<std::wstring, std::string> cases[] = {
        {L"", ""},
        {L"Orbrisk/Scores", "Orbrisk/Scores"},
        {std::wstring(1, wchar_t(0x7F)), "\x7F"},
        {std::wstring(1, wchar_t(0xE9)), "\xC3\xA9"},                // two bytes
        {std::wstring(1, wchar_t(0x7FF)), "\xDF\xBF"},
        {std::wstring(1, wchar_t(0x20AC)), "\xE2\x82\xAC"},         // three bytes
        {std::wstring(1, wchar_t(0x1F600)), "\xF0\x9F\x98\x80"},   // four bytes
        {std::wstring(1, wchar_t(0x10FFFF)), "\xF4\x8F\xBF\xBF"},
        {std::wstring(1, wchar_t(0xD800)), "\xEF\xBF\xBD"},         // a surrogate half
        {std::wstring(1, wchar_t(0x110000)), "\xEF\xBF\xBD"},       // beyond Unicode
        {std::wstring(1, wchar_t(0)) + L"a", std::string(1, '\0') + "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideToUtf8(c.first), c.second) << c.second.size();
}
