// Writing music down: note names, melodies as text, chord symbols and drum step patterns, laid
// out on a song's beat grid.
//
// Melody text is a list of "pitch/beats" words, a rest being "r": "A4/.5 C5/.5 E5/1 r/2".
// A drum pattern is one character per sixteenth of a bar: 'x' a hit, 'o' a soft hit, '.' none.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Instruments.h"

struct Song
{
    double bpm = 120.0;
    int bars = 8;
    static constexpr int kBeatsPerBar = 4;
    static constexpr int kStepsPerBar = 16;

    double BeatSeconds() const { return 60.0 / bpm; }
    double BarSeconds() const { return BeatSeconds() * kBeatsPerBar; }
    double StepSeconds() const { return BarSeconds() / kStepsPerBar; }
    double Seconds() const { return BarSeconds() * bars; }
    double TimeOf(double bar, double beat) const { return bar * BarSeconds() + beat * BeatSeconds(); }
};

struct MelodyNote
{
    double beat;    // from the start of the melody
    double length;  // beats
    int midi;
};

// "C4" = 60, "A4" = 69, "F#3", "Bb5".
int NoteNumber(const std::string& name);
// Raises std::invalid_argument naming the word on a malformed melody.
std::vector<MelodyNote> ParseMelody(const std::string& text);
// "Am", "F", "C", "G7", "Fmaj7", "Dm7", "Esus2": root (in octave 3) and chord tones upward.
std::vector<int> ChordNotes(const std::string& symbol);

// Plays every note of a melody that starts at the given bar; legato is the held share of each
// note's length.
void PlayMelody(const Song& song, const std::vector<MelodyNote>& melody, int firstBar, float legato,
                const std::function<void(const NoteEvent&)>& play, float velocity = 1.0f, float pan = 0.0f);

// Calls hit(time, velocity, step) for every marked step of a pattern in the given bar.
void PlayPattern(const Song& song, int bar, const std::string& pattern,
                 const std::function<void(double, float, int)>& hit);
