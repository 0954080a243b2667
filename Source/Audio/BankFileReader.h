// Reads our text bank description (".bank"; the format is in README.md beside this file) into
// event entries. Checks everything the text alone can tell; the sound files themselves are
// opened by the audio system, which names the bank line of a file that fails.
#pragma once

#include <string>
#include <vector>

#include "Audio/AudioEventDescription.h"

struct BankEventEntry
{
    std::string name;                      // below "event:/"
    std::vector<std::string> samplePaths;  // resolved against the bank's folder, in layer order
    std::vector<int> sampleLines;          // the bank line of each sample
    bool loop = false;
    float volume = 1.0f;
    float fadeOutSeconds = 0.0f;
    std::vector<AudioParameterDefinition> parameters;
    int line = 0;  // of its "event" line
};

class BankFileReader
{
public:
    // Raises AudioException naming the file, and the line for a malformed one.
    static std::vector<BankEventEntry> Read(const std::string& path);
};
