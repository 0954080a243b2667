/*
 * Turns the text of one bank file into a list of event entries, or throws at the first fault with
 * the file and line. Read walks the lines once and lets the first word of each choose the step.
 * Settings collect in one current entry, which joins the result only at 'end', after
 * CheckComplete. The helpers take the shared BankCursor for their messages, so Read advances its
 * line before parsing anything.
 */
#include "Audio/BankFileReader.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Audio/AudioException.h"

namespace
{
const char* const kCommentStart = "#";

// The reading position, for messages that name the file and the line.
struct BankCursor
{
    const std::string& path;
    int line = 0;

    // Being noreturn lets ParseYesNo and ParseEffect end in this call without returning a value.
    [[noreturn]] void Fail(const std::string& reason) const
    {
        throw AudioException("Bad bank file '" + path + "' line " + std::to_string(line) + ": " + reason);
    }
};

// Any whitespace separates words, so the carriage return of a Windows line ending vanishes here
// and a blank line gives an empty list.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

// Everything after the keyword, without the blanks around it (file names may hold blanks).
std::string RestOfLine(const std::string& text, const std::string& keyword)
{
    // The keyword is the line's first word, so the first match is the keyword itself even when the
    // file name repeats it.
    const std::size_t start = text.find(keyword) + keyword.size();
    const std::size_t first = text.find_first_not_of(" \t", start);
    // Only this search skips a carriage return. For 'sample' followed directly by one, first is 6
    // and last is 5, so the length is 0 and the result is empty.
    const std::size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The count includes the keyword: 'volume 0.5' is 2 words, though the message would speak of 1
// value.
void ExpectWordCount(const BankCursor& cursor, const std::vector<std::string>& words, std::size_t count)
{
    if (words.size() != count)
        cursor.Fail("'" + words[0] + "' takes " + std::to_string(count - 1) + " value(s), found " +
                    std::to_string(words.size() - 1) + ".");
}

float ParseNumber(const BankCursor& cursor, const std::string& text, const char* what)
{
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // strtof stops at the first character it cannot use, so '1.5x' leaves end on the x and is
    // refused. 'nan', 'inf' and an overflow such as '1e99' do parse; isfinite turns them away, so
    // the range checks never meet a NaN.
    if (text.empty() || *end != '\0' || !std::isfinite(value))
        cursor.Fail(std::string("the ") + what + " '" + text + "' is not a number.");
    return value;
}

float ParseNonNegative(const BankCursor& cursor, const std::string& text, const char* what)
{
    const float value = ParseNumber(cursor, text, what);
    if (value < 0.0f)
        cursor.Fail(std::string("the ") + what + " '" + text + "' is negative.");
    return value;
}

bool ParseYesNo(const BankCursor& cursor, const std::string& text)
{
    if (text == "yes")
        return true;
    if (text == "no")
        return false;
    cursor.Fail("'loop' is 'yes' or 'no', not '" + text + "'.");
}

AudioParameterEffect ParseEffect(const BankCursor& cursor, const std::string& text)
{
    if (text == "none")
        return AudioParameterEffect::None;
    if (text == "distance")
        return AudioParameterEffect::Distance;
    if (text == "glitch")
        return AudioParameterEffect::Glitch;
    cursor.Fail("the parameter effect '" + text + "' is not 'none', 'distance' or 'glitch'.");
}

// Reads a line such as 'parameter speed 0 100 50 none'. The new parameter is not in the event's
// list yet, so the loop compares it only with earlier ones.
AudioParameterDefinition ParseParameter(const BankCursor& cursor, const std::vector<std::string>& words,
                                        const BankEventEntry& event)
{
    ExpectWordCount(cursor, words, 6);
    AudioParameterDefinition parameter;
    parameter.name = words[1];
    parameter.minimum = ParseNumber(cursor, words[2], "minimum");
    parameter.maximum = ParseNumber(cursor, words[3], "maximum");
    parameter.defaultValue = ParseNumber(cursor, words[4], "default");
    parameter.effect = ParseEffect(cursor, words[5]);
    if (!(parameter.minimum < parameter.maximum))
        cursor.Fail("the parameter '" + parameter.name + "' needs a minimum below its maximum.");
    if (parameter.defaultValue < parameter.minimum || parameter.defaultValue > parameter.maximum)
        cursor.Fail("the default of the parameter '" + parameter.name + "' lies outside its range.");
    for (const AudioParameterDefinition& other : event.parameters)
    {
        if (other.name == parameter.name)
            cursor.Fail("the event '" + event.name + "' declares the parameter '" + parameter.name + "' twice.");
        // Only glitch is limited to one per event; several parameters may share 'none' or
        // 'distance'.
        if (other.effect == AudioParameterEffect::Glitch && parameter.effect == AudioParameterEffect::Glitch)
            cursor.Fail("the event '" + event.name + "' has a second glitch parameter; one switch chooses its layers.");
    }
    return parameter;
}

// Runs at 'end' because samples may follow the parameter lines, so the two-sample rule cannot be
// judged earlier.
void CheckComplete(const BankCursor& cursor, const BankEventEntry& event)
{
    if (event.samplePaths.empty())
        cursor.Fail("the event '" + event.name + "' has no sample.");
    for (const AudioParameterDefinition& parameter : event.parameters)
    {
        if (parameter.effect == AudioParameterEffect::Glitch && event.samplePaths.size() != 2)
            cursor.Fail("the glitch parameter of the event '" + event.name + "' switches between two samples; it has " +
                        std::to_string(event.samplePaths.size()) + ".");
    }
}

// Keeps the slash so that a file name can be appended directly: 'banks/ui.bank' gives 'banks/',
// and 'ui.bank' gives an empty string.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

std::vector<BankEventEntry> BankFileReader::Read(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw AudioException("Could not open the bank file '" + path + "'.");

    const std::string folder = FolderOf(path);
    std::vector<BankEventEntry> events;
    BankEventEntry current;
    bool inEvent = false;
    BankCursor cursor{path};
    std::string text;
    while (std::getline(file, text))
    {
        ++cursor.line;
        const std::vector<std::string> words = SplitWords(text);
        // The mark counts only at the start of the first word. In 'loop yes # note' the extra
        // words are taken as values and the line is refused.
        if (words.empty() || words[0].rfind(kCommentStart, 0) == 0)
            continue;
        const std::string& keyword = words[0];
        if (keyword == "event")
        {
            if (inEvent)
                cursor.Fail("'event' inside the event '" + current.name + "' of line " + std::to_string(current.line) +
                            "; close it with 'end' first.");
            ExpectWordCount(cursor, words, 2);
            for (const BankEventEntry& other : events)
            {
                if (other.name == words[1])
                    cursor.Fail("the event '" + words[1] + "' is already declared on line " +
                                std::to_string(other.line) + ".");
            }
            current = BankEventEntry();
            current.name = words[1];
            current.line = cursor.line;
            inEvent = true;
            continue;
        }
        if (!inEvent)
            cursor.Fail("'" + keyword + "' outside an event.");
        if (keyword == "sample")
        {
            const std::string samplePath = RestOfLine(text, keyword);
            if (samplePath.empty())
                cursor.Fail("'sample' needs a file name.");
            // A leading slash keeps the path as written; otherwise 'click.wav' in 'banks/ui.bank'
            // becomes 'banks/click.wav'. Path and line share an index, so both vectors must grow
            // together.
            current.samplePaths.push_back(samplePath[0] == '/' ? samplePath : folder + samplePath);
            current.sampleLines.push_back(cursor.line);
        }
        else if (keyword == "loop")
        {
            ExpectWordCount(cursor, words, 2);
            // A repeated 'loop', 'volume' or 'fadeout' overwrites the earlier value; one left out
            // keeps the entry's default.
            current.loop = ParseYesNo(cursor, words[1]);
        }
        else if (keyword == "volume")
        {
            ExpectWordCount(cursor, words, 2);
            current.volume = ParseNonNegative(cursor, words[1], "volume");
        }
        else if (keyword == "fadeout")
        {
            ExpectWordCount(cursor, words, 2);
            current.fadeOutSeconds = ParseNonNegative(cursor, words[1], "fade-out time");
        }
        else if (keyword == "parameter")
        {
            current.parameters.push_back(ParseParameter(cursor, words, current));
        }
        else if (keyword == "end")
        {
            ExpectWordCount(cursor, words, 1);
            CheckComplete(cursor, current);
            events.push_back(std::move(current));
            // A moved-from entry has unspecified contents, so a fresh one takes its place.
            current = BankEventEntry();
            inEvent = false;
        }
        else
        {
            cursor.Fail("unknown keyword '" + keyword + "'.");
        }
    }
    if (inEvent)
    {
        // The cursor stands on the file's last line here; moving it back makes the message point
        // at the event left open.
        cursor.line = current.line;
        cursor.Fail("the event '" + current.name + "' has no 'end'.");
    }
    return events;
}
