// A fresh folder under the system's temporary folder, removed with everything in it at the end of
// the test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScopedTempFolder
{
public:
    ScopedTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbrisk-test-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        m_path = made ? made : "";
    }
    ~ScopedTempFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::string& Path() const { return m_path; }

    // Writes a small file below the folder and returns its path.
    std::string WriteFile(const std::string& relativePath, const std::string& text = "x") const
    {
        const std::string path = m_path + "/" + relativePath;
        std::ofstream(path) << text;
        return path;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};
