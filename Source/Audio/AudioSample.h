// One sound file of a bank, decoded through libsndfile.
//
// Opening reads only the header (channels, rate, length), which is all the silent output and the
// event state machine need; the PCM data is decoded on request, for an output that plays it.
// Several events may share one sample; the audio system keeps one per file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioSample
{
public:
    // Raises AudioException naming the file when it is missing, cannot be decoded, is empty or
    // has more than two channels.
    static std::unique_ptr<AudioSample> Open(const std::string& path);

    AudioSample(const AudioSample&) = delete;
    AudioSample& operator=(const AudioSample&) = delete;

    // Decodes every frame into interleaved signed 16-bit PCM; raises AudioException when the
    // file fails part way.
    void LoadData();
    // Frees the PCM data (an output that copied it keeps its own copy).
    void FreeData();

    const std::string& GetPath() const { return m_path; }
    int GetChannelCount() const { return m_channels; }
    int GetSampleRate() const { return m_sampleRate; }
    std::int64_t GetFrameCount() const { return m_frames; }
    // Seconds.
    double GetLength() const { return static_cast<double>(m_frames) / m_sampleRate; }
    const std::vector<std::int16_t>& GetData() const { return m_data; }

    // A number the output attaches to the sample (its buffer); 0 while it has none.
    unsigned GetOutputHandle() const { return m_outputHandle; }
    void SetOutputHandle(unsigned handle) { m_outputHandle = handle; }

private:
    AudioSample(std::string path, int channels, int sampleRate, std::int64_t frames);

    std::string m_path;
    int m_channels;
    int m_sampleRate;
    std::int64_t m_frames;
    std::vector<std::int16_t> m_data;
    unsigned m_outputHandle = 0;
};
