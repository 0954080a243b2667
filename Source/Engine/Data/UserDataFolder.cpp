#include "Engine/Data/UserDataFolder.h"

#include <stdexcept>

#include "Engine/Core/Tracer.h"
#include "Platform/FileSystem.h"

namespace
{
const char* const kGameFolder = "/Orbrisk";
const char* const kNoUserDirectory = "Unable to access the User Directory.";
const char* const kCannotCreate =
    "Unable to access Application Data path for file writing; base folder structure is not present.";
}  // namespace

std::string GetUserDataFolder()
{
    const std::string base = FileSystem::GetLocalDataFolder();
    if (base.empty())
    {
        // Dropped in the tracer's default mode; the exception carries the failure.
        GetActiveTracer().SetKindForLine(Tracer::kKindError).WriteText(kNoUserDirectory).EndLine(std::endl);
        throw std::runtime_error(std::string(kCannotCreate) +
                                 " Neither XDG_DATA_HOME nor HOME names a folder.");
    }
    const std::string folder = base + kGameFolder;
    if (!FileSystem::FolderExists(folder) && !FileSystem::CreateFolders(folder))
        throw std::runtime_error(std::string(kCannotCreate) + " The folder '" + folder + "' could not be created.");
    return folder;
}

std::string GetUserDataFilePath(const std::string& fileName)
{
    return GetUserDataFolder() + "/" + fileName;
}
