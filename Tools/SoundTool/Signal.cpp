/*
 * Builds up stereo sound in a shared frame buffer, shapes it and encodes it to a file through
 * libsndfile. Notes and other signals are added into the buffer, then level, loop and edge steps
 * rework it in place, and writing only reads it. Samples may pass full scale while mixing, because
 * clamping waits until the file is written.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <sndfile.h>

namespace
{
// Vorbis quality for the music files, 0..1: about 160 kbit/s for stereo, plenty for synthesis.
constexpr double kVorbisQuality = 0.5;
// A tail below this is cut after a short ramp, in seconds.
constexpr double kTrimRampSeconds = 0.01;

int FormatFor(const std::string& path)
{
    // Without a dot, find_last_of gives npos, and adding 1 wraps to 0, so the whole path is
    // compared and falls through to WAV. Case matters too: "OGG" also ends up as WAV.
    const std::string extension = path.substr(path.find_last_of('.') + 1);
    if (extension == "flac")
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    if (extension == "ogg")
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}
}  // namespace

// Maps -1..1 onto a quarter circle, so the squares of both gains sum to 1. Centre gives cos and
// sin of 45 degrees, about 0.707 each; -1 gives 1 and 0.
Pan::Pan(float position)
    : left(std::cos((position + 1.0f) * 0.25f * 3.14159265f)), right(std::sin((position + 1.0f) * 0.25f * 3.14159265f))
{
}

void Signal::AddMono(std::size_t i, float value, const Pan& pan)
{
    m_frames[i].left += value * pan.left;
    m_frames[i].right += value * pan.right;
}

void Signal::Mix(const Signal& other, std::size_t at, float gain)
{
    Reach(at + other.Size());
    for (std::size_t i = 0; i < other.Size(); ++i)
    {
        m_frames[at + i].left += other[i].left * gain;
        m_frames[at + i].right += other[i].right * gain;
    }
}

void Signal::Scale(float gain)
{
    for (Frame& frame : m_frames)
    {
        frame.left *= gain;
        frame.right *= gain;
    }
}

float Signal::Peak() const
{
    float peak = 0.0f;
    for (const Frame& frame : m_frames)
        peak = std::max({peak, std::fabs(frame.left), std::fabs(frame.right)});
    return peak;
}

float Signal::Rms() const
{
    if (m_frames.empty())
        return 0.0f;
    double sum = 0.0;
    // The 0.5 averages the two sides, so equal channels measure the same as one of them alone.
    for (const Frame& frame : m_frames)
        sum += 0.5 * (frame.left * frame.left + frame.right * frame.right);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(m_frames.size())));
}

void Signal::Normalise(float peak)
{
    const float current = Peak();
    if (current > 0.0f)
        Scale(peak / current);
}

void Signal::FoldLoop(std::size_t loopFrames)
{
    Reach(loopFrames);
    for (std::size_t i = loopFrames; i < m_frames.size(); ++i)
    {
        // The modulo wraps tails longer than the loop: with loopFrames 100, frame 230 lands on
        // frame 30. loopFrames must be above zero.
        Frame& target = m_frames[(i - loopFrames) % loopFrames];
        target.left += m_frames[i].left;
        target.right += m_frames[i].right;
    }
    m_frames.resize(loopFrames);
}

void Signal::FadeEdges(double fadeIn, double fadeOut)
{
    const std::size_t in = std::min(FramesFor(fadeIn), m_frames.size());
    const std::size_t out = std::min(FramesFor(fadeOut), m_frames.size());
    for (std::size_t i = 0; i < in; ++i)
    {
        // Gain starts at 0 and stays just below 1 at the last faded frame; the fade-out mirrors
        // this, ending on silence. On short signals the fades overlap and multiply.
        const float g = static_cast<float>(i) / static_cast<float>(in);
        m_frames[i].left *= g;
        m_frames[i].right *= g;
    }
    for (std::size_t i = 0; i < out; ++i)
    {
        const float g = static_cast<float>(i) / static_cast<float>(out);
        Frame& frame = m_frames[m_frames.size() - 1 - i];
        frame.left *= g;
        frame.right *= g;
    }
}

void Signal::TrimTail(float threshold)
{
    std::size_t last = m_frames.size();
    while (last > 0 && std::fabs(m_frames[last - 1].left) < threshold && std::fabs(m_frames[last - 1].right) < threshold)
        --last;
    // Keeps up to 441 frames past the last loud one, so the fade normally falls on the quiet tail
    // only.
    m_frames.resize(std::min(m_frames.size(), last + FramesFor(kTrimRampSeconds)));
    FadeEdges(0.0, kTrimRampSeconds);
}

bool Signal::Write(const std::string& path, int channels) const
{
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = channels;
    info.format = FormatFor(path);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        std::fprintf(stderr, "sound_tool: cannot write '%s': %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    if ((info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS)
    {
        // The encoder takes its quality setting only before the first samples are written.
        double quality = kVorbisQuality;
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    }
    std::vector<float> interleaved;
    interleaved.reserve(m_frames.size() * static_cast<std::size_t>(channels));
    for (const Frame& frame : m_frames)
    {
        // Mono averages both sides; any other count pushes two samples per frame, so channels must
        // be 1 or 2.
        if (channels == 1)
        {
            interleaved.push_back(std::clamp(0.5f * (frame.left + frame.right), -1.0f, 1.0f));
        }
        else
        {
            interleaved.push_back(std::clamp(frame.left, -1.0f, 1.0f));
            interleaved.push_back(std::clamp(frame.right, -1.0f, 1.0f));
        }
    }
    const sf_count_t frames = static_cast<sf_count_t>(m_frames.size());
    // This call counts frames, not single samples, so a short count means a failed write.
    const bool written = sf_writef_float(file, interleaved.data(), frames) == frames;
    sf_close(file);
    if (!written)
        std::fprintf(stderr, "sound_tool: writing '%s' failed\n", path.c_str());
    return written;
}
