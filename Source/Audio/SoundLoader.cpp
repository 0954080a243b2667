/*
 * Builds the bank folder's path and runs the nested Loader over it, which loads each bank into the
 * core's system.
 */
#include "Audio/SoundLoader.h"

#include "Audio/AudioSystem.h"
#include "Audio/SoundCore.h"

void SoundLoader::Loader::LoadFile(const std::string& folder, const std::string& fileName)
{
    const std::string path = folder + fileName;
    AudioBank& bank = m_core.GetSystem().LoadBankFile(path);
    // Not reached when the load throws, so a failed bank gets no entry.
    m_core.GetBanks()[path] = &bank;
}

SoundLoader::SoundLoader(SoundCore& core, const std::string& folderName, const std::string& audioRoot)
    : FolderLoader(audioRoot + folderName + kBankFolder)
{
    Loader loader(core);
    LoadAll(kBankExtension, loader);
}
