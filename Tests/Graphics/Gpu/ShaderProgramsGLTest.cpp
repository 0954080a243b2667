/*
 * Compiles and links shaders in a real GL context and checks how failures and uniform settings
 * come out. ShaderArray loads the whole set and throws on the first failure, while a single Shader
 * returns false and goes on without usable uniforms. The tests that need special sources write
 * them to a temporary folder, load them from there and remove the folder afterwards. Each test
 * creates its GLScene first, because no GL call works without a current context.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <set>
#include <stdexcept>

#include "Graphics/Gpu/Shader.h"
#include "Graphics/Gpu/ShaderArray.h"
#include "Graphics/GraphicsTestSupport.h"

namespace
{
// Every uniform the renderer and the effects set on each program they select.
const std::map<int, std::set<std::string>> kUniformsSet = {
    {ShaderArray::kPrimitive, {"cameraTransform", "transform", "color", "sourceWeight"}},
    {ShaderArray::kTexture, {"cameraTransform", "transform", "color", "ourTexture", "sourceWeight", "textureBox", "pixelToTexture"}},
    {ShaderArray::kScreen, {"image"}},
    {ShaderArray::kBlur, {"image", "horizontal", "sourceRegion", "tapOffsets[0]", "tapWeights[0]"}},
    {ShaderArray::kBloom, {"scene", "glow"}},
    {ShaderArray::kFoldedBlur, {"image", "horizontal", "sourceRegion", "tapOffsets[0]", "tapWeights[0]"}},
    {ShaderArray::kGlowSum, {"fineGlow", "mediumGlow", "wideGlow", "fineRegion", "mediumRegion", "wideRegion", "fineBounds",
                             "mediumBounds", "wideBounds"}},
    {ShaderArray::kBlackAndWhite, {"intensity", "screenTexture"}},
    {ShaderArray::kVignette, {"intensity", "screenTexture"}},
    {ShaderArray::kPause, {"intensity", "image", "time"}},
    {ShaderArray::kPassthrough, {"transform", "color", "ourTexture", "textureBox", "pixelToTexture"}},
    {ShaderArray::kComposite, {"ourTexture"}},
    {ShaderArray::kSpine, {"cameraTransform", "transform", "ourTexture", "sourceWeight"}},
    {ShaderArray::kDebug, {"color"}},
    {ShaderArray::kVortex, {"image", "screenSize", "swirl_amount", "swirl_radius", "swirl_center"}},
};
}  // namespace

// Guards the names shared between C++ and the shader sources: renaming a uniform on one side only
// fails here instead of throwing while a frame is drawn.
TEST(ShaderPrograms, AllEighteenLinkWithEveryUniformTheCodeSets)
{
    GLScene scene;
    ShaderArray shaders;
    // Asserted, because the lookups below need loaded programs. A program with no entry in the map
    // is covered by this count alone.
    ASSERT_EQ(shaders.LoadShaders(), ShaderArray::kCount);
    for (const auto& [id, names] : kUniformsSet)
    {
        // Only uniforms that survive linking are found. GL reports an array under its first
        // element, which is why the map lists names such as tapOffsets[0].
        for (const std::string& name : names)
            EXPECT_TRUE(shaders.Get(id).HasUniform(name)) << ShaderArray::Stem(id) << " lacks " << name;
    }
}

TEST(ShaderPrograms, SettingAnUnknownOrUnusedUniformThrows)
{
    GLScene scene;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("shaders_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // "unused" is declared but never read, so the linker drops it.
    std::ofstream(folder / "fixtureVertex.shader") << "#version 330 core\nlayout (location = 0) in vec3 aPos;\n"
                                                      "uniform float unused;\nvoid main() { gl_Position = vec4(aPos, 1.0); }\n";
    // The colour is read by main, so the linker keeps it. The temporary stream closes at the end
    // of the statement, so the file is complete before Load opens it.
    std::ofstream(folder / "fixtureFrag.shader") << "#version 330 core\nout vec4 FragColor;\nuniform vec4 color;\n"
                                                    "void main() { FragColor = color; }\n";
    Shader shader;
    ASSERT_TRUE(shader.Load((folder / "fixtureVertex.shader").string(), (folder / "fixtureFrag.shader").string()));
    // GL's plain uniform calls write to the program in use, so it is selected before the setters.
    shader.Use();
    EXPECT_NO_THROW(shader.SetVec4("color", {1, 0, 0, 1}));
    // A uniform dropped by the linker and a misspelt name fail alike, since neither is in the
    // linked program.
    EXPECT_THROW(shader.SetFloat("unused", 1.0f), std::out_of_range);
    EXPECT_THROW(shader.SetFloat("colour", 1.0f), std::out_of_range);
    std::filesystem::remove_all(folder);
}

TEST(ShaderPrograms, MissingSourceFilesReportAndLeaveAnUnusableProgram)
{
    GLScene scene;
    // Capturing starts before Load, which prints its errors to standard output as it runs.
    testing::internal::CaptureStdout();
    Shader shader;
    const bool linked = shader.Load("Assets/ShaderSource/noSuchVertex.shader", "Assets/ShaderSource/noSuchFrag.shader");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(linked);
    EXPECT_NE(out.find("ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ"), std::string::npos);
    // The compile error next to the read error shows that Load goes on to the compiler after a
    // failed read.
    EXPECT_NE(out.find("ERROR::SHADER::VERTEX::COMPILATION_FAILED"), std::string::npos);
    // With nothing linked there are no uniforms, so even a setter with an ordinary name throws.
    EXPECT_THROW(shader.SetVec4("color", {1, 1, 1, 1}), std::out_of_range);
}

// Spoils one file of a full copy of the shader set per case, so that the error can only come from
// that file, and checks that the message names it.
TEST(ShaderPrograms, AShaderThatCannotBeReadOrCompiledStopsStartUpNamingTheFileAndTheLog)
{
    GLScene scene;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("shaderset_" + std::to_string(getpid()));
    struct Case
    {
        const char* label;
        std::string broken;      // the file spoiled, relative to the folder
        const char* contents;    // null: removed
        const char* expected;    // in the message
    };
    const Case cases[] = {
        {"missing", "blurFrag.shader", nullptr, "cannot read the shader file '"},
        {"folder", "bloomVertex.shader", "", "cannot read the shader file '"},
        {"does not compile", "vignetteFrag.shader", "#version 330 core\nvoid main() { undefined_call(); }\n",
         "does not compile: "},
    };
    for (const Case& c : cases)
    {
        // The copy is made anew for each case; otherwise the file spoiled before would fail first
        // and hide the current one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator("Assets/ShaderSource"))
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
        const std::filesystem::path spoiled = folder / c.broken;
        std::filesystem::remove(spoiled);
        // Empty contents put a folder in the file's place: the path exists, yet no source can be
        // read from it.
        if (c.contents != nullptr && *c.contents == '\0')
            std::filesystem::create_directories(spoiled);
        else if (c.contents != nullptr)
            std::ofstream(spoiled) << c.contents;
        ShaderArray shaders(folder.string() + "/");
        testing::internal::CaptureStdout();
        std::string message;
        try
        {
            // Only LoadFailed is caught below; another exception type would escape and fail the
            // test.
            shaders.LoadShaders();
        }
        catch (const ShaderArray::LoadFailed& error)
        {
            message = error.what();
        }
        // Ends the capture whether or not loading threw, and before the checks. The text is
        // dropped because the message alone matters.
        testing::internal::GetCapturedStdout();
        ASSERT_FALSE(message.empty()) << c.label << ": loaded";
        // The closing quote pins the end of the path, so a longer file name that merely starts the
        // same would not match.
        EXPECT_NE(message.find(spoiled.string() + "'"), std::string::npos) << c.label << ": " << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.label << ": " << message;
        // Only the case with real source text reaches the compiler; its log must name the
        // undefined function.
        if (c.contents != nullptr && *c.contents != '\0')
        {
            EXPECT_NE(message.find("undefined_call"), std::string::npos) << "the compiler's log: " << message;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(ShaderPrograms, IntegerVectorUniformsReachTheProgram)
{
    GLScene scene;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ivec_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "fixtureVertex.shader") << "#version 330 core\nlayout (location = 0) in vec3 aPos;\n"
                                                      "void main() { gl_Position = vec4(aPos, 1.0); }\n";
    // Both vectors feed the output colour, because an unread uniform would be removed and could
    // not be set.
    std::ofstream(folder / "fixtureFrag.shader")
        << "#version 330 core\nout vec4 FragColor;\nuniform ivec2 cell;\nuniform uvec2 size;\n"
           "void main() { FragColor = vec4(vec2(cell), vec2(size)); }\n";
    Shader shader;
    ASSERT_TRUE(shader.Load((folder / "fixtureVertex.shader").string(), (folder / "fixtureFrag.shader").string()));
    shader.Use();
    shader.SetIVec2("cell", {-3, 7});
    // 4000000000 is above the signed maximum of 2147483647, so it comes back intact only if it is
    // passed as unsigned; the -3 above checks the sign of the other setter.
    shader.SetUVec2("size", {4000000000u, 9u});
    GLint cell[2] = {};
    GLuint size[2] = {};
    // Reads the values from GL itself, so the check does not rely on anything the Shader class
    // remembers.
    glGetUniformiv(shader.GetProgram(), shader.GetUniforms().at("cell"), cell);
    glGetUniformuiv(shader.GetProgram(), shader.GetUniforms().at("size"), size);
    EXPECT_EQ(cell[0], -3);
    EXPECT_EQ(cell[1], 7);
    EXPECT_EQ(size[0], 4000000000u);
    EXPECT_EQ(size[1], 9u);
    EXPECT_THROW(shader.SetIVec2("sizes", {1, 1}), std::out_of_range);
    std::filesystem::remove_all(folder);
}
