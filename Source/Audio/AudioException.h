// The error of the audio layer and the sound manager: a bank that cannot be read, an event or a
// parameter that no bank declares, a sound file that cannot be decoded, a call on a system that
// is not running. Every message starts with kAudioErrorPrefix and names the file, line, event or
// parameter concerned.
#pragma once

#include <string>

#include "Engine/Core/Tracer.h"

class AudioException : public Tracer::Exception
{
public:
    static constexpr const char* kAudioErrorPrefix = "AUDIO ERROR: ";

    explicit AudioException(const std::string& text) : Tracer::Exception(kAudioErrorPrefix + text), m_text(text) {}

    // The message without its prefix, for an error that wraps another.
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};
