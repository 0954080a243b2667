/*
 * Checks the folder path once at construction, so that LoadAll can hand it on unchanged with each
 * listed name.
 */
#include "Engine/Data/FolderLoader.h"

#include <utility>

#include "Platform/FileSystem.h"

FolderLoader::FolderLoader(std::string folder) : m_folder(std::move(folder))
{
    // The empty test comes first because back() needs a character.
    if (m_folder.empty() || m_folder.back() != '/')
        throw MissingSlash(m_folder);
}

void FolderLoader::LoadAll(const std::string& extension, LoaderBase& loader) const
{
    for (const std::string& fileName : FileSystem::ListFiles(m_folder, extension))
        loader.LoadFile(m_folder, fileName);
}
