// A stereo sound being made: float samples at the tool's one sample rate, with the mixing,
// looping and level steps every recipe shares.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr int kSampleRate = 44100;

struct Frame
{
    float left = 0.0f;
    float right = 0.0f;
};

// The two side gains of a constant-power pan from -1 (left) to 1 (right); worked out once per
// note, not per sample.
struct Pan
{
    explicit Pan(float position);
    float left;
    float right;
};

class Signal
{
public:
    Signal() = default;
    explicit Signal(double seconds) : m_frames(FramesFor(seconds)) {}

    static std::size_t FramesFor(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate + 0.5); }

    std::size_t Size() const { return m_frames.size(); }
    double Seconds() const { return static_cast<double>(m_frames.size()) / kSampleRate; }
    Frame& operator[](std::size_t i) { return m_frames[i]; }
    const Frame& operator[](std::size_t i) const { return m_frames[i]; }
    // Grows (with silence) so that frame i exists.
    void Reach(std::size_t size)
    {
        if (m_frames.size() < size)
            m_frames.resize(size);
    }

    // Adds a mono value at frame i, placed by the pan; Reach the last frame first.
    void AddMono(std::size_t i, float value, const Pan& pan);
    // Adds other, from frame `at` on, scaled by gain.
    void Mix(const Signal& other, std::size_t at, float gain);
    void Scale(float gain);
    float Peak() const;
    float Rms() const;
    // Scales so that the loudest sample reaches peak.
    void Normalise(float peak);
    // Cuts the signal to loopFrames and adds everything after that point onto the start, so
    // that release and reverb tails carry over the loop point and the loop joins without a seam.
    void FoldLoop(std::size_t loopFrames);
    // Fades the first and last frames in and out (one-shots), in seconds.
    void FadeEdges(double fadeIn, double fadeOut);
    // Cuts the quiet end (below threshold) away, keeping a short ramp.
    void TrimTail(float threshold);
    // Mono or stereo, 16-bit, into a WAV, FLAC or OGG file by the name's extension; false with a
    // message on standard error when the file cannot be written.
    bool Write(const std::string& path, int channels) const;

private:
    std::vector<Frame> m_frames;
};
