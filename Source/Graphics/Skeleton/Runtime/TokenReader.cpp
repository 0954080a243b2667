/*
 * Walks a text line by line and splits each line into tokens, which the getters then hand out as
 * strings or checked numbers. NextLine must return true before tokens are read, and its next call
 * replaces them. Bad input is thrown as FormatError carrying the current line number.
 */
#include "Graphics/Skeleton/Runtime/TokenReader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rig
{
// Only a reference is kept, so the text must outlive the reader.
TokenReader::TokenReader(const std::string& text) : m_text(text) {}

bool TokenReader::ReadFile(const std::string& path, std::string& text)
{
    // A folder opens like a file but fails on the first read with no name in the error.
    std::error_code folderError;
    if (std::filesystem::is_directory(path, folderError))
        return false;
    // Binary mode leaves line endings as they are; NextLine strips the '\r' of "\r\n" itself.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool TokenReader::NextLine()
{
    while (m_position < m_text.size())
    {
        std::size_t end = m_text.find('\n', m_position);
        if (end == std::string::npos)
            end = m_text.size();
        std::string line = m_text.substr(m_position, end - m_position);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // For a last line without '\n' this lands one past the size, which ends the loop on the
        // next call.
        m_position = end + 1;
        // Blank and comment lines count too, so reported numbers match the file.
        ++m_lineNumber;
        Tokenize(line);
        if (!m_tokens.empty())
            return true;
    }
    m_tokens.clear();
    return false;
}

void TokenReader::Tokenize(const std::string& line)
{
    m_tokens.clear();
    std::size_t i = 0;
    while (i < line.size())
    {
        const char c = line[i];
        if (c == ' ' || c == '\t')
        {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        if (c == '"')
        {
            // There are no escapes: the next quote always closes the token, and "" gives an empty
            // token that still counts.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                throw Error("unterminated quoted name");
            m_tokens.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        const std::size_t start = i;
        // A quote or '#' also ends a bare token, so ab"c d" gives two tokens, ab and c d.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#' && line[i] != '"')
            ++i;
        m_tokens.push_back(line.substr(start, i - start));
    }
}

const std::string& TokenReader::Get(std::size_t index) const
{
    if (index >= m_tokens.size())
        throw Error("missing value after '" + m_tokens.back() + "'");
    return m_tokens[index];
}

float TokenReader::GetFloat(std::size_t index) const
{
    const std::string& token = Get(index);
    char* end = nullptr;
    // strtof sets errno on a range error but never clears it, so an old value would look like a
    // failure.
    errno = 0;
    const float value = std::strtof(token.c_str(), &end);
    // The end check refuses trailing characters such as 1.5x. An empty token would pass it, so it
    // is tested separately, and isfinite refuses "inf" and "nan", which strtof accepts.
    if (token.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        throw Error("'" + token + "' is not a number");
    return value;
}

int TokenReader::GetInt(std::size_t index) const
{
    const std::string& token = Get(index);
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(token.c_str(), &end, 10);
    // long can be wider than int, so the int range is checked before the cast. Parsing "12.5"
    // stops at the point and is refused, not truncated.
    if (token.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        throw Error("'" + token + "' is not a whole number");
    return static_cast<int>(value);
}

// Returns the exception instead of throwing it, so callers write throw themselves and can add
// their own wording.
FormatError TokenReader::Error(const std::string& what) const
{
    return FormatError("line " + std::to_string(m_lineNumber) + ": " + what);
}
}  // namespace rig
