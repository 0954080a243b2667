// One GPU program built from a vertex and a fragment source file, with the locations of all its
// active uniforms looked up once after linking. Setting a uniform the program does not have (an
// unknown name, or one the GLSL declares but never uses, which the linker drops) raises the
// standard out-of-range error, so a stale name in the drawing code cannot go unnoticed.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Shader
{
public:
    Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader();

    // Reads, compiles and links; problems are printed to standard output and leave an unusable
    // program, never an exception. Returns whether the program linked; when it did not, GetError
    // names the first file that failed and the compiler's or linker's log.
    bool Load(const std::string& vertexPath, const std::string& fragmentPath);
    const std::string& GetError() const { return m_error; }
    void Use() const;
    uint32_t GetProgram() const { return m_program; }
    bool HasUniform(const std::string& name) const { return m_uniforms.count(name) != 0; }
    const std::unordered_map<std::string, int32_t>& GetUniforms() const { return m_uniforms; }

    void SetMat3(const std::string& name, const glm::mat3& value) const;
    void SetInt(const std::string& name, int value) const;
    void SetBool(const std::string& name, bool value) const;
    void SetFloat(const std::string& name, float value) const;
    void SetVec2(const std::string& name, const glm::vec2& value) const;
    void SetVec3(const std::string& name, const glm::vec3& value) const;
    void SetVec4(const std::string& name, const glm::vec4& value) const;
    void SetIVec2(const std::string& name, const glm::ivec2& value) const;
    void SetUVec2(const std::string& name, const glm::uvec2& value) const;
    // A float array uniform (declared as name[n]) from its first element on.
    void SetFloats(const std::string& name, const float* values, int count) const;

private:
    int32_t Location(const std::string& name) const { return m_uniforms.at(name); }

    uint32_t m_program = 0;
    std::unordered_map<std::string, int32_t> m_uniforms;
    std::string m_error;
};
