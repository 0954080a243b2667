// Loads every ".bank" file of one audio folder ("Assets/Audio/" + folder + "/Banks/"), in name
// order, into the sound manager's audio system and its bank table.
#pragma once

#include <string>

#include "Engine/Data/FolderLoader.h"

class SoundCore;

class SoundLoader : public FolderLoader
{
public:
    static constexpr const char* kAudioRoot = "Assets/Audio/";
    static constexpr const char* kBankFolder = "/Banks/";
    static constexpr const char* kBankExtension = ".bank";

    // Loads one bank file; a bad one raises AudioException naming it.
    class Loader : public FolderLoader::LoaderBase
    {
    public:
        explicit Loader(SoundCore& core) : m_core(core) {}
        void LoadFile(const std::string& folder, const std::string& fileName) override;

    private:
        SoundCore& m_core;
    };

    // Loads the folder's banks at once. audioRoot ends in "/"; the game's is kAudioRoot.
    SoundLoader(SoundCore& core, const std::string& folderName, const std::string& audioRoot = kAudioRoot);
};
