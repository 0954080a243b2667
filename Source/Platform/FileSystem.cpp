/*
 * Answers folder questions through std::filesystem and the environment, turning failures into
 * empty or false results with error codes. The data folder is only computed here, not created.
 */
#include "Platform/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// The XDG base-directory default below the home folder.
const char* const kDefaultDataBelowHome = "/.local/share";

std::string GetVariable(const char* name)
{
    // Unset and empty variables both come back as an empty string, so callers need one test.
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

namespace FileSystem
{
std::string GetLocalDataFolder()
{
    // Relative values are invalid by the XDG rules and would depend on the working folder.
    const std::string dataHome = GetVariable("XDG_DATA_HOME");
    if (!dataHome.empty() && dataHome.front() == '/')
        return dataHome;
    const std::string home = GetVariable("HOME");
    if (!home.empty() && home.front() == '/')
        return home + kDefaultDataBelowHome;
    return "";
}

bool FolderExists(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool CreateFolders(const std::string& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    // The outcome is judged by the folder's presence, not by the error code, so a folder that
    // already existed counts as success.
    return FolderExists(path);
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& suffix)
{
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error)
        return names;
    for (const fs::directory_entry& entry : entries)
    {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
            continue;
        const std::string name = entry.path().filename().string();
        // The size test comes first because the subtraction is unsigned and would wrap for a
        // shorter name. For "a.png" and ".png" the comparison starts at 5 - 4 = 1.
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(name);
    }
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace FileSystem
