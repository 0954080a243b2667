// The building blocks of the tool's synthesis: a seeded random source, band-limited oscillators,
// envelopes, filters and a small stereo reverb. Everything is deterministic, so every build makes
// the same files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Signal.h"

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// xorshift32: the same numbers on every machine.
class Random
{
public:
    explicit Random(std::uint32_t seed) : m_state(seed != 0 ? seed : 1u) {}
    std::uint32_t Next();
    // Uniform in [-1, 1).
    float Bipolar();
    // Uniform in [0, 1).
    float Unit();

private:
    std::uint32_t m_state;
};

float MidiToHz(float note);

// The PolyBLEP correction that takes the alias-producing corner off a saw or pulse step.
float PolyBlep(float phase, float increment);

// Oscillators advance their phase (0..1) by frequency / kSampleRate per sample.
class Oscillator
{
public:
    enum class Shape
    {
        Sine,
        Triangle,
        Saw,
        Pulse,
    };
    Oscillator(Shape shape, float pulseWidth = 0.5f) : m_shape(shape), m_width(pulseWidth) {}
    void SetPhase(float phase) { m_phase = phase; }
    float Next(float frequency);

private:
    Shape m_shape;
    float m_width;
    float m_phase = 0.0f;
};

// Attack, decay, sustain level and release, in seconds; the gate length decides when the
// release starts.
struct Envelope
{
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    float At(float t, float gate) const;
    float Length(float gate) const { return gate + release; }
};

// Chamberlin state-variable filter; cutoff in hertz, resonance 0 (none) .. 1.
class StateVariableFilter
{
public:
    struct Output
    {
        float low;
        float band;
        float high;
    };
    Output Process(float input, float cutoff, float resonance);

private:
    float m_low = 0.0f;
    float m_band = 0.0f;
    // The coefficient of the last cutoff: most notes hold their cutoff for many samples.
    float m_cutoff = -1.0f;
    float m_coefficient = 0.0f;
};

class OnePoleLowPass
{
public:
    float Process(float input, float cutoff);

private:
    float m_state = 0.0f;
};

// Four combs into two all-passes per side, with a little spread between the sides.
class Reverb
{
public:
    Reverb(float roomSize, float damping);
    Frame Process(const Frame& input);
    // Runs the whole signal through, adding the wet part at the given mix.
    void Apply(Signal& signal, float wet);

private:
    struct Comb
    {
        std::vector<float> buffer;
        std::size_t index = 0;
        float filter = 0.0f;
        float Process(float input, float feedback, float damping);
    };
    struct AllPass
    {
        std::vector<float> buffer;
        std::size_t index = 0;
        float Process(float input);
    };
    Comb m_combs[2][4];
    AllPass m_allPasses[2][2];
    float m_feedback;
    float m_damping;
};

// Soft saturation that keeps small signals linear.
float SoftClip(float x);
