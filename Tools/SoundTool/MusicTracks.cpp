// The game's three pieces of music. Each is written down as chords, melodies and drum patterns
// on a beat grid, rendered with its release and reverb tails folded back over the loop point, so
// the file loops without a seam. The menu music comes as two layers of one arrangement, clean and
// glitched, that the menu's "glitch" parameter switches between; both have the same length and
// beat grid, so a switch keeps the music's place.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Dsp.h"
#include "Instruments.h"
#include "Sequencer.h"
#include "SoundCatalog.h"

namespace
{
// Room left after the loop for tails, folded back over the start, in seconds.
constexpr double kTailSeconds = 3.0;
// Every track is levelled to this peak before it is written.
constexpr float kMusicPeak = 0.89f;

// The dry mix and the reverb send of a track.
struct Buses
{
    Signal dry;
    Signal send;
};

void MixReverb(Buses& buses, float room, float damping, float wet)
{
    buses.send.Reach(buses.dry.Size());
    buses.dry.Reach(buses.send.Size());
    Reverb reverb(room, damping);
    for (std::size_t i = 0; i < buses.send.Size(); ++i)
    {
        const Frame tail = reverb.Process(buses.send[i]);
        buses.dry[i].left += buses.send[i].left + tail.left * wet;
        buses.dry[i].right += buses.send[i].right + tail.right * wet;
    }
}

// Renders into a signal of the song's length plus its tails, reverb included, then folds.
Signal FinishLoop(Buses& buses, const Song& song, float room, float damping, float wet)
{
    const std::size_t loopFrames = Signal::FramesFor(song.Seconds());
    buses.dry.Reach(loopFrames + Signal::FramesFor(kTailSeconds));
    MixReverb(buses, room, damping, wet);
    // What rings on past the loop point is what the start hears when the loop comes round.
    buses.dry.FoldLoop(loopFrames);
    for (std::size_t i = 0; i < buses.dry.Size(); ++i)
    {
        buses.dry[i].left = SoftClip(buses.dry[i].left);
        buses.dry[i].right = SoftClip(buses.dry[i].right);
    }
    return buses.dry;
}

// A seed per hit, so every hit of a drum differs a little and every build is the same.
std::uint32_t HitSeed(int bar, int step, std::uint32_t instrument)
{
    return static_cast<std::uint32_t>(bar * 977 + step * 131) + instrument * 7919u + 17u;
}

// Chord tones of a symbol moved by whole octaves.
std::vector<int> Voicing(const std::string& symbol, int octaves)
{
    std::vector<int> notes = ChordNotes(symbol);
    for (int& note : notes)
        note += 12 * octaves;
    return notes;
}

SynthPatch PadPatch(float cutoff, float gain)
{
    SynthPatch pad;
    pad.shape = Oscillator::Shape::Saw;
    pad.voices = 3;
    pad.detuneCents = 16.0f;
    pad.amp = {0.35f, 0.4f, 0.8f, 0.7f};
    pad.cutoff = cutoff;
    pad.resonance = 0.05f;
    pad.gain = gain;
    return pad;
}

SynthPatch BassPatch(float cutoff, float envelope)
{
    SynthPatch bass;
    bass.shape = Oscillator::Shape::Saw;
    bass.subLevel = 0.8f;
    bass.amp = {0.004f, 0.15f, 0.6f, 0.06f};
    bass.cutoff = cutoff;
    bass.cutoffEnvelope = envelope;
    bass.filterEnvelope = {0.002f, 0.12f, 0.0f, 0.05f};
    bass.resonance = 0.35f;
    bass.gain = 0.24f;
    return bass;
}

SynthPatch LeadPatch(Oscillator::Shape shape, float cutoff, float gain)
{
    SynthPatch lead;
    lead.shape = shape;
    lead.pulseWidth = 0.35f;
    lead.voices = 2;
    lead.detuneCents = 9.0f;
    lead.amp = {0.01f, 0.2f, 0.75f, 0.12f};
    lead.cutoff = cutoff;
    lead.cutoffEnvelope = 1800.0f;
    lead.filterEnvelope = {0.01f, 0.25f, 0.2f, 0.1f};
    lead.resonance = 0.2f;
    lead.vibratoSemitones = 0.18f;
    lead.glideFromSemitones = -0.6f;
    lead.gain = gain;
    return lead;
}

// Arpeggio over a chord, one note per step: up and down through root, third, fifth, octave.
void PlayArpeggio(const Song& song, int bar, const std::string& chord, int octave, int stepsPerNote, float velocity,
                  float decay, float brightness, Signal& out)
{
    static const int kOrder[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    std::vector<int> tones = Voicing(chord, octave);
    tones.resize(3);
    tones.push_back(tones[0] + 12);
    const int notes = Song::kStepsPerBar / stepsPerNote;
    for (int n = 0; n < notes; ++n)
    {
        NoteEvent note;
        note.time = song.TimeOf(bar, 0.0) + n * stepsPerNote * song.StepSeconds();
        note.gate = stepsPerNote * song.StepSeconds() * 0.8;
        note.midi = static_cast<float>(tones[static_cast<std::size_t>(kOrder[n % 8])]);
        note.velocity = velocity * (n % 2 == 0 ? 1.0f : 0.8f);
        note.pan = n % 2 == 0 ? -0.35f : 0.35f;
        PlayPluck(out, note, decay, brightness, HitSeed(bar, n, 5));
    }
}

void PlayDrums(const Song& song, int bar, const std::string& kick, const std::string& snare, const std::string& hats,
               Buses& buses, float snareSend)
{
    PlayPattern(song, bar, kick, [&](double t, float v, int) { PlayKick(buses.dry, t, v); });
    PlayPattern(song, bar, snare, [&](double t, float v, int step) {
        PlaySnare(buses.dry, t, v * (1.0f - snareSend), HitSeed(bar, step, 1));
        PlaySnare(buses.send, t, v * snareSend, HitSeed(bar, step, 1));
    });
    PlayPattern(song, bar, hats, [&](double t, float v, int step) {
        PlayHat(buses.dry, t, v, false, HitSeed(bar, step, 2), 0.25f);
    });
}

// ---- Level music: driving, A minor, 140 BPM, 24 bars --------------------------------------

Signal LevelMusic()
{
    const Song song{140.0, 24};
    const char* const chords[4] = {"Am", "F", "C", "G"};
    const std::vector<MelodyNote> verse = ParseMelody(
        "A4/.5 C5/.5 E5/1 D5/.5 C5/.5 B4/.5 C5/.5  A4/1.5 G4/.5 F4/1 A4/1 "
        "G4/.5 C5/.5 E5/1 G5/1 E5/1  D5/1.5 B4/.5 G4/1 r/1 "
        "A4/.5 C5/.5 E5/1 A5/1 G5/.5 E5/.5  F5/1 E5/.5 D5/.5 C5/1 A4/1 "
        "E5/.5 D5/.5 C5/.5 E5/.5 G5/1.5 E5/.5  D5/1 B4/1 G4/1 B4/1");
    const std::vector<MelodyNote> chorus = ParseMelody(
        "E5/.75 E5/.25 A5/.5 E5/.5 C6/1 B5/1  A5/.75 G5/.25 F5/.5 A5/.5 C6/2 "
        "G5/.75 G5/.25 E5/.5 G5/.5 C6/1 D6/1  B5/1.5 A5/.5 G5/2 "
        "E5/.5 A5/.5 C6/.5 E6/.5 D6/1 C6/1  C6/.5 A5/.5 F5/.5 A5/.5 C6/1 F6/1 "
        "E6/.5 D6/.5 C6/.5 G5/.5 E5/1 G5/1  D6/1 B5/.5 G5/.5 D5/1 B4/1");
    Buses buses;
    const SynthPatch bass = BassPatch(320.0f, 1400.0f);
    const SynthPatch pad = PadPatch(1600.0f, 0.09f);
    const SynthPatch lead = LeadPatch(Oscillator::Shape::Saw, 1500.0f, 0.26f);
    static const int kBassSteps[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int bar = 0; bar < song.bars; ++bar)
    {
        const std::string chord = chords[bar % 4];
        const int section = bar / 8;
        const bool lastBar = bar == song.bars - 1;
        PlayDrums(song, bar, "x.....x.x.......", lastBar ? "....x...x.x.xxxx" : "....x.......x...",
                  section == 2 ? "xoxoxoxoxoxoxoxo" : "x.x.x.x.x.x.x.x.", buses, 0.3f);
        if (section == 2)
            PlayPattern(song, bar, "....x.......x...", [&](double t, float v, int step) {
                PlayClap(buses.send, t, v * 0.7f, HitSeed(bar, step, 3));
            });

        const int root = ChordNotes(chord)[0] - 12;
        for (int n = 0; n < 8; ++n)
        {
            NoteEvent note;
            note.time = song.TimeOf(bar, n * 0.5);
            note.gate = song.BeatSeconds() * 0.4;
            note.midi = static_cast<float>(root + kBassSteps[n]);
            note.velocity = n % 2 == 0 ? 1.0f : 0.8f;
            PlaySynth(buses.dry, bass, note);
        }
        PlayArpeggio(song, bar, chord, 1, 1, section == 0 ? 0.55f : 0.4f, 0.5f, 0.55f, buses.send);
        if (section >= 1)
        {
            for (const int tone : Voicing(chord, 0))
            {
                NoteEvent note;
                note.time = song.TimeOf(bar, 0.0);
                note.gate = song.BarSeconds() * 0.95;
                note.midi = static_cast<float>(tone + 12);
                PlaySynth(buses.send, pad, note);
            }
        }
    }
    auto playLead = [&](const NoteEvent& note) { PlaySynth(buses.send, lead, note); };
    PlayMelody(song, verse, 8, 0.9f, playLead, 1.0f, 0.1f);
    PlayMelody(song, chorus, 16, 0.9f, playLead, 1.0f, 0.1f);
    Signal music = FinishLoop(buses, song, 0.6f, 0.4f, 0.9f);
    music.Normalise(kMusicPeak);
    return music;
}

// ---- Menu music: dreamy, E minor, 96 BPM, 16 bars, in two layers -------------------------

Signal MenuArrangement()
{
    const Song song{96.0, 16};
    const char* const chords[4] = {"Em", "C", "G", "D"};
    const std::vector<MelodyNote> theme = ParseMelody(
        "B4/1.5 G4/.5 E4/1 G4/1  E5/1.5 D5/.5 C5/1 B4/1  D5/1 B4/1 G4/1 A4/1  F#4/2 A4/1 D5/1 "
        "G5/1.5 F#5/.5 E5/1 B4/1  C5/1 E5/1 G5/1.5 E5/.5  D5/1 G5/1 B5/1 A5/.5 G5/.5  F#5/3 r/1");
    Buses buses;
    const SynthPatch pad = PadPatch(1200.0f, 0.12f);
    SynthPatch bass = BassPatch(220.0f, 500.0f);
    bass.amp = {0.02f, 0.3f, 0.7f, 0.3f};
    const SynthPatch lead = LeadPatch(Oscillator::Shape::Triangle, 2400.0f, 0.3f);
    for (int bar = 0; bar < song.bars; ++bar)
    {
        const std::string chord = chords[bar % 4];
        const bool second = bar >= 8;
        PlayDrums(song, bar, "x.....x.........", "........x.......",
                  second ? "x.o.x.o.x.o.x.o." : "x...x...x...x...", buses, 0.6f);
        const int root = ChordNotes(chord)[0] - 12;
        for (int half = 0; half < 2; ++half)
        {
            NoteEvent note;
            note.time = song.TimeOf(bar, half * 2.0);
            note.gate = song.BeatSeconds() * 1.8;
            note.midi = static_cast<float>(root + (half == 0 ? 0 : 7));
            PlaySynth(buses.dry, bass, note);
        }
        for (const int tone : Voicing(chord, 0))
        {
            NoteEvent note;
            note.time = song.TimeOf(bar, 0.0);
            note.gate = song.BarSeconds() * 0.9;
            note.midi = static_cast<float>(tone + 12);
            PlaySynth(buses.send, pad, note);
        }
        PlayArpeggio(song, bar, chord, 1, 2, 0.45f, 0.9f, 0.35f, buses.send);
    }
    PlayMelody(song, theme, 0, 1.0f, [&](const NoteEvent& note) { PlayBell(buses.send, note, 3.5f, 2.0f, 1.6f); },
               0.9f, -0.15f);
    PlayMelody(song, theme, 8, 0.95f, [&](const NoteEvent& note) { PlaySynth(buses.send, lead, note); }, 1.0f, 0.1f);
    PlayMelody(song, theme, 8, 1.0f, [&](const NoteEvent& note) {
        NoteEvent high = note;
        high.midi += 12.0f;
        PlayBell(buses.send, high, 3.5f, 1.5f, 1.2f);
    }, 0.45f, -0.3f);
    return FinishLoop(buses, song, 0.85f, 0.3f, 1.2f);
}

// The glitched layer: the same music through a bit crusher and a sample-rate reducer, with the
// last beat of every other bar stuttering on its first sixteenth and the end of each half
// slowing down like a stopping tape.
Signal Glitch(const Signal& clean, const Song& song)
{
    constexpr int kHoldFrames = 5;       // about 8.8 kHz of sample rate left
    constexpr float kCrushLevels = 24.0f;  // a little under 5 bits
    constexpr double kEdgeSeconds = 0.003;  // ramps at slice joins, so the stutters do not crack
    Signal glitched = clean;
    Frame held;
    for (std::size_t i = 0; i < glitched.Size(); ++i)
    {
        if (i % kHoldFrames == 0)
            held = clean[i];
        glitched[i].left = std::round(held.left * kCrushLevels) / kCrushLevels;
        glitched[i].right = std::round(held.right * kCrushLevels) / kCrushLevels;
    }
    const std::size_t edge = Signal::FramesFor(kEdgeSeconds);
    for (int bar = 1; bar < song.bars; bar += 2)
    {
        const std::size_t beatStart = Signal::FramesFor(song.TimeOf(bar, 3.0));
        const std::size_t slice = Signal::FramesFor(song.StepSeconds());
        const Signal source = glitched;
        const std::size_t length = std::min(4 * slice, glitched.Size() - beatStart);
        for (std::size_t i = 0; i < length; ++i)
        {
            const std::size_t within = i % slice;
            float ramp = 1.0f;
            if (within < edge)
                ramp = static_cast<float>(within) / edge;
            else if (slice - within < edge)
                ramp = static_cast<float>(slice - within) / edge;
            glitched[beatStart + i].left = source[beatStart + within].left * ramp;
            glitched[beatStart + i].right = source[beatStart + within].right * ramp;
        }
    }
    for (const int bar : {7, 15})
    {
        // The tape slows from full speed to a stop over the last two beats of the bar.
        const std::size_t start = Signal::FramesFor(song.TimeOf(bar, 2.0));
        const std::size_t length = std::min(Signal::FramesFor(song.BeatSeconds() * 2.0), glitched.Size() - start);
        const Signal source = glitched;
        double position = 0.0;
        for (std::size_t i = 0; i < length; ++i)
        {
            const double speed = 1.0 - static_cast<double>(i) / length;
            const std::size_t index = start + static_cast<std::size_t>(position);
            const float fade = static_cast<float>(speed);
            glitched[start + i].left = source[index].left * fade;
            glitched[start + i].right = source[index].right * fade;
            position += speed;
        }
    }
    return glitched;
}

struct MenuLayers
{
    Signal clean;
    Signal glitched;
};

const MenuLayers& Menu()
{
    static const MenuLayers layers = [] {
        MenuLayers made;
        made.clean = MenuArrangement();
        made.clean.Normalise(kMusicPeak);
        made.glitched = Glitch(made.clean, Song{96.0, 16});
        made.glitched.Normalise(kMusicPeak);
        return made;
    }();
    return layers;
}

// ---- Credits music: warm, C major, 84 BPM, 16 bars ---------------------------------------

Signal CreditsMusic()
{
    const Song song{84.0, 16};
    const char* const chords[8] = {"C", "Am", "F", "G", "C", "Em", "F", "G"};
    const std::vector<MelodyNote> melody = ParseMelody(
        "E5/1 G5/1 C6/1.5 B5/.5  A5/2 E5/1 C5/1  F5/1 A5/1 C6/1 A5/1  G5/2.5 D5/.5 G5/1 "
        "E5/1 C5/1 G5/1.5 E5/.5  B5/1.5 G5/.5 E5/2  A5/1 C6/1 F6/1 E6/.5 D6/.5  D6/2 B5/1 G5/1 "
        "G5/.5 E5/.5 C5/1 E5/1 G5/1  C6/1 B5/.5 A5/.5 E5/2  F5/.5 G5/.5 A5/1 C6/1 A5/1  B5/1 D6/1 G5/2 "
        "C6/1.5 B5/.5 G5/1 E5/1  G5/1 E5/1 B4/2  A4/1 C5/1 F5/1 A5/1  G5/1 F5/1 D5/1 B4/1");
    Buses buses;
    const SynthPatch pad = PadPatch(1000.0f, 0.11f);
    SynthPatch bass = BassPatch(260.0f, 400.0f);
    bass.amp = {0.01f, 0.4f, 0.5f, 0.25f};
    for (int bar = 0; bar < song.bars; ++bar)
    {
        const std::string chord = chords[bar % 8];
        PlayDrums(song, bar, "x.......x.....x.", "....o.......o...", "x.o.x.o.x.o.x.oo", buses, 0.5f);
        const std::vector<int> tones = ChordNotes(chord);
        for (int half = 0; half < 2; ++half)
        {
            NoteEvent note;
            note.time = song.TimeOf(bar, half * 2.0);
            note.gate = song.BeatSeconds() * 1.6;
            note.midi = static_cast<float>(tones[0] - 12 + (half == 0 ? 0 : 7));
            PlaySynth(buses.dry, bass, note);
        }
        for (const int tone : tones)
        {
            NoteEvent note;
            note.time = song.TimeOf(bar, 0.0);
            note.gate = song.BarSeconds() * 0.92;
            note.midi = static_cast<float>(tone + 12);
            PlaySynth(buses.send, pad, note);
        }
        PlayArpeggio(song, bar, chord, 1, 2, 0.5f, 1.1f, 0.3f, buses.send);
    }
    PlayMelody(song, melody, 0, 1.0f, [&](const NoteEvent& note) { PlayBell(buses.send, note, 2.0f, 1.2f, 1.8f); },
               1.0f, 0.05f);
    Signal music = FinishLoop(buses, song, 0.8f, 0.45f, 1.0f);
    music.Normalise(kMusicPeak);
    return music;
}
}  // namespace

std::vector<SoundRecipe> MusicRecipes()
{
    return {
        {"music_menu_prototype_clean.flac", 2, [] { return Menu().clean; }},
        {"music_menu_prototype_glitch.flac", 2, [] { return Menu().glitched; }},
        {"music_level1.flac", 2, LevelMusic},
        {"music_credits.flac", 2, CreditsMusic},
    };
}
