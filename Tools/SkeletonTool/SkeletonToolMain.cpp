// skeleton_tool <output folder>: writes "<skeleton>.skel" and "<skeleton>.atlas" for every
// skeleton of the game, and reads each back with the game's own runtime so that a rig the game
// could not load fails the build instead of the level.
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "CharacterSheets.h"
#include "Graphics/Skeleton/Runtime/ModelReader.h"
#include "Rigs.h"

namespace
{
// Holds one builder per skeleton name, and the keys must match the names in the character sheets.
// The player and the ghost share a builder, so a change to BuildPlayerRig alters both.
const std::map<std::string, std::function<void(RigBuilder&)>>& Builders()
{
    // Built once, on the first call. Handing out the same map each time is what lets main compare
    // an iterator from one call with the end() of another.
    static const std::map<std::string, std::function<void(RigBuilder&)>> builders = {
        {"player", BuildPlayerRig},    {"ghost", BuildPlayerRig},       {"swarmer", BuildSwarmerRig},
        {"flypather", BuildFlypatherRig}, {"jumper", BuildJumperRig},    {"crawler", BuildCrawlerRig},
        {"triangle", BuildTriangleRig}, {"crawlker", BuildCrawlkerRig}, {"turret", BuildTurretRig},
        {"moros", BuildMorosRig},
    };
    return builders;
}

void WriteFile(const std::string& path, const std::string& text)
{
    // If the open fails, the stream stays in its failed state through the write, so the single
    // test below reports that case too.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file)
        throw std::runtime_error("could not write '" + path + "'");
}

// Parses both texts from memory and throws on the first problem. The atlas comes first because the
// skeleton parser takes it as an argument.
void Check(const std::string& skeleton, const std::string& atlasText, const std::string& skeletonText)
{
    std::string error;
    const auto atlas = rig::TextureAtlas::Parse(atlasText, skeleton + ".atlas", nullptr, error);
    if (!atlas)
        throw std::runtime_error(error);
    const auto model = rig::ModelReader::Parse(skeletonText, skeleton + ".skel", *atlas, error);
    if (!model)
        throw std::runtime_error(error);
    // A model can parse and still hold no animation, so that case needs its own test.
    if (model->GetClips().empty())
        throw std::runtime_error(skeleton + " has no clip");
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: skeleton_tool <output folder>\n");
        return 2;
    }
    try
    {
        const std::string folder = argv[1];
        for (const sheets::Character& character : sheets::Characters())
        {
            const auto builder = Builders().find(character.skeleton);
            if (builder == Builders().end())
                throw std::runtime_error("no rig for the skeleton '" + character.skeleton + "'");
            RigBuilder rig(character);
            builder->second(rig);
            const std::string atlasText = rig.AtlasText();
            const std::string skeletonText = rig.SkeletonText();
            // Checking before either write means a rig that fails leaves its own files on disk as
            // they were. Characters handled earlier in the loop have already been written.
            Check(character.skeleton, atlasText, skeletonText);
            WriteFile(folder + "/" + character.skeleton + ".atlas", atlasText);
            WriteFile(folder + "/" + character.skeleton + ".skel", skeletonText);
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "skeleton_tool: %s\n", e.what());
        // A failed rig or write exits with 1, while a wrong command line exits with 2.
        return 1;
    }
    return 0;
}
