// Reads a skeleton file (".skel", the text format described in README.md beside this file) into
// a SkeletonModel whose attachments show regions of the given atlas.
#pragma once

#include <memory>
#include <string>

#include "Graphics/Skeleton/Runtime/SkeletonModel.h"
#include "Graphics/Skeleton/Runtime/TextureAtlas.h"

namespace rig
{
class ModelReader
{
public:
    // The current version of the format, the number after "skeleton" on the first line.
    static constexpr int kFormatVersion = 1;

    // The model read from path, or null when the file cannot be read or is malformed; error then
    // says why (with the line number for malformed files). The atlas must outlive the model.
    static std::unique_ptr<SkeletonModel> Load(const std::string& path, const TextureAtlas& atlas,
                                               std::string& error);
    // The same from text in memory; name is used only in error messages.
    static std::unique_ptr<SkeletonModel> Parse(const std::string& text, const std::string& name,
                                                const TextureAtlas& atlas, std::string& error);
};
}  // namespace rig
