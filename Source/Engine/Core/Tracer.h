// The engine's log stream and the base of the game's own exceptions.
//
// A Tracer collects text into a current line and writes the line when it ends: information lines
// to standard output, warnings and errors to standard error, every line also to the optional trace
// file. A mode decides whether lines are written at all (the default, Debug, drops every line), and
// a writer can override the mode and the message kind for one line only. A line equal to the one
// before it is not shown again; in the trace file the repeat is collapsed into a count.
#pragma once

#include <cstdint>
#include <exception>
#include <fstream>
#include <ostream>
#include <string>
#include <type_traits>

class Tracer
{
public:
    // Base of every exception class of the game. Each subclass is nested in the class that raises
    // it and builds its message, with names quoted in single quotes, when it is constructed.
    class Exception : public std::exception
    {
    public:
        explicit Exception(const char* message) : m_message(message) {}
        explicit Exception(const std::string& message) : m_message(message) {}
        explicit Exception(std::string&& message) : m_message(std::move(message)) {}
        ~Exception() override = default;

        const char* what() const noexcept override { return m_message.c_str(); }
        std::string GetMessage() const { return m_message; }

    private:
        std::string m_message;
    };

    class BadFile : public Exception
    {
    public:
        explicit BadFile(const char* fileName) : BadFile(std::string(fileName)) {}
        explicit BadFile(const std::string& fileName)
            : Exception("Could not open/create file '" + fileName + "'")
        {
        }
        // With the system's reason ("No space left on device").
        BadFile(const std::string& fileName, const std::string& cause)
            : Exception("Could not open/create file '" + fileName + "': " + cause)
        {
        }
    };

    class InvalidOperation : public Exception
    {
    public:
        explicit InvalidOperation(const char* text) : InvalidOperation(std::string(text)) {}
        explicit InvalidOperation(const std::string& text) : Exception("Invalid Operation: " + text) {}
    };

    // Trace modes: Debug drops every line, Release and Verbose write them.
    static constexpr int kModeDebug = 1;
    static constexpr int kModeRelease = 2;
    static constexpr int kModeVerbose = 3;
    // Message kinds; each has its own line prefix and console stream.
    static constexpr int kKindInformation = 1;
    static constexpr int kKindWarning = 2;
    static constexpr int kKindError = 3;

    using Manipulator = std::ostream& (*)(std::ostream&);

    // The name is accepted for symmetry with OpenFile; no file is opened here.
    explicit Tracer(const std::string& fileName = std::string());
    Tracer(const Tracer&) = delete;
    Tracer& operator=(const Tracer&) = delete;
    virtual ~Tracer();

    // Appends: in Debug mode they do nothing; otherwise the kind's prefix starts the line.
    Tracer& WriteText(const char* text);
    Tracer& WriteString(const std::string& text);
    Tracer& WriteExceptionMessage(const Exception& exception);
    Tracer& WriteDouble(double value);  // "%f": six decimals
    Tracer& WriteFloat(float value);    // "%f": six decimals
    Tracer& WriteInt(long long value);
    Tracer& WriteUnsigned(unsigned long long value);
    Tracer& WriteBool(bool value);      // "True" or "False"

    // Ends the current line when given std::endl; any other manipulator does nothing.
    Tracer& EndLine(Manipulator manipulator);

    // Overrides that last until the current line ends (in a mode that writes). Several overrides
    // within one line restore the value from before the first of them.
    Tracer& SetModeForLine(int mode);
    Tracer& SetKindForLine(int kind);
    // Permanent changes.
    Tracer& SetMode(int mode);
    Tracer& SetKind(int kind);
    int GetMode() const { return m_mode; }
    int GetKind() const { return m_kind; }

    // Opens name + ".txt" as the trace file (truncated); raises BadFile when it cannot.
    void OpenFile(const char* name);
    void OpenFile(const std::string& name);
    // Between these, line ends only gather lines; EndBlock writes the gathered text as one entry.
    void BeginBlock();
    void EndBlock();

    static std::string GetModeName(int mode);  // "Debug", "Release", "Verbose"; "" otherwise
    static std::string GetKindName(int kind);  // "Information", "Warning", "Error"; "" otherwise

    // Stream-style spelling of the operations above: tracer << "text" << value << std::endl.
    Tracer& operator<<(const char* text) { return WriteText(text); }
    Tracer& operator<<(const std::string& text) { return WriteString(text); }
    Tracer& operator<<(const Exception& exception) { return WriteExceptionMessage(exception); }
    Tracer& operator<<(Manipulator manipulator) { return EndLine(manipulator); }
    template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    Tracer& operator<<(T value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return WriteBool(value);
        else if constexpr (std::is_same_v<T, char>)
            return WriteString(std::string(1, value));
        else if constexpr (std::is_floating_point_v<T>)
            return WriteDouble(static_cast<double>(value));
        else if constexpr (std::is_signed_v<T>)
            return WriteInt(static_cast<long long>(value));
        else
            return WriteUnsigned(static_cast<unsigned long long>(value));
    }

private:
    void Append(const std::string& text);
    void AppendPrefixOnce();
    void WriteLine();
    void RestoreLineOverrides();

    std::ofstream m_file;  // the trace file; stays unopened unless OpenFile runs
    int m_mode = kModeDebug;
    int m_savedMode = 0;  // 0: no override pending
    int m_kind = kKindInformation;
    int m_savedKind = 0;  // 0: no override pending
    bool m_prefixWritten = false;
    std::string m_currentLine;
    std::string m_previousLine;
    std::uint64_t m_repeatCount = 1;
    std::streampos m_previousLinePosition = 0;
    bool m_inBlock = false;
};

// The active tracer (the engine's, set when it becomes the process's engine), or one process-wide
// fallback tracer while there is none (static initialisation, tests without an engine), so that
// error lines still reach standard error.
Tracer& GetActiveTracer();
// Null returns to the fallback.
void SetActiveTracer(Tracer* tracer);
