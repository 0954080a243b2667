// The eighteen GPU programs of the renderer, index = shader id = load order. Each is built from
// "Assets/ShaderSource/" + stem + "Vertex.shader" and stem + "Frag.shader".
#pragma once

#include <array>
#include <string>

#include "Engine/Core/Tracer.h"
#include "Graphics/Gpu/Shader.h"

class ShaderArray
{
public:
    static constexpr int kCount = 18;
    enum Id : int
    {
        kPrimitive = 0,
        kTexture = 1,
        kScreen = 2,
        kBlur = 3,
        kBloom = 4,
        kBlackAndWhite = 5,
        kStaticEffect = 6,
        kVignette = 7,
        kPause = 8,
        kPassthrough = 9,
        kComposite = 10,
        kParticles = 11,
        kRadialBlur = 12,
        kSpine = 13,
        kDebug = 14,
        kVortex = 15,
        kGlowSum = 16,
        kFoldedBlur = 17,
    };

    // The file stem of a program ("primitive" for id 0).
    static const char* Stem(int id);

    explicit ShaderArray(std::string sourceFolder = "Assets/ShaderSource/");
    // A program that cannot be built: the shader file and the compiler's log.
    class LoadFailed : public Tracer::Exception
    {
    public:
        explicit LoadFailed(const std::string& error) : Tracer::Exception("Could not build a shader program: " + error) {}
    };

    // Loads all eighteen programs in id order and returns how many linked (all of them); raises
    // LoadFailed for the first that did not, since drawing without it would fail later with no name.
    int LoadShaders();
    Shader& Get(int id) { return m_shaders.at(id); }
    const Shader& Get(int id) const { return m_shaders.at(id); }

private:
    std::string m_folder;
    std::array<Shader, kCount> m_shaders;
};
