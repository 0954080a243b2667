/*
 * Finds the game's per-user folder and builds file paths inside it. Nothing is cached: each call
 * looks the folder up again and creates it if it is missing, so even asking for a file path can
 * touch the disk or throw. The wide-string conversion is independent of this and keeps no state.
 */
#include "Engine/Data/UserDataFolder.h"

#include <cstdint>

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
    // Creation is tried only when the folder is missing; an existing one is used as it is.
    if (!FileSystem::FolderExists(folder) && !FileSystem::CreateFolders(folder))
        throw std::runtime_error(std::string(kCannotCreate) + " The folder '" + folder + "' could not be created.");
    return folder;
}

std::string GetUserDataFilePath(const std::string& fileName)
{
    return GetUserDataFolder() + "/" + fileName;
}

std::string WideToUtf8(const std::wstring& wide)
{
    constexpr std::uint32_t kReplacement = 0xFFFD;
    std::string text;
    // Exact for pure ASCII; other characters take two to four bytes and may make the string grow.
    text.reserve(wide.size());
    for (const wchar_t unit : wide)
    {
        // Where wchar_t is signed, a negative value turns into a huge one here and is caught by
        // the upper limit below.
        auto code = static_cast<std::uint32_t>(unit);
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            code = kReplacement;
        if (code < 0x80)
        {
            text.push_back(static_cast<char>(code));
        }
        else if (code < 0x800)
        {
            // U+00E9 gives C3 A9: the top bits go into the lead byte, the low six into the
            // continuation byte.
            text.push_back(static_cast<char>(0xC0 | (code >> 6)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        else if (code < 0x10000)
        {
            // U+20AC gives E2 82 AC. The replacement character also takes this branch, as EF BF
            // BD.
            text.push_back(static_cast<char>(0xE0 | (code >> 12)));
            text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        else
        {
            // U+1F600 gives F0 9F 98 80.
            text.push_back(static_cast<char>(0xF0 | (code >> 18)));
            text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return text;
}
