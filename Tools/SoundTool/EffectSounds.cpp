// The game's sound effects and stingers, each built from a few swept tones, filtered noise and
// the instruments, and named after the event that plays it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "Dsp.h"
#include "Instruments.h"
#include "Sequencer.h"
#include "SoundCatalog.h"

namespace
{
// Every effect is levelled to this peak; the banks set the relative loudness.
constexpr float kEffectPeak = 0.9f;
// Below this an effect's tail is cut off.
constexpr float kSilence = 0.0005f;

using Curve = std::function<float(float)>;  // a value over seconds since the sound's start

// From a to b over the time, exponentially (both above 0), holding b afterwards.
Curve Sweep(float a, float b, float seconds)
{
    // The ratio per second is constant, so the pitch moves evenly to the ear. Sweep(260, 780,
    // 0.12) is at about 450 after 0.06 seconds, not at the midpoint of 520. The time must not be
    // 0.
    return [=](float t) { return a * std::pow(b / a, std::min(1.0f, t / seconds)); };
}

// Rises over attack, then falls by e every tau seconds.
Curve Hit(float attack, float tau)
{
    // Both branches give 1 at the end of the attack, so there is no step. Hit(0.005, 0.06) has
    // fallen to about 0.37 at 0.065 seconds. An attack of 0 skips the division.
    return [=](float t) { return t < attack ? t / attack : std::exp(-(t - attack) / tau); };
}

// Wraps a fixed number as a Curve for parameters that do not move.
Curve Constant(float value)
{
    return [=](float) { return value; };
}

// Mixes one tone into what the signal already holds. Both curves count time from the tone's own
// start, not from the start of the signal, so the same curve works wherever the tone is placed.
// The frequency is asked for on every sample, which is how sweeps and vibrato are made.
void AddTone(Signal& out, double at, double seconds, Oscillator::Shape shape, const Curve& frequency,
             const Curve& amplitude, float pan = 0.0f)
{
    Oscillator oscillator(shape);
    const std::size_t start = Signal::FramesFor(at);
    const std::size_t length = Signal::FramesFor(seconds);
    const Pan placement(pan);
    // Makes the signal long enough before the loop writes to frames up to start + length.
    out.Reach(start + length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        out.AddMono(start + i, oscillator.Next(frequency(t)) * amplitude(t), placement);
    }
}

// Selects which of the three outputs of the state-variable filter AddNoise keeps.
enum class Band
{
    Low,
    Pass,
    High,
};

// Works like AddTone, with filtered noise in place of the oscillator. The seed fixes the noise
// exactly, so a sound is the same on every build. The calls in this file use different seeds,
// which keeps layers and effects from sharing the same hiss.
void AddNoise(Signal& out, double at, double seconds, std::uint32_t seed, Band band, const Curve& cutoff,
              const Curve& amplitude, float resonance = 0.2f, float pan = 0.0f)
{
    Random random(seed);
    StateVariableFilter filter;
    const std::size_t start = Signal::FramesFor(at);
    const std::size_t length = Signal::FramesFor(seconds);
    const Pan placement(pan);
    out.Reach(start + length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // The filter works out all three bands at once and has to see each sample in order, so the
        // choice of band comes after it.
        const StateVariableFilter::Output o = filter.Process(random.Bipolar(), cutoff(t), resonance);
        const float value = band == Band::Low ? o.low : band == Band::Pass ? o.band : o.high;
        out.AddMono(start + i, value * amplitude(t), placement);
    }
}

// The signal is lengthened first because Reverb::Apply stops at its end, and without the extra
// silence the echoes would be cut off with the dry sound. Call it after all the layers are in, so
// they share one room.
void AddReverb(Signal& out, float room, float wet, double tailSeconds)
{
    out.Reach(out.Size() + Signal::FramesFor(tailSeconds));
    Reverb reverb(room, 0.4f);
    reverb.Apply(out, wet);
}

// Lowers the sample rate and the resolution. With a hold of 3 and 12 levels, each group of three
// frames repeats its first one, and 0.30 becomes round(3.6) / 12 = 0.33. The hold must be at least
// 1.
void Crush(Signal& out, int holdFrames, float levels)
{
    Frame held;
    for (std::size_t i = 0; i < out.Size(); ++i)
    {
        // True at frame 0, so held is filled before its first use. The frame is copied before the
        // lines below overwrite it.
        if (i % static_cast<std::size_t>(holdFrames) == 0)
            held = out[i];
        out[i].left = std::round(held.left * levels) / levels;
        out[i].right = std::round(held.right * levels) / levels;
    }
}

// The order matters. Levelling first means kSilence is measured against the same peak for every
// effect, and fading last means it works on the edges that the trim leaves.
Signal Finish(Signal sound)
{
    sound.Normalise(kEffectPeak);
    sound.TrimTail(kSilence);
    sound.FadeEdges(0.001, 0.0);
    return sound;
}

// A loop: everything past the loop length is folded back over its start.
Signal FinishLoop(Signal sound, double loopSeconds)
{
    // Folding adds the overhang to the start and can raise the peak, so the levelling comes after
    // it. There is no trim or fade here, since either would spoil the length or the join of the
    // loop.
    sound.FoldLoop(Signal::FramesFor(loopSeconds));
    sound.Normalise(kEffectPeak);
    return sound;
}

// ---- Player --------------------------------------------------------------------------------

Signal Jump()
{
    Signal s;
    // Three layers start together: the pulse, a sine an octave above it (520 against 260, rising
    // alike) and a short breath of noise.
    AddTone(s, 0.0, 0.22, Oscillator::Shape::Pulse, Sweep(260.0f, 780.0f, 0.12f), Hit(0.005f, 0.06f));
    AddTone(s, 0.0, 0.22, Oscillator::Shape::Sine, Sweep(520.0f, 1560.0f, 0.12f), Hit(0.005f, 0.05f));
    AddNoise(s, 0.0, 0.12, 11, Band::Pass, Sweep(1500.0f, 5000.0f, 0.1f), Hit(0.01f, 0.03f), 0.3f);
    return Finish(s);
}

Signal Land()
{
    Signal s;
    // The pitch drops to 48 Hz within 0.08 seconds, which makes a thud, and the low noise adds the
    // contact.
    AddTone(s, 0.0, 0.25, Oscillator::Shape::Sine, Sweep(140.0f, 48.0f, 0.08f), Hit(0.002f, 0.07f));
    AddNoise(s, 0.0, 0.15, 12, Band::Low, Constant(900.0f), Hit(0.001f, 0.03f), 0.1f);
    return Finish(s);
}

Signal Footstep()
{
    Signal s;
    // Decay times of 0.012 and 0.015 seconds keep this to a tick, much shorter than the landing.
    AddNoise(s, 0.0, 0.08, 13, Band::Pass, Sweep(1400.0f, 700.0f, 0.05f), Hit(0.001f, 0.012f), 0.3f);
    AddTone(s, 0.0, 0.06, Oscillator::Shape::Sine, Sweep(180.0f, 90.0f, 0.04f), Hit(0.001f, 0.015f));
    return Finish(s);
}

Signal Dash()
{
    Signal s;
    // Half a sine wave over 0.38 seconds, with an extra ramp over the first 0.02. The clamp keeps
    // the sine from going negative during the rest of the 0.4 seconds of noise.
    auto swell = [](float t) { return std::sin(kPi * std::min(1.0f, t / 0.38f)) * (t < 0.02f ? t / 0.02f : 1.0f); };
    AddNoise(s, 0.0, 0.4, 14, Band::Pass, Sweep(500.0f, 4500.0f, 0.3f), swell, 0.5f);
    AddTone(s, 0.0, 0.3, Oscillator::Shape::Saw, Sweep(220.0f, 660.0f, 0.2f),
            [](float t) { return 0.25f * std::exp(-t / 0.08f); });
    return Finish(s);
}

Signal GroundPound()
{
    // The dive lasts 0.16 seconds and the impact layers start at 0.16, so those times have to
    // change together.
    Signal s;
    // The dive: a falling whistle.
    AddTone(s, 0.0, 0.16, Oscillator::Shape::Triangle, Sweep(1400.0f, 300.0f, 0.16f),
            [](float t) { return 0.5f * std::min(1.0f, t / 0.02f); });
    // The impact: a deep boom and crunching debris.
    AddTone(s, 0.16, 0.9, Oscillator::Shape::Sine, Sweep(110.0f, 32.0f, 0.25f), Hit(0.002f, 0.28f));
    AddNoise(s, 0.16, 0.6, 15, Band::Low, Sweep(2500.0f, 200.0f, 0.4f), Hit(0.001f, 0.12f), 0.2f);
    // Doubling before SoftClip pushes the loud parts into saturation: a level of 1 becomes about
    // 0.96 and 0.5 about 0.76. It runs over the finished mix, so the layers are squashed together.
    for (std::size_t i = 0; i < s.Size(); ++i)
    {
        s[i].left = SoftClip(2.0f * s[i].left);
        s[i].right = SoftClip(2.0f * s[i].right);
    }
    return Finish(s);
}

// Stopping time: a bright ping, then a chord that runs down like a stopping tape.
Signal RewindTrigger()
{
    Signal s;
    PlayBell(s, NoteEvent{0.0, 0.1, 88.0f, 0.7f, 0.0f}, 3.0f, 1.5f, 0.6f);
    // Each note falls to a quarter of its frequency, which is two octaves, in the same 0.8
    // seconds. Because the ratio is shared, the chord keeps its intervals on the way down.
    for (const float note : {60.0f, 64.0f, 67.0f, 72.0f})
    {
        const float hz = MidiToHz(note);
        AddTone(s, 0.02, 0.85, Oscillator::Shape::Saw, Sweep(hz, hz * 0.25f, 0.8f),
                [](float t) { return 0.2f * std::min(1.0f, t / 0.01f) * (1.0f - std::min(1.0f, t / 0.85f)); });
    }
    AddReverb(s, 0.5f, 1.0f, 0.6);
    return Finish(s);
}

// Stepping forward through time: the tape speeding up, with a fast flutter.
Signal Unwind()
{
    Signal s;
    for (const float note : {55.0f, 62.0f, 67.0f})
    {
        const float hz = MidiToHz(note);
        // Runs from half to one and a half times the note's frequency. The tremolo swings between
        // 0.2 and 1.0, 28 times a second, under a half-sine swell that starts and ends at silence.
        AddTone(s, 0.0, 0.6, Oscillator::Shape::Saw, Sweep(hz * 0.5f, hz * 1.5f, 0.55f), [](float t) {
            const float tremolo = 0.6f + 0.4f * std::sin(kTwoPi * 28.0f * t);
            return 0.2f * tremolo * std::sin(kPi * std::min(1.0f, t / 0.6f));
        });
    }
    return Finish(s);
}

// Rewinding, held for as long as it lasts: a fluttering tape hiss with backward chirps, eight to
// the loop. Every rate is a whole number of cycles per loop, so the loop joins cleanly.
Signal RewindLoop()
{
    // In 2 seconds the 3 Hz cutoff wobble makes 6 cycles and the 6 Hz loudness wobble 12. A new
    // loop length needs rates that still come out whole.
    constexpr double kLoop = 2.0;
    Signal s;
    // The noise runs 0.1 seconds past the loop, and FinishLoop folds that part over the start.
    AddNoise(s, 0.0, kLoop + 0.1, 16, Band::Pass, [](float t) { return 2200.0f + 1400.0f * std::sin(kTwoPi * 3.0f * t); },
             [](float t) { return 0.35f + 0.1f * std::sin(kTwoPi * 6.0f * t); }, 0.5f);
    for (int chirp = 0; chirp < 8; ++chirp)
    {
        // The chirps start 0.25 seconds apart. The last one begins at 1.75 and ends at 1.95,
        // inside the loop, and the side changes with each chirp.
        const double at = chirp * kLoop / 8.0;
        AddTone(s, at, 0.2, Oscillator::Shape::Triangle, Sweep(1800.0f, 500.0f, 0.2f),
                [](float t) { return 0.3f * std::min(1.0f, t / 0.01f) * std::exp(-t / 0.06f); },
                chirp % 2 == 0 ? -0.3f : 0.3f);
    }
    return FinishLoop(s, kLoop);
}

Signal GhostDeath()
{
    Signal s;
    // Two copies 1.2 percent apart beat against each other, at about 10.6 Hz around 880 Hz and
    // slowing to about 2.6 Hz as the pitch falls to 220.
    for (const float detune : {1.0f, 1.012f})
    {
        AddTone(s, 0.0, 1.0, Oscillator::Shape::Sine,
                [=](float t) { return detune * Sweep(880.0f, 220.0f, 0.9f)(t) * (1.0f + 0.02f * std::sin(kTwoPi * 7.0f * t)); },
                Hit(0.02f, 0.35f));
    }
    AddNoise(s, 0.0, 0.8, 17, Band::High, Constant(6000.0f), Hit(0.05f, 0.2f), 0.1f);
    AddReverb(s, 0.7f, 1.2f, 0.8);
    return Finish(s);
}

Signal GhostSpawn()
{
    Signal s;
    for (const float note : {69.0f, 76.0f, 81.0f})
    {
        const float hz = MidiToHz(note);
        // The note number also sets the delay: 69, 76 and 81 start at 0, 0.07 and 0.12 seconds.
        // Each one glides up an octave to its pitch while it fades in.
        AddTone(s, (note - 69.0f) * 0.01, 0.7, Oscillator::Shape::Sine, Sweep(hz * 0.5f, hz, 0.4f),
                [](float t) { return 0.3f * std::min(1.0f, t / 0.15f) * std::exp(-t / 0.3f); });
    }
    AddReverb(s, 0.7f, 1.2f, 0.8);
    return Finish(s);
}

Signal Vortex()
{
    Signal s;
    // The wobble is multiplied by the elapsed time, so it widens as the sound goes on. The cutoff
    // starts at 600 Hz and can reach at most 3000 near the end.
    AddNoise(s, 0.0, 1.5, 18, Band::Pass, [](float t) { return 600.0f + 2400.0f * (t / 1.5f) * (0.5f + 0.5f * std::sin(kTwoPi * 5.0f * t)); },
             [](float t) { return std::sin(kPi * std::min(1.0f, t / 1.5f)); }, 0.6f);
    // The rumble climbs two octaves, from 55 to 220 Hz, under the same swell shape as the noise,
    // so both layers come and go together.
    AddTone(s, 0.0, 1.5, Oscillator::Shape::Saw, Sweep(55.0f, 220.0f, 1.5f),
            [](float t) { return 0.3f * std::sin(kPi * std::min(1.0f, t / 1.5f)); });
    return Finish(s);
}

// ---- Enemies -------------------------------------------------------------------------------

Signal EnemyDeath()
{
    Signal s;
    // Falls two octaves in all, from 84 to 60.
    const float steps[6] = {84.0f, 79.0f, 75.0f, 72.0f, 67.0f, 60.0f};
    for (int i = 0; i < 6; ++i)
    {
        // A step starts every 0.035 seconds and lasts 0.05, so neighbours overlap by 0.015. Each
        // fades in a straight line to 0 at its end and stops without a click.
        AddTone(s, i * 0.035, 0.05, Oscillator::Shape::Pulse, Constant(MidiToHz(steps[i])),
                [](float t) { return 0.35f * (1.0f - t / 0.05f); });
    }
    AddNoise(s, 0.0, 0.4, 19, Band::Low, Sweep(4000.0f, 300.0f, 0.3f), Hit(0.001f, 0.08f), 0.2f);
    // Crushing the sum, not the single layers, gives the tones and the noise the same grain. It
    // comes before Finish so that the peak is set on the rounded result.
    Crush(s, 3, 12.0f);
    return Finish(s);
}

// The swarmer's buzz. Every rate is a whole number of cycles per loop (1.6 s: multiples of
// 0.625 Hz), so the loop joins cleanly.
Signal SwarmerIdle()
{
    // The tones fit as well: 110 Hz makes 176 cycles in 1.6 seconds and 165.625 Hz makes 265.
    // Their vibratos make 2 and 3 cycles, and the wing beat makes 48.
    constexpr double kLoop = 1.6;
    Signal s;
    // One beat of 30 Hz, between 0 and 1, drives the loudness of all three layers. The second tone
    // reads it 0.01 seconds ahead, about a third of a beat, so the layers do not all pulse at the
    // same moment.
    auto wing = [](float t) { return 0.5f + 0.5f * std::sin(kTwoPi * 30.0f * t); };
    AddTone(s, 0.0, kLoop, Oscillator::Shape::Saw, [](float t) { return 110.0f + 4.0f * std::sin(kTwoPi * 1.25f * t); },
            [&](float t) { return 0.4f * wing(t); });
    AddTone(s, 0.0, kLoop, Oscillator::Shape::Saw, [](float t) { return 165.625f + 5.0f * std::sin(kTwoPi * 1.875f * t); },
            [&](float t) { return 0.25f * wing(t + 0.01f); });
    // Only the noise runs past the loop, by 0.05 seconds for FinishLoop to fold, because it has no
    // cycle that could meet itself at the join.
    AddNoise(s, 0.0, kLoop + 0.05, 20, Band::Pass, Constant(1800.0f), [&](float t) { return 0.15f * wing(t); }, 0.4f);
    return FinishLoop(s, kLoop);
}

Signal TurretFire()
{
    Signal s;
    // The pitch falls from 1600 to 180 Hz for the shot itself, and a very short burst of high
    // noise gives it a hard front.
    AddTone(s, 0.0, 0.25, Oscillator::Shape::Pulse, Sweep(1600.0f, 180.0f, 0.2f), Hit(0.001f, 0.07f));
    AddNoise(s, 0.0, 0.1, 21, Band::High, Constant(3000.0f), Hit(0.001f, 0.02f), 0.2f);
    return Finish(s);
}

// Shared by the heavy impacts. The tone drops from twice lowHz to 0.6 of it in 0.3 seconds, so 70
// gives 140 down to 42 Hz. The duration also sets how slowly the noise darkens, so a longer
// explosion stays bright for longer.
Signal Explosion(std::uint32_t seed, float lowHz, double seconds)
{
    Signal s;
    AddTone(s, 0.0, seconds, Oscillator::Shape::Sine, Sweep(lowHz * 2.0f, lowHz * 0.6f, 0.3f), Hit(0.002f, 0.18f));
    AddNoise(s, 0.0, seconds, seed, Band::Low, Sweep(3000.0f, 150.0f, static_cast<float>(seconds)), Hit(0.001f, 0.15f), 0.15f);
    for (std::size_t i = 0; i < s.Size(); ++i)
    {
        // The gain of 1.8 sets how hard the mix is driven into saturation. The level itself is set
        // afterwards by Finish.
        s[i].left = SoftClip(1.8f * s[i].left);
        s[i].right = SoftClip(1.8f * s[i].right);
    }
    return Finish(s);
}

Signal TurretDeath() { return Explosion(22, 70.0f, 0.7); }

Signal ThwomperLanding()
{
    // Explosion returns a sound that is already levelled, so the noise below is mixed against a
    // peak of kEffectPeak. The second Finish brings the sum back to that peak.
    Signal s = Explosion(23, 45.0f, 0.55);
    AddNoise(s, 0.0, 0.25, 24, Band::Pass, Constant(500.0f), Hit(0.001f, 0.05f), 0.3f);
    return Finish(s);
}

// ---- Menus ---------------------------------------------------------------------------------

Signal Blips(float first, float second)
{
    // The second note starts at 0.06, while the first still has 0.01 seconds to run, so the two
    // join up. A sine an octave higher doubles the second note and makes it the brighter one.
    Signal s;
    auto blip = [](float t) { return 0.4f * std::min(1.0f, t / 0.003f) * std::exp(-t / 0.03f); };
    AddTone(s, 0.0, 0.07, Oscillator::Shape::Pulse, Constant(MidiToHz(first)), blip);
    AddTone(s, 0.06, 0.09, Oscillator::Shape::Pulse, Constant(MidiToHz(second)), blip);
    AddTone(s, 0.06, 0.09, Oscillator::Shape::Sine, Constant(MidiToHz(second + 12.0f)), blip);
    return Finish(s);
}

// Forward and back use the same two notes in opposite order, seven semitones apart: rising to
// confirm, falling to leave.
Signal MenuForward() { return Blips(76.0f, 83.0f); }

Signal MenuBack() { return Blips(83.0f, 76.0f); }

Signal MenuHover()
{
    Signal s;
    // The upper tone is one and a half times the lower, a fifth above it, and dies away twice as
    // fast, so the sound starts bright and ends plain.
    AddTone(s, 0.0, 0.05, Oscillator::Shape::Sine, Constant(1800.0f), Hit(0.001f, 0.012f));
    AddTone(s, 0.0, 0.05, Oscillator::Shape::Triangle, Constant(2700.0f), Hit(0.001f, 0.006f));
    return Finish(s);
}

// ---- Stingers ------------------------------------------------------------------------------

// A rising fanfare arpeggio that lands on a held major chord with a cymbal.
Signal LevelComplete()
{
    const Song song{150.0, 2};
    Signal s;
    SynthPatch brass;
    brass.shape = Oscillator::Shape::Saw;
    brass.voices = 2;
    brass.detuneCents = 10.0f;
    brass.amp = {0.02f, 0.2f, 0.8f, 0.5f};
    brass.cutoff = 1200.0f;
    brass.cutoffEnvelope = 2500.0f;
    brass.filterEnvelope = {0.03f, 0.3f, 0.3f, 0.3f};
    brass.gain = 0.25f;
    const std::vector<MelodyNote> run = ParseMelody("C5/.5 E5/.5 G5/.5 C6/.5 E6/.5 G6/.5");
    // Each note of the run is played by both instruments, the brass for body and the bell for its
    // front edge.
    PlayMelody(song, run, 0, 0.9f, [&](const NoteEvent& note) {
        PlaySynth(s, brass, note);
        PlayBell(s, note, 3.0f, 1.0f, 0.6f);
    });
    // The run is six notes of 0.5, which add up to 3, so the chord lands just as the run ends. A
    // longer or shorter run needs this number changed with it.
    const double chordAt = song.TimeOf(0, 3.0);
    // The pan spreads the chord by pitch around note 67: 60 lands at -0.35 and 76 at 0.45.
    for (const int note : {60, 64, 67, 72, 76})
        PlaySynth(s, brass, NoteEvent{chordAt, 1.4, static_cast<float>(note), 0.8f, (note - 67) / 20.0f});
    PlayKick(s, chordAt, 1.0f);
    PlayHat(s, chordAt, 1.4f, true, 25);
    PlaySnare(s, chordAt, 0.7f, 26);
    // Applied once, after the run, chord and drums are in, with 1.5 seconds added for the tail.
    AddReverb(s, 0.8f, 1.0f, 1.5);
    return Finish(s);
}

// The first splash: a low swell into a warm chord, with a sparkling bell run on top.
Signal SplashTamberlind()
{
    Signal s;
    SynthPatch pad;
    pad.voices = 3;
    pad.detuneCents = 14.0f;
    pad.amp = {0.6f, 0.5f, 0.8f, 0.9f};
    pad.cutoff = 600.0f;
    pad.cutoffEnvelope = 1600.0f;
    pad.filterEnvelope = {0.9f, 0.8f, 0.3f, 0.8f};
    pad.gain = 0.18f;
    // One chord held from the start. The notes are spread around 55, so 41 sits at about -0.47 and
    // 64 at 0.3.
    for (const int note : {41, 53, 57, 60, 64})
        PlaySynth(s, pad, NoteEvent{0.0, 1.8, static_cast<float>(note), 1.0f, (note - 55) / 30.0f});
    PlayKick(s, 0.0, 0.8f);
    const std::vector<MelodyNote> sparkle = ParseMelody("F5/.25 A5/.25 C6/.25 E6/.25 F6/.25 A6/.25 C7/1");
    PlayMelody(Song{120.0, 1}, sparkle, 0, 1.0f, [&](const NoteEvent& note) {
        // The event arrives as const, so a copy is shifted. The delay of 0.6 seconds equals the
        // attack of the pad, so the bells enter as the chord reaches full level.
        NoteEvent late = note;
        late.time += 0.6;
        // The bells move across as they climb: note 84 is in the middle and an octave above it is
        // at 0.6.
        late.pan = (note.midi - 84.0f) / 20.0f;
        PlayBell(s, late, 3.5f, 1.2f, 1.0f);
    }, 0.6f);
    AddReverb(s, 0.85f, 1.2f, 1.2);
    return Finish(s);
}

// The second splash: a punchy digital hit, a rising sweep and a quick square-wave run that
// resolves on an open chord.
Signal SplashVarrowen()
{
    Signal s;
    PlayKick(s, 0.0, 1.0f);
    AddTone(s, 0.0, 0.5, Oscillator::Shape::Saw, Sweep(55.0f, 110.0f, 0.3f), Hit(0.005f, 0.25f));
    // The cutoff and the loudness rise over the same 0.9 seconds, so the noise is at its brightest
    // and loudest just as it stops.
    AddNoise(s, 0.0, 0.9, 27, Band::Pass, Sweep(300.0f, 6000.0f, 0.9f),
             [](float t) { return 0.4f * std::min(1.0f, t / 0.9f); }, 0.5f);
    const std::vector<MelodyNote> run = ParseMelody("D5/.25 A5/.25 E6/.25 D6/.25 A5/.25 E6/.25 A6/.25 D7/.25");
    SynthPatch square;
    square.shape = Oscillator::Shape::Pulse;
    square.amp = {0.002f, 0.08f, 0.4f, 0.05f};
    square.cutoff = 5000.0f;
    square.gain = 0.2f;
    PlayMelody(Song{140.0, 1}, run, 0, 0.8f, [&](const NoteEvent& note) {
        NoteEvent late = note;
        late.time += 0.35;
        // Splits the run into two sides at note 84, so the jumps in the melody are also jumps from
        // side to side.
        late.pan = note.midi > 84.0f ? 0.4f : -0.4f;
        PlaySynth(s, square, late);
    });
    // Starts as a copy, but every field set on square is set again below, so changing one of those
    // does not carry over to the chord.
    SynthPatch chord = square;
    chord.shape = Oscillator::Shape::Saw;
    chord.voices = 2;
    chord.detuneCents = 12.0f;
    chord.amp = {0.01f, 0.3f, 0.7f, 1.0f};
    chord.cutoff = 2200.0f;
    chord.gain = 0.15f;
    // The start of 1.25 is fixed in seconds, unlike the chord in LevelComplete, which asks the
    // song. If the run or its 0.35 second delay changes, retime this and the cymbal below by hand.
    for (const int note : {50, 57, 62, 64, 69})
        PlaySynth(s, chord, NoteEvent{1.25, 0.9, static_cast<float>(note), 1.0f, (note - 60) / 25.0f});
    PlayHat(s, 1.25, 1.2f, true, 28);
    AddReverb(s, 0.8f, 1.0f, 1.2);
    return Finish(s);
}
}  // namespace

// Lists the builders without running them, so a sound is made when its recipe is called. The
// entries with a 2 are the ones whose builders use reverb or panning, while those with a 1 place
// everything in the middle. Blips and Explosion take parameters, so they appear through the small
// functions that call them.
std::vector<SoundRecipe> EffectRecipes()
{
    return {
        {"sfx_player_jump.wav", 1, Jump},
        {"sfx_player_land.wav", 1, Land},
        {"sfx_player_footstep.wav", 1, Footstep},
        {"sfx_player_dash.wav", 1, Dash},
        {"sfx_ability_groundpound.wav", 1, GroundPound},
        {"sfx_rewind_trigger.wav", 2, RewindTrigger},
        {"sfx_unwind.wav", 1, Unwind},
        {"sfx_player_rewind.wav", 2, RewindLoop},
        {"sfx_ghost_death.wav", 2, GhostDeath},
        {"sfx_ghost_spawn.wav", 2, GhostSpawn},
        {"sfx_vortex.wav", 1, Vortex},
        {"sfx_enemy_death.wav", 1, EnemyDeath},
        {"sfx_swarmer_idle.wav", 1, SwarmerIdle},
        {"sfx_turret_fire.wav", 1, TurretFire},
        {"sfx_turret_death.wav", 1, TurretDeath},
        {"sfx_thwomper_landing.wav", 1, ThwomperLanding},
        {"sfx_menu_forward.wav", 1, MenuForward},
        {"sfx_menu_back.wav", 1, MenuBack},
        {"sfx_menu_hover.wav", 1, MenuHover},
        {"stinger_level_complete.wav", 2, LevelComplete},
        {"splashscreen_tamberlind.wav", 2, SplashTamberlind},
        {"splashscreen_varrowen.wav", 2, SplashVarrowen},
    };
}
