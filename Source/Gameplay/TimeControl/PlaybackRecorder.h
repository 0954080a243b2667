// A debugging aid: logs every ActionSignal with the engine's total time when it was delivered, and
// writes the log into the user-data folder as "PlaybackRecording-<local time>.txt":
//
//   <PlaybackRecording Date="2024-05-01 12:30:00" p="">
//       <Data action="Jump" timestamp="1.250000" c=""/>
//   </PlaybackRecording>
//
// At most one recording runs at a time. The game itself starts none; tools and tests do.
#pragma once

#include <string>
#include <vector>

#include "Gameplay/Input/ActionSignal.h"

class PlaybackRecorder
{
public:
    struct Entry
    {
        ActionSignal signal;
        double time; // seconds of the engine's total time
    };

    // Subscribes to the action signals.
    PlaybackRecorder();
    PlaybackRecorder(const PlaybackRecorder&) = delete;
    PlaybackRecorder& operator=(const PlaybackRecorder&) = delete;
    virtual ~PlaybackRecorder();

    // Writes the entries to the file at path; raises Tracer::BadFile when it cannot be created.
    void Write(const std::string& path, const std::string& date) const;
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    int m_listenerId = 0;
};

// Starts the recording unless one runs already.
void StartPlaybackRecording();
// Writes and ends the running recording and returns the file's path; with no recording it does
// nothing and returns an empty text. Two saves within one second write the same file name, the
// second over the first. A file that cannot be written raises Tracer::BadFile and leaves the
// recording running.
std::string SavePlaybackRecording();
bool IsPlaybackRecording();
