// The tool's instruments: a subtractive synth with presets, a plucked string, an FM bell and a
// drum kit. Each renders one note into a signal at its start time.
#pragma once

#include <cstdint>

#include "Dsp.h"
#include "Signal.h"

struct NoteEvent
{
    double time = 0.0;     // start, in seconds
    double gate = 0.25;    // held, in seconds
    float midi = 60.0f;    // pitch as a MIDI note number
    float velocity = 1.0f;
    float pan = 0.0f;      // -1 left .. 1 right
};

struct SynthPatch
{
    Oscillator::Shape shape = Oscillator::Shape::Saw;
    float pulseWidth = 0.5f;
    int voices = 1;            // detuned copies
    float detuneCents = 0.0f;  // spread between the outermost copies
    float subLevel = 0.0f;     // sine an octave down
    Envelope amp;
    float cutoff = 2000.0f;           // hertz
    float cutoffEnvelope = 0.0f;      // hertz added at the filter envelope's peak
    Envelope filterEnvelope;
    float resonance = 0.1f;
    float vibratoSemitones = 0.0f;
    float vibratoRate = 5.5f;         // hertz
    float vibratoDelay = 0.25f;       // seconds before the vibrato sets in
    float glideFromSemitones = 0.0f;  // starts this far off and slides in over 40 ms
    float gain = 0.3f;
};

void PlaySynth(Signal& out, const SynthPatch& patch, const NoteEvent& note);
// Karplus-Strong string; decay is the time to fall by 60 dB, in seconds.
void PlayPluck(Signal& out, const NoteEvent& note, float decay, float brightness, std::uint32_t seed);
// Two-operator FM bell.
void PlayBell(Signal& out, const NoteEvent& note, float ratio, float index, float decay);

void PlayKick(Signal& out, double time, float velocity, float pan = 0.0f);
void PlaySnare(Signal& out, double time, float velocity, std::uint32_t seed, float pan = 0.0f);
void PlayHat(Signal& out, double time, float velocity, bool open, std::uint32_t seed, float pan = 0.0f);
void PlayClap(Signal& out, double time, float velocity, std::uint32_t seed, float pan = 0.0f);
