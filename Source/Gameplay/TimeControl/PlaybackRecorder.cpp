#include "Gameplay/TimeControl/PlaybackRecorder.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "Engine/Engine.h"
#include "Engine/Core/EventSystem.h"
#include "Engine/Data/Serializer.h"
#include "Engine/Data/UserDataFolder.h"

namespace
{
const char* const kFilePrefix = "PlaybackRecording-";
const char* const kFileSuffix = ".txt";
const char* const kFileTimeFormat = "%Y-%m-%d-%H-%M-%S";
const char* const kDateFormat = "%F %T";

// The running recording. The event system it listens to is made to exist first, so that it is
// destroyed after a recording still running at exit.
std::unique_ptr<PlaybackRecorder>& Recorder()
{
    EventSystem<ActionSignal>::Instance();
    static std::unique_ptr<PlaybackRecorder> recorder;
    return recorder;
}

std::string FormatLocalTime(std::time_t when, const char* format)
{
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

std::string FormatSeconds(double seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", seconds);
    return text;
}
} // namespace

PlaybackRecorder::PlaybackRecorder()
{
    m_listenerId = EventSystem<ActionSignal>::Subscribe([this](ActionSignal signal) {
        m_entries.push_back({signal, static_cast<double>(GetEngine()->GetTotalTime())});
    });
}

PlaybackRecorder::~PlaybackRecorder() { EventSystem<ActionSignal>::Unsubscribe(m_listenerId); }

void PlaybackRecorder::Write(const std::string& path, const std::string& date) const
{
    Serializer serializer(path);
    serializer.AddGroupElement("PlaybackRecording", {{"Date", date}});
    if (!m_entries.empty())
    {
        serializer.PushDepth();
        for (const Entry& entry : m_entries)
        {
            serializer.AddLeafElement(
                "Data", {{"action", GetActionSignalName(entry.signal)}, {"timestamp", FormatSeconds(entry.time)}}, "");
        }
        serializer.PopDepth();
    }
    serializer.Close();
}

void StartPlaybackRecording()
{
    if (!Recorder())
        Recorder() = std::make_unique<PlaybackRecorder>();
}

std::string SavePlaybackRecording()
{
    std::unique_ptr<PlaybackRecorder>& recorder = Recorder();
    if (!recorder)
        return std::string();
    const std::time_t now = std::time(nullptr);
    const std::string path =
        GetUserDataFilePath(kFilePrefix + FormatLocalTime(now, kFileTimeFormat) + kFileSuffix);
    // When the file cannot be written the error goes to the caller and the recording keeps
    // running, so that nothing recorded is lost and a later save can try again.
    recorder->Write(path, FormatLocalTime(now, kDateFormat));
    recorder.reset();
    return path;
}

bool IsPlaybackRecording() { return Recorder() != nullptr; }
