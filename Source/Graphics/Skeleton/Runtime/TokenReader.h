// Splits the runtime's text formats into lines of tokens.
//
// Tokens are separated by spaces or tabs; a token that holds spaces is written in double quotes
// ("run to jump"); '#' outside quotes starts a comment that runs to the end of the line. Lines
// without tokens are skipped. Malformed input raises FormatError with the line number; the
// readers catch it and turn it into their "not found" result with a message.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace rig
{
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TokenReader
{
public:
    explicit TokenReader(const std::string& text);

    // The whole file at path; false when it cannot be opened or read.
    static bool ReadFile(const std::string& path, std::string& text);

    // Moves to the next line that holds tokens; false at the end of the text.
    bool NextLine();
    int GetLineNumber() const { return m_lineNumber; }
    std::size_t GetCount() const { return m_tokens.size(); }
    const std::string& Get(std::size_t index) const;

    // The token at index read as a number; FormatError names the line and the token otherwise.
    float GetFloat(std::size_t index) const;
    int GetInt(std::size_t index) const;

    // A FormatError whose message starts with "line N: ".
    FormatError Error(const std::string& what) const;

private:
    void Tokenize(const std::string& line);

    const std::string& m_text;
    std::size_t m_position = 0;
    int m_lineNumber = 0;
    std::vector<std::string> m_tokens;
};
}  // namespace rig
