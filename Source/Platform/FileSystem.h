// The small file-system layer the game needs from its platform: the user's local data folder,
// folder creation and existence, and sorted listings of a folder's files.
#pragma once

#include <string>
#include <vector>

namespace FileSystem
{
// The user's local application-data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME + "/.local/share"; empty when neither is usable.
std::string GetLocalDataFolder();

bool FolderExists(const std::string& path);

// Creates the folder and any missing parents; true when the folder exists afterwards.
bool CreateFolders(const std::string& path);

// Bare names of the regular files directly in folder whose names end in suffix (".png"), sorted
// by name so that loading is reproducible. A missing folder has no files.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& suffix);
}  // namespace FileSystem
