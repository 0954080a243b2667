/*
 * Renders one note or drum hit per call as a run of mono samples placed in a Signal. Each
 * instrument turns its start time into a frame, works out its length, calls Reach for the end
 * frame and only then feeds AddMono sample by sample. Oscillators, filters and phases are local to
 * the call, so calls share nothing but the output signal. The noise-based instruments take a seed,
 * so a hit can be repeated exactly.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Every voice's slide-in when it glides, in seconds.
constexpr float kGlideSeconds = 0.04f;

std::size_t StartFrame(double time) { return Signal::FramesFor(time); }
}  // namespace

void PlaySynth(Signal& out, const SynthPatch& patch, const NoteEvent& note)
{
    std::vector<Oscillator> oscillators;
    std::vector<float> detune;
    for (int v = 0; v < patch.voices; ++v)
    {
        oscillators.emplace_back(patch.shape, patch.pulseWidth);
        // Start the copies at different phases so they do not sum into one loud click.
        oscillators.back().SetPhase(static_cast<float>(v) / static_cast<float>(patch.voices));
        // Spreads the copies evenly from -0.5 to 0.5: three voices at 16 cents sit at -8, 0 and +8
        // cents. A single voice stays at 0, which also avoids dividing by zero.
        const float spread = patch.voices > 1 ? static_cast<float>(v) / static_cast<float>(patch.voices - 1) - 0.5f : 0.0f;
        detune.push_back(std::pow(2.0f, spread * patch.detuneCents / 1200.0f));
    }
    Oscillator sub(Oscillator::Shape::Sine);
    StateVariableFilter filter;
    const float gate = static_cast<float>(note.gate);
    const std::size_t start = StartFrame(note.time);
    const std::size_t length = Signal::FramesFor(patch.amp.Length(gate));
    // Detuned copies drift out of phase and add up roughly by power, so the square root keeps the
    // loudness about even as voices are added.
    const float voiceGain = patch.gain * note.velocity / std::sqrt(static_cast<float>(patch.voices));
    const float steadyFrequency = MidiToHz(note.midi);
    const Pan placement(note.pan);
    out.Reach(start + length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        float bend = 0.0f;
        // The offset shrinks in a straight line: a glide from -0.6 starts 0.6 semitones low, is
        // 0.3 low at 20 ms and gone at 40 ms.
        if (patch.glideFromSemitones != 0.0f && t < kGlideSeconds)
            bend += patch.glideFromSemitones * (1.0f - t / kGlideSeconds);
        if (patch.vibratoSemitones > 0.0f && t > patch.vibratoDelay)
        {
            // Depth grows from zero over 0.3 s, so a 0.25 s delay gives full vibrato at 0.55 s.
            // The sine counts from the note's start, and this ramp keeps the pitch from jumping
            // where the vibrato joins in.
            const float depth = std::min(1.0f, (t - patch.vibratoDelay) / 0.3f) * patch.vibratoSemitones;
            bend += depth * std::sin(kTwoPi * patch.vibratoRate * t);
        }
        const float frequency = bend == 0.0f ? steadyFrequency : MidiToHz(note.midi + bend);
        float value = 0.0f;
        for (std::size_t v = 0; v < oscillators.size(); ++v)
            value += oscillators[v].Next(frequency * detune[v]);
        value += patch.subLevel * sub.Next(frequency * 0.5f);
        const float cutoff = patch.cutoff + patch.cutoffEnvelope * patch.filterEnvelope.At(t, gate);
        value = filter.Process(value, cutoff, patch.resonance).low;
        out.AddMono(start + i, value * patch.amp.At(t, gate) * voiceGain, placement);
    }
}

// A burst of filtered noise fills a delay line one period long, and each trip round the line plays
// it back a little duller and quieter.
void PlayPluck(Signal& out, const NoteEvent& note, float decay, float brightness, std::uint32_t seed)
{
    const float frequency = MidiToHz(note.midi);
    // The line's length sets the pitch in whole samples: at 44.1 kHz, 440 Hz gives 100. The floor
    // of 2 keeps very high notes from getting an empty line.
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kSampleRate / frequency));
    std::vector<float> line(period);
    Random random(seed);
    OnePoleLowPass excite;
    for (float& sample : line)
        sample = excite.Process(random.Bipolar(), 1500.0f + 9000.0f * brightness);
    // The loop gain per period that falls by 60 dB over the decay time.
    const float loopGain = std::pow(0.001f, 1.0f / (decay * frequency));
    const std::size_t start = StartFrame(note.time);
    const std::size_t releaseAt = Signal::FramesFor(note.gate + 0.05);
    // A released string is damped quickly: it is inaudible this long after its release.
    const std::size_t length = std::min(Signal::FramesFor(decay), releaseAt + Signal::FramesFor(0.12));
    const Pan placement(note.pan);
    out.Reach(start + length);
    std::size_t index = 0;
    float previous = 0.0f;
    for (std::size_t i = 0; i < length; ++i)
    {
        const float current = line[index];
        // Averaging two neighbours is the string's damping; brightness keeps more of the top.
        const float averaged = (0.5f + 0.5f * brightness) * current + (0.5f - 0.5f * brightness) * previous;
        const float gain = i > releaseAt ? loopGain * 0.995f : loopGain;
        // Each slot is rewritten once per period, so the gain compounds per period: a 0.5 s decay
        // at 440 Hz takes 220 trips at about 0.969 to reach 0.001.
        line[index] = averaged * gain;
        previous = current;
        if (++index == period)
            index = 0;
        out.AddMono(start + i, current * 0.5f * note.velocity, placement);
    }
}

// The modulator shifts the carrier's phase, and its depth dies away faster than the level, so the
// ring turns purer as it fades. The note's gate is not used; decay alone sets the length.
void PlayBell(Signal& out, const NoteEvent& note, float ratio, float index, float decay)
{
    const float frequency = MidiToHz(note.midi);
    const std::size_t start = StartFrame(note.time);
    const std::size_t length = Signal::FramesFor(decay * 1.5f);
    const Pan placement(note.pan);
    out.Reach(start + length);
    // The modulation index and the level fall exponentially: per-sample factors instead of exp().
    const float indexFall = std::exp(-6.0f / (decay * kSampleRate));
    const float levelFall = std::exp(-4.0f / (decay * kSampleRate));
    float modulationDepth = index;
    float level = 0.35f * note.velocity;
    float carrierPhase = 0.0f;
    float modulatorPhase = 0.0f;
    const float carrierStep = frequency / kSampleRate;
    const float modulatorStep = frequency * ratio / kSampleRate;
    const std::size_t attackFrames = Signal::FramesFor(0.003);
    for (std::size_t i = 0; i < length; ++i)
    {
        const float modulation = modulationDepth * std::sin(kTwoPi * modulatorPhase);
        const float attack = i < attackFrames ? static_cast<float>(i) / attackFrames : 1.0f;
        out.AddMono(start + i, std::sin(kTwoPi * carrierPhase + modulation) * level * attack, placement);
        modulationDepth *= indexFall;
        level *= levelFall;
        carrierPhase += carrierStep;
        carrierPhase -= std::floor(carrierPhase);
        modulatorPhase += modulatorStep;
        modulatorPhase -= std::floor(modulatorPhase);
    }
}

void PlayKick(Signal& out, double time, float velocity, float pan)
{
    const std::size_t start = StartFrame(time);
    const std::size_t length = Signal::FramesFor(0.45);
    float phase = 0.0f;
    const Pan placement(pan);
    out.Reach(start + length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // The pitch drop from a click down to the body is what makes it a kick.
        const float frequency = 45.0f + 120.0f * std::exp(-t / 0.035f);
        // The frequency changes at every sample, so the phase is summed; frequency times t would
        // give the wrong pitch during the drop. It falls from 165 Hz to about 89 Hz after 35 ms,
        // heading for 45.
        phase += frequency / kSampleRate;
        const float body = std::sin(kTwoPi * phase) * std::exp(-t / 0.16f);
        const float click = std::exp(-t / 0.002f) * 0.5f;
        // Velocity is applied after the clipper, so soft hits keep the same tone as loud ones.
        out.AddMono(start + i, SoftClip(1.4f * (body + click)) * 0.8f * velocity, placement);
    }
}

// The output scales linearly with velocity, so PlayDrums can split one hit between the dry and
// send buses: with the same seed, the two parts add up to the whole hit.
void PlaySnare(Signal& out, double time, float velocity, std::uint32_t seed, float pan)
{
    Random random(seed);
    StateVariableFilter filter;
    const std::size_t start = StartFrame(time);
    const std::size_t length = Signal::FramesFor(0.3);
    const Pan placement(pan);
    out.Reach(start + length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float tone = std::sin(kTwoPi * 185.0f * t) * std::exp(-t / 0.05f) * 0.6f;
        const float noise = filter.Process(random.Bipolar(), 3500.0f, 0.2f).band * std::exp(-t / 0.09f) * 1.6f;
        out.AddMono(start + i, (tone + noise) * 0.45f * velocity, placement);
    }
}

void PlayHat(Signal& out, double time, float velocity, bool open, std::uint32_t seed, float pan)
{
    Random random(seed);
    StateVariableFilter filter;
    const float decay = open ? 0.18f : 0.035f;
    const std::size_t start = StartFrame(time);
    // Five time constants leave under 1 percent of the level: 0.175 s closed, 0.9 s open.
    const std::size_t length = Signal::FramesFor(decay * 5.0f);
    const Pan placement(pan);
    out.Reach(start + length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float noise = filter.Process(random.Bipolar(), 9000.0f, 0.3f).high;
        out.AddMono(start + i, noise * std::exp(-t / decay) * 0.18f * velocity, placement);
    }
}

void PlayClap(Signal& out, double time, float velocity, std::uint32_t seed, float pan)
{
    Random random(seed);
    StateVariableFilter filter;
    const std::size_t start = StartFrame(time);
    const std::size_t length = Signal::FramesFor(0.3);
    const Pan placement(pan);
    out.Reach(start + length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // Three quick bursts, then the room.
        float envelope = std::exp(-t / 0.08f);
        for (int burst = 0; burst < 3; ++burst)
        {
            // Bursts start at 0, 11 and 22 ms. Before its start a burst's local time is negative
            // and its exponential would exceed 1, so it is left out.
            const float local = t - 0.011f * static_cast<float>(burst);
            if (local >= 0.0f)
                envelope += std::exp(-local / 0.006f);
        }
        const float noise = filter.Process(random.Bipolar(), 1400.0f, 0.4f).band;
        out.AddMono(start + i, noise * envelope * 0.35f * velocity, placement);
    }
}
