/*
 * Turns the text notation for notes, melodies, chords and step patterns into pitch numbers and
 * timed events. ParseMelody places notes in beats from the melody's own start, and PlayMelody
 * later moves them to a bar and converts them to seconds, so one parsed melody can be played
 * several times. The callbacks passed in make the sound; this code decides when they are called
 * and with what values.
 */
#include "Sequencer.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace
{
// Semitones above C of the natural note letters.
int LetterOffset(char letter)
{
    switch (letter)
    {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: throw std::invalid_argument(std::string("not a note letter: ") + letter);
    }
}

// The pitch class of a name's leading letter and accidental; `used` is the characters read.
int PitchClass(const std::string& name, std::size_t& used)
{
    if (name.empty())
        throw std::invalid_argument("an empty note name");
    int pitch = LetterOffset(name[0]);
    used = 1;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b'))
    {
        // The result is not wrapped into 0 to 11, so the octave number still fits: Cb4 gives 59,
        // one below C4, and B#4 gives 72.
        pitch += name[1] == '#' ? 1 : -1;
        used = 2;
    }
    return pitch;
}
}  // namespace

int NoteNumber(const std::string& name)
{
    std::size_t used = 0;
    const int pitch = PitchClass(name, used);
    const std::string octave = name.substr(used);
    if (octave.empty())
        throw std::invalid_argument("a note without octave: " + name);
    // C4 is 60, and A4 is 12 * (4 + 1) + 9 = 69.
    return 12 * (std::atoi(octave.c_str()) + 1) + pitch;
}

std::vector<MelodyNote> ParseMelody(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<MelodyNote> melody;
    std::string word;
    double beat = 0.0;
    while (stream >> word)
    {
        const std::size_t slash = word.find('/');
        if (slash == std::string::npos)
            throw std::invalid_argument("a melody word without '/': " + word);
        const double length = std::atof(word.c_str() + slash + 1);
        // atof returns 0 for text that is not a number, so a word such as A4/ is caught here too.
        if (length <= 0.0)
            throw std::invalid_argument("a melody word without length: " + word);
        const std::string pitch = word.substr(0, slash);
        if (pitch != "r")
            melody.push_back({beat, length, NoteNumber(pitch)});
        // Rests advance the beat as well: in G4/1 r/1 A4/.5 the A4 starts at beat 2.
        beat += length;
    }
    return melody;
}

std::vector<int> ChordNotes(const std::string& symbol)
{
    std::size_t used = 0;
    // 48 is C3, so Am gives 57, 60, 64. The root must stay first, because the music tracks take
    // their bass note from element 0.
    const int root = 48 + PitchClass(symbol, used);
    const std::string quality = symbol.substr(used);
    std::vector<int> intervals;
    if (quality == "")
        intervals = {0, 4, 7};
    else if (quality == "m")
        intervals = {0, 3, 7};
    else if (quality == "7")
        intervals = {0, 4, 7, 10};
    else if (quality == "m7")
        intervals = {0, 3, 7, 10};
    else if (quality == "maj7")
        intervals = {0, 4, 7, 11};
    else if (quality == "sus2")
        intervals = {0, 2, 7};
    else
        throw std::invalid_argument("an unknown chord: " + symbol);
    std::vector<int> notes;
    for (const int interval : intervals)
        notes.push_back(root + interval);
    return notes;
}

void PlayMelody(const Song& song, const std::vector<MelodyNote>& melody, int firstBar, float legato,
                const std::function<void(const NoteEvent&)>& play, float velocity, float pan)
{
    for (const MelodyNote& note : melody)
    {
        NoteEvent event;
        event.time = song.TimeOf(firstBar, note.beat);
        event.gate = note.length * song.BeatSeconds() * legato;
        event.midi = static_cast<float>(note.midi);
        event.velocity = velocity;
        event.pan = pan;
        play(event);
    }
}

void PlayPattern(const Song& song, int bar, const std::string& pattern,
                 const std::function<void(double, float, int)>& hit)
{
    // A pattern shorter than a bar leaves the remaining steps silent, and marks past the bar's
    // last step are ignored.
    for (int step = 0; step < static_cast<int>(pattern.size()) && step < Song::kStepsPerBar; ++step)
    {
        const char mark = pattern[static_cast<std::size_t>(step)];
        if (mark == '.')
            continue;
        // Any mark other than x or a dot counts as a soft hit.
        const float velocity = mark == 'x' ? 1.0f : 0.55f;
        hit(song.TimeOf(bar, 0.0) + step * song.StepSeconds(), velocity, step);
    }
}
