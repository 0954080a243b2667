/*
 * Builds trace output one line at a time: the write methods turn their value into text for Append,
 * which drops it in Debug mode or adds it to m_currentLine behind the kind's prefix. EndLine
 * prints the line through WriteLine or, when it equals the previous one, updates a repeat count in
 * place in the trace file. Inside a block, lines pile up in m_currentLine until EndBlock writes
 * them together. The mode is tested at each call, so it has to be set before the text it should
 * affect.
 */
#include "Engine/Core/Tracer.h"

#include <cstdio>
#include <iostream>

namespace
{
// Not owned: GetActiveTracer dereferences it, so a tracer must stay alive until another pointer or
// null replaces it.
Tracer* g_activeTracer = nullptr;

// Written after a repeated line in the trace file, and after each gathered line of a block.
const char* const kRepeatCountOpen = " !InternalRepeatCount: '";
const char* const kRepeatCountClose = "'!";
const char* const kBlockLineEnd = " !InternalRepeat V!\n";

const char* KindPrefix(int kind)
{
    switch (kind)
    {
    case Tracer::kKindInformation:
        return "Information: ";
    case Tracer::kKindWarning:
        return "WARNING! ";
    case Tracer::kKindError:
        return "ERROR!! ";
    default:
        return "";
    }
}

std::string FormatFixed(double value)
{
    // Large enough for the longest finite double: a sign, 309 digits, the point, six decimals and
    // the terminator make 318 bytes.
    char text[512];
    std::snprintf(text, sizeof(text), "%f", value);
    return text;
}
}  // namespace

Tracer::Tracer(const std::string& /*fileName*/) {}

Tracer::~Tracer() = default;

Tracer& Tracer::WriteText(const char* text)
{
    Append(text);
    return *this;
}

Tracer& Tracer::WriteString(const std::string& text)
{
    Append(text);
    return *this;
}

Tracer& Tracer::WriteExceptionMessage(const Exception& exception)
{
    Append(exception.what());
    return *this;
}

Tracer& Tracer::WriteDouble(double value)
{
    Append(FormatFixed(value));
    return *this;
}

Tracer& Tracer::WriteFloat(float value)
{
    Append(FormatFixed(value));
    return *this;
}

Tracer& Tracer::WriteInt(long long value)
{
    Append(std::to_string(value));
    return *this;
}

Tracer& Tracer::WriteUnsigned(unsigned long long value)
{
    Append(std::to_string(value));
    return *this;
}

Tracer& Tracer::WriteBool(bool value)
{
    Append(value ? "True" : "False");
    return *this;
}

Tracer& Tracer::EndLine(Manipulator manipulator)
{
    // Manipulators are compared by function address; the cast selects the char version of the
    // std::endl template. In Debug mode this returns before the one-line overrides are restored,
    // so they stay pending.
    if (manipulator != static_cast<Manipulator>(std::endl) || m_mode == kModeDebug)
        return *this;

    if (m_inBlock)
    {
        // Resetting m_prefixWritten gives the next gathered line a prefix of its own.
        m_currentLine += kBlockLineEnd;
        m_prefixWritten = false;
        return *this;
    }

    // The prefix goes on before the comparison, so that a first line with no text still shows
    // its prefix instead of matching the empty "previous line" of a fresh tracer.
    AppendPrefixOnce();
    // The prefix takes part in the comparison, so the same text sent as information and then as a
    // warning makes two different lines.
    if (m_currentLine != m_previousLine)
    {
        WriteLine();
    }
    else if (m_file.is_open())
    {
        // Returns to just behind the previous line's text and writes over what follows, at first
        // only its newline. The count starts at 1, so the first repeat writes '2' and the next
        // replaces it with '3'; a growing number is at least as long as the old one and covers it.
        m_file.seekp(m_previousLinePosition);
        ++m_repeatCount;
        m_file << kRepeatCountOpen << m_repeatCount << kRepeatCountClose << std::endl;
    }
    else
    {
        ++m_repeatCount;
    }

    m_currentLine.clear();
    m_prefixWritten = false;
    RestoreLineOverrides();
    return *this;
}

Tracer& Tracer::SetModeForLine(int mode)
{
    // Only the first override saves the mode: going from Debug to Release to Verbose within one
    // line still restores Debug.
    if (m_savedMode == 0)
        m_savedMode = m_mode;
    m_mode = mode;
    return *this;
}

Tracer& Tracer::SetKindForLine(int kind)
{
    // Once the prefix is in the line, a change of kind no longer alters it and affects only the
    // console stream chosen in WriteLine.
    if (m_savedKind == 0)
        m_savedKind = m_kind;
    m_kind = kind;
    return *this;
}

Tracer& Tracer::SetMode(int mode)
{
    m_mode = mode;
    return *this;
}

Tracer& Tracer::SetKind(int kind)
{
    m_kind = kind;
    return *this;
}

void Tracer::OpenFile(const char* name)
{
    OpenFile(std::string(name));
}

void Tracer::OpenFile(const std::string& name)
{
    const std::string fileName = name + ".txt";
    // An std::ofstream that is already open refuses a second open, so the old file is closed
    // first. If the new one cannot be opened, the tracer is left without a trace file.
    if (m_file.is_open())
        m_file.close();
    m_file.clear();
    m_file.open(fileName, std::ios::out | std::ios::trunc);
    if (!m_file.is_open())
        throw BadFile(fileName);
    // A repeat count belongs after a line of this file: the next line starts afresh.
    m_previousLine.clear();
    m_previousLinePosition = 0;
}

void Tracer::BeginBlock()
{
    m_inBlock = true;
}

void Tracer::EndBlock()
{
    m_inBlock = false;
    if (m_currentLine.empty())
        return;
    // Lines ended inside the block already carry their newline, so the console needs only a flush.
    std::cout << m_currentLine << std::flush;
    if (m_file.is_open())
        m_file << m_currentLine << kRepeatCountOpen << m_repeatCount << kRepeatCountClose << std::endl;
    m_currentLine.clear();
    m_prefixWritten = false;
}

std::string Tracer::GetModeName(int mode)
{
    switch (mode)
    {
    case kModeDebug:
        return "Debug";
    case kModeRelease:
        return "Release";
    case kModeVerbose:
        return "Verbose";
    default:
        return "";
    }
}

std::string Tracer::GetKindName(int kind)
{
    switch (kind)
    {
    case kKindInformation:
        return "Information";
    case kKindWarning:
        return "Warning";
    case kKindError:
        return "Error";
    default:
        return "";
    }
}

void Tracer::Append(const std::string& text)
{
    if (m_mode == kModeDebug)
        return;
    AppendPrefixOnce();
    m_currentLine += text;
}

void Tracer::AppendPrefixOnce()
{
    // Pieces of one line share a single prefix: "a" and "b" written as a warning give "WARNING!
    // ab".
    if (m_prefixWritten)
        return;
    m_currentLine += KindPrefix(m_kind);
    m_prefixWritten = true;
}

void Tracer::WriteLine()
{
    std::ostream* console = nullptr;
    if (m_kind == kKindInformation)
        console = &std::cout;
    else if (m_kind == kKindWarning || m_kind == kKindError)
        console = &std::cerr;

    if (console)
        *console << m_currentLine << std::endl;
    if (m_file.is_open())
    {
        m_file << m_currentLine;
        // Taken before the newline, so that a later repeat count lands on the same line as the
        // text.
        m_previousLinePosition = m_file.tellp();
        m_file << std::endl;
    }
    m_previousLine = m_currentLine;
    m_repeatCount = 1;
}

// EndLine calls this after the line is handled, because WriteLine still needs the line's own kind
// to choose the stream.
void Tracer::RestoreLineOverrides()
{
    if (m_savedMode != 0)
    {
        m_mode = m_savedMode;
        m_savedMode = 0;
    }
    if (m_savedKind != 0)
    {
        m_kind = m_savedKind;
        m_savedKind = 0;
    }
}

Tracer& GetActiveTracer()
{
    if (g_activeTracer != nullptr)
        return *g_activeTracer;
    // Built by the first call that finds no active tracer, so it is usable during static
    // initialisation whatever the order of the source files.
    static Tracer fallback;
    return fallback;
}

void SetActiveTracer(Tracer* tracer) { g_activeTracer = tracer; }
