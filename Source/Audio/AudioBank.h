// One loaded bank file: the events it declares, in file order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Audio/AudioEventDescription.h"

// Copying is deleted because the bank solely owns its events, and the audio system's event table
// keeps their raw addresses.
class AudioBank
{
public:
    explicit AudioBank(std::string path) : m_path(std::move(path)) {}
    AudioBank(const AudioBank&) = delete;
    AudioBank& operator=(const AudioBank&) = delete;

    const std::string& GetPath() const { return m_path; }
    const std::vector<std::unique_ptr<AudioEventDescription>>& GetEvents() const { return m_events; }
    // Takes ownership of a non-null event. The returned reference survives later additions:
    // growing the vector moves the pointers, not the events.
    AudioEventDescription& AddEvent(std::unique_ptr<AudioEventDescription> event)
    {
        m_events.push_back(std::move(event));
        return *m_events.back();
    }

private:
    std::string m_path;
    std::vector<std::unique_ptr<AudioEventDescription>> m_events;
};
