/*
 * Turns two source files into a linked GPU program and a map from uniform names to locations,
 * which the setters use instead of asking GL again. Load passes one error text through reading,
 * compiling and linking, and each stage writes it only while it is empty, so the earliest problem
 * is the one reported. The setters act on the program in use, so Use has to come before them.
 */
#include "Graphics/Gpu/Shader.h"

#include <GL/glew.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "Graphics/Gpu/GlContext.h"

namespace
{
// Characters of a compile or link log that are printed.
constexpr GLsizei kLogLength = 512;
// Longest uniform name read back from the linked program.
constexpr GLsizei kUniformNameLength = 64;

std::string ReadSource(const std::string& path, std::string& error)
{
    std::ifstream file;
    // Set before opening, so that a failed open throws as well and lands in the same handler as a
    // failed read.
    file.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    std::stringstream text;
    try
    {
        // A folder opens like a file and reads as nothing.
        std::error_code folderError;
        // The error code overload does not throw for a missing path; the open below reports that
        // case.
        if (std::filesystem::is_directory(path, folderError))
            throw std::ifstream::failure("a folder");
        file.open(path);
        text << file.rdbuf();
        file.close();
    }
    catch (const std::ifstream::failure&)
    {
        std::cout << "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ" << std::endl;
        if (error.empty())
            error = "cannot read the shader file '" + path + "'";
    }
    return text.str();
}

// Returns the shader name even after a failed compile, so Load can go on to the link step and
// delete both shaders in one place. The printed and stored log is cut to fit kLogLength, including
// its final zero.
GLuint Compile(GLenum kind, const std::string& source, const std::string& path, const char* failureLine,
               std::string& error)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    // A null length array tells GL that the text ends at its zero byte. GL copies the source, so
    // the string need not outlive the call.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[kLogLength] = {};
        glGetShaderInfoLog(shader, kLogLength, nullptr, log);
        std::cout << failureLine << log << std::endl;
        if (error.empty())
            error = "the shader file '" + path + "' does not compile: " + log;
    }
    return shader;
}
}  // namespace

Shader::~Shader()
{
    if (m_program != 0 && HasCurrentGLContext())
        glDeleteProgram(m_program);
}

// Can be called again to reload. The previous program is deleted before the new link result is
// known, so a failed reload does not fall back to it: the uniform map stays empty and the setters
// throw.
bool Shader::Load(const std::string& vertexPath, const std::string& fragmentPath)
{
    m_error.clear();
    const std::string vertexSource = ReadSource(vertexPath, m_error);
    // Runs even when the vertex file could not be read, so both problems are printed while m_error
    // keeps the first.
    const std::string fragmentSource = ReadSource(fragmentPath, m_error);
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, vertexPath,
                                  "ERROR::SHADER::VERTEX::COMPILATION_FAILED\n", m_error);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, fragmentPath,
                                    "ERROR::SHADER::FRAGMENT::COMPILATION_FAILED\n", m_error);

    if (m_program != 0)
        glDeleteProgram(m_program);
    m_uniforms.clear();
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glLinkProgram(m_program);
    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        char log[kLogLength] = {};
        glGetProgramInfoLog(m_program, kLogLength, nullptr, log);
        std::cout << "ERROR::SHADER::PROGRAM::LINKING_FAILED\n" << log << std::endl;
        if (m_error.empty())
            m_error = "the shader files '" + vertexPath + "' and '" + fragmentPath + "' do not link: " + log;
    }
    // While attached, a shader is merely marked for deletion and goes with the program, so this is
    // right after a good or a failed link.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (!linked)
        return false;

    GLint count = 0;
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[kUniformNameLength] = {};
        GLint size = 0;
        GLenum type = 0;
        // GL reports a float array under the name of its first element, such as "weights[0]", and
        // that is the key stored below.
        glGetActiveUniform(m_program, static_cast<GLuint>(i), kUniformNameLength, nullptr, &size, &type, name);
        m_uniforms.emplace(name, glGetUniformLocation(m_program, name));
    }
    return true;
}

void Shader::Use() const
{
    glUseProgram(m_program);
}

void Shader::SetMat3(const std::string& name, const glm::mat3& value) const
{
    // GL_FALSE means no transposing, since glm already stores matrices by column as GL expects.
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

void Shader::SetInt(const std::string& name, int value) const
{
    // Sampler uniforms are set this way too, with the texture unit number as the value.
    glUniform1i(Location(name), value);
}

void Shader::SetBool(const std::string& name, bool value) const
{
    // GLSL booleans have no setter of their own in GL and accept an integer, where 0 is false.
    glUniform1i(Location(name), value ? 1 : 0);
}

void Shader::SetFloat(const std::string& name, float value) const
{
    glUniform1f(Location(name), value);
}

void Shader::SetVec2(const std::string& name, const glm::vec2& value) const
{
    glUniform2f(Location(name), value.x, value.y);
}

void Shader::SetVec3(const std::string& name, const glm::vec3& value) const
{
    glUniform3f(Location(name), value.x, value.y, value.z);
}

void Shader::SetVec4(const std::string& name, const glm::vec4& value) const
{
    glUniform4f(Location(name), value.x, value.y, value.z, value.w);
}

void Shader::SetIVec2(const std::string& name, const glm::ivec2& value) const
{
    glUniform2i(Location(name), value.x, value.y);
}

void Shader::SetUVec2(const std::string& name, const glm::uvec2& value) const
{
    // An unsigned vector needs the unsigned call; glUniform2i on a uvec2 is a GL error and leaves
    // the value unchanged.
    glUniform2ui(Location(name), value.x, value.y);
}

void Shader::SetFloats(const std::string& name, const float* values, int count) const
{
    // The caller passes the bare name: "weights" is looked up as "weights[0]", matching the key
    // from Load. The values pointer must hold at least count floats.
    glUniform1fv(Location(name + "[0]"), count, values);
}
