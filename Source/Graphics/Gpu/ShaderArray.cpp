/*
 * Turns each shader id into a pair of source paths and builds the programs one after another into
 * m_shaders.
 */
#include "Graphics/Gpu/ShaderArray.h"

namespace
{
// Indexed by the Id values, so the order must match that enum: kComposite, 10, loads
// "QuilletsSimpleShader".
const char* const kStems[ShaderArray::kCount] = {
    "primitive", "texture",     "screen",    "blur",    "bloom",  "BW",     "staticEffect", "vignette",
    "pause",     "passthrough", "QuilletsSimpleShader", "particles", "radialBlur", "spine", "debug", "Vortex",
    "glowSum",   "foldedBlur",
};
}  // namespace

const char* ShaderArray::Stem(int id)
{
    return kStems[id];
}

ShaderArray::ShaderArray(std::string sourceFolder) : m_folder(std::move(sourceFolder)) {}

int ShaderArray::LoadShaders()
{
    int linked = 0;
    for (int id = 0; id < kCount; ++id)
    {
        const std::string stem = m_folder + kStems[id];
        // A throw here leaves the programs before this id loaded.
        if (!m_shaders[id].Load(stem + "Vertex.shader", stem + "Frag.shader"))
            throw LoadFailed(m_shaders[id].GetError());
        ++linked;
    }
    return linked;
}
