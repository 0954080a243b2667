/*
 * Generates and shapes sound one sample at a time. Oscillator turns a frequency into a waveform
 * and uses PolyBlep to soften the jumps of its saw and pulse, while Envelope works out a level
 * from time alone. The oscillator, random source, filters and reverb carry state from call to
 * call, so each voice needs its own object, fed with consecutive samples. Reverb sends the sum of
 * both channels through four parallel combs and then two all-passes in series for each side.
 */
#include "Dsp.h"

#include <cmath>

namespace
{
// Freeverb's tunings at 44.1 kHz, in samples; the right side is offset for width.
constexpr std::size_t kCombLengths[4] = {1116, 1188, 1277, 1356};
constexpr std::size_t kAllPassLengths[2] = {556, 441};
constexpr std::size_t kStereoSpread = 23;
constexpr float kAllPassFeedback = 0.5f;
// The comb input is scaled down so four combs in parallel do not build up.
constexpr float kReverbInputGain = 0.015f;
}  // namespace

// A state of zero would stay zero for good. The constructor replaces a zero seed, and these steps
// cannot turn a nonzero state into zero.
std::uint32_t Random::Next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

// Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215 / 16777216,
// so rounding cannot reach 1.
float Random::Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

float Random::Bipolar() { return 2.0f * Unit() - 1.0f; }

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Nonzero just within one increment of the wrap: it climbs to 1 right before it and starts at -1
// right after it. An increment of 0 matches neither branch, so nothing is divided by it.
float PolyBlep(float phase, float increment)
{
    if (phase < increment)
    {
        const float t = phase / increment;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - increment)
    {
        const float t = (phase - 1.0f) / increment;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Oscillator::Next(float frequency)
{
    const float increment = frequency / static_cast<float>(kSampleRate);
    float value = 0.0f;
    switch (m_shape)
    {
    case Shape::Sine:
        value = std::sin(kTwoPi * m_phase);
        break;
    case Shape::Triangle:
        value = 1.0f - 4.0f * std::fabs(m_phase - 0.5f);
        break;
    case Shape::Saw:
        // Right after the wrap the raw saw is -1 and the correction adds 1; right before it, 1
        // becomes 0. Both sides meet at 0 instead of jumping by 2.
        value = 2.0f * m_phase - 1.0f - PolyBlep(m_phase, increment);
        break;
    case Shape::Pulse:
    {
        value = m_phase < m_width ? 1.0f : -1.0f;
        value += PolyBlep(m_phase, increment);
        // The pulse also falls at m_width, so the phase is measured again from there and the
        // correction subtracted.
        float shifted = m_phase - m_width;
        if (shifted < 0.0f)
            shifted += 1.0f;
        value -= PolyBlep(shifted, increment);
        break;
    }
    }
    m_phase += increment;
    if (m_phase >= 1.0f)
        m_phase -= 1.0f;
    return value;
}

float Envelope::At(float t, float gate) const
{
    auto held = [this](float time) {
        if (time < attack)
            return time / attack;
        if (time < attack + decay)
            return 1.0f - (1.0f - sustain) * (time - attack) / decay;
        return sustain;
    };
    if (t < 0.0f)
        return 0.0f;
    if (t < gate)
        return held(t);
    if (release <= 0.0f || t >= gate + release)
        return 0.0f;
    // The release starts from the level reached at the gate, not from sustain. With an attack of
    // 0.005 and a gate of 0.0025 it fades from 0.5, so short notes do not jump.
    return held(gate) * (1.0f - (t - gate) / release);
}

StateVariableFilter::Output StateVariableFilter::Process(float input, float cutoff, float resonance)
{
    // Two passes per sample keep the filter stable up to a quarter of the sample rate.
    if (cutoff != m_cutoff)
    {
        m_cutoff = cutoff;
        // The doubled sample rate matches the two passes below.
        m_coefficient = 2.0f * std::sin(kPi * std::min(cutoff, kSampleRate * 0.24f) / (2.0f * kSampleRate));
    }
    const float f = m_coefficient;
    // Damping runs from 2 at no resonance to 0.1 at full, so it stays above zero.
    const float q = 2.0f - 1.9f * resonance;
    float high = 0.0f;
    for (int pass = 0; pass < 2; ++pass)
    {
        m_low += f * m_band;
        high = input - m_low - q * m_band;
        m_band += f * high;
    }
    return {m_low, m_band, high};
}

float OnePoleLowPass::Process(float input, float cutoff)
{
    const float a = 1.0f - std::exp(-kTwoPi * cutoff / kSampleRate);
    m_state += a * (input - m_state);
    return m_state;
}

float Reverb::Comb::Process(float input, float feedback, float damping)
{
    const float output = buffer[index];
    filter = output * (1.0f - damping) + filter * damping;
    buffer[index] = input + filter * feedback;
    index = (index + 1) % buffer.size();
    return output;
}

float Reverb::AllPass::Process(float input)
{
    const float delayed = buffer[index];
    // A single 1 comes out as -1 at once, as 1 after one buffer length and as 0.5 after the next.
    const float output = delayed - input;
    buffer[index] = input + delayed * kAllPassFeedback;
    index = (index + 1) % buffer.size();
    return output;
}

// Room sizes from 0 to 1 give a feedback of 0.7 to 0.98. It has to stay below 1 or the echoes
// would not die away.
Reverb::Reverb(float roomSize, float damping) : m_feedback(0.7f + 0.28f * roomSize), m_damping(damping)
{
    for (int side = 0; side < 2; ++side)
    {
        for (int i = 0; i < 4; ++i)
            m_combs[side][i].buffer.assign(kCombLengths[i] + side * kStereoSpread, 0.0f);
        for (int i = 0; i < 2; ++i)
            m_allPasses[side][i].buffer.assign(kAllPassLengths[i] + side * kStereoSpread, 0.0f);
    }
}

Frame Reverb::Process(const Frame& input)
{
    const float mono = (input.left + input.right) * kReverbInputGain;
    float out[2] = {0.0f, 0.0f};
    for (int side = 0; side < 2; ++side)
    {
        for (Comb& comb : m_combs[side])
            out[side] += comb.Process(mono, m_feedback, m_damping);
        for (AllPass& allPass : m_allPasses[side])
            out[side] = allPass.Process(out[side]);
    }
    return {out[0], out[1]};
}

void Reverb::Apply(Signal& signal, float wet)
{
    // The loop ends with the signal, so room for the tail must be added beforehand.
    for (std::size_t i = 0; i < signal.Size(); ++i)
    {
        const Frame reverb = Process(signal[i]);
        signal[i].left += reverb.left * wet;
        signal[i].right += reverb.right * wet;
    }
}

float SoftClip(float x) { return std::tanh(x); }
