/*
 * Turns songs written as short text into sample buffers meant to loop. A song function fills a
 * Song with melodies, chords and drum hits, all placed in beats; its progression() calls come
 * before eachChord(), because the accompaniment is derived from the chords stored so far. render()
 * converts beats to samples, mixes the notes and hits into one buffer of the loop's length and
 * then filters, reverberates and normalises it. makeMusic() runs the song functions on a few
 * threads that share an atomic counter and write to separate result slots. Bad note names, unknown
 * chords and tunes or chords of the wrong length throw, and the exception reaches the caller of
 * makeMusic().
 */
#include "music.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace soundgen {

// Converts a letter, any run of # or b, and an octave to a MIDI number with C4 as 60. Bb4 is 12 *
// 5 + 11 - 1 = 70. The octave belongs to the letter, so Cb4 is 59, just below C4.
int noteNumber(const std::string& name) {
    // A function-local static is initialised once even when several song threads arrive together,
    // and the map is only read afterwards.
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || !base.count(name[0])) throw std::runtime_error("bad note \"" + name + "\"");
    int n = base.at(name[0]);
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) n += name[i++] == '#' ? 1 : -1;
    // Catches a name such as "C#" with no octave, so the message names the note instead of coming
    // from std::stoi on an empty string.
    if (i >= name.size()) throw std::runtime_error("bad note \"" + name + "\"");
    const int octave = std::stoi(name.substr(i));
    return 12 * (octave + 1) + n;
}

// Splits a symbol into root, quality and an optional bass after a slash. "G/B" gives root 7, bass
// 11 and tones 0, 4, 7. Root and bass are pitch classes from 0 to 11, and tones are semitones
// above the root; the octave is chosen later by voicing() and bassNote().
Chord parseChord(const std::string& symbol) {
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    // Leaves i just past the letter and its accidentals, which is where the caller cuts off the
    // quality. Adding 12 before the modulo keeps Cb, which is -1 here, at 11.
    auto rootOf = [&](const std::string& s, size_t& i) {
        if (s.empty() || !base.count(s[0])) throw std::runtime_error("bad chord \"" + symbol + "\"");
        int r = base.at(s[0]);
        i = 1;
        while (i < s.size() && (s[i] == '#' || s[i] == 'b')) r += s[i++] == '#' ? 1 : -1;
        return (r + 12) % 12;
    };
    Chord c;
    std::string main = symbol;
    const size_t slash = symbol.find('/');
    if (slash != std::string::npos) {
        main = symbol.substr(0, slash);
        size_t j = 0;
        c.bass = rootOf(symbol.substr(slash + 1), j);
    }
    size_t i = 0;
    c.root = rootOf(main, i);
    const std::string q = main.substr(i);
    // The order within a row matters: fifthBelowOrAbove() reads the third entry as the fifth, and
    // nextDoor() reads the second and fourth by position. A ninth is 14, not 2, so that it sounds
    // above the octave. The quality must match a key exactly, and the empty key is the plain major
    // triad.
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},  {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},    {"m7b5", {0, 3, 6, 10}}, {"dim", {0, 3, 6, 9}}, {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}}, {"6", {0, 4, 7, 9}},     {"m6", {0, 3, 7, 9}},  {"add9", {0, 4, 7, 14}},
        {"9", {0, 4, 7, 10, 14}}, {"5", {0, 7}},           {"sus2", {0, 2, 7}},   {"maj9", {0, 4, 7, 11, 14}},
    };
    auto it = qualities.find(q);
    if (it == qualities.end()) throw std::runtime_error("bad chord quality in \"" + symbol + "\"");
    c.tones = it->second;
    return c;
}

namespace {

// Times are in beats, and render() applies the tempo. len is how long the note sounds, which may
// be shorter than the step to the next note or overlap it.
struct Note {
    double beat, len;
    double midi;
    float vel;
    Inst inst;
};
// A hit has no length, since drum() is given just the drum, the velocity and the random source.
struct Hit {
    double beat;
    Drum drum;
    float vel;
};
// One chord and the stretch of beats it covers. The section number lets an accompaniment switch
// its pattern between the tune and the second theme.
struct ChordSpan {
    double beat, len;
    Chord chord;
    int section;  // 0 for the first progression given, 1 for the next ...
};

// Collects a song before any sound is made. The order of notes and hits is part of the result:
// render() draws random numbers while walking through them, so inserting a note early changes the
// draws of those after it.
struct Song {
    std::string name;
    double bpm = 100;
    int beatsPerBar = 4;
    int bars = 8;
    double swing = 0;  // delay of off-beat eighths, in beats
    float reverbWet = 0.25f, room = 0.8f;
    // The effects are normalised to the same 0.5 and count on the music peaking there.
    float peak = 0.5f;
    uint32_t seed = 1;
    std::vector<Note> notes;
    std::vector<Hit> hits;
    std::vector<ChordSpan> chords;
    // Number of progression() calls so far, and so the number the next section will get.
    int sections = 0;

    // The written length that chords must fill and that fixes the loop: 32 bars of 4 are 128
    // beats, 32 bars of 3 are 96.
    double beats() const { return static_cast<double>(bars * beatsPerBar); }
    double secPerBeat() const { return 60.0 / bpm; }

    // "E5:1 D5:.5 r:.5 C4+E4+G4:2" from `start`; throws when it does not fill exactly `fill` beats.
    void melody(const std::string& text, Inst inst, float vel, double start = 0, double fill = -1, double legato = 0.95,
                int transpose = 0) {
        std::istringstream in(text);
        std::string tok;
        double beat = start;
        while (in >> tok) {
            const size_t colon = tok.find(':');
            if (colon == std::string::npos) throw std::runtime_error(name + ": token without length \"" + tok + "\"");
            const double len = std::stod(tok.substr(colon + 1));
            const std::string pitches = tok.substr(0, colon);
            // A rest adds no note but still moves the beat on below. Pitches joined by + all start
            // on the same beat with the same length.
            if (pitches != "r") {
                std::istringstream ps(pitches);
                std::string p;
                while (std::getline(ps, p, '+'))
                    notes.push_back({beat, len * legato, double(noteNumber(p) + transpose), vel, inst});
            }
            // Steps by the written length, while legato shortens just the sound: at 0.95 a
            // one-beat note stops 0.05 beats before the next one starts.
            beat += len;
        }
        // A negative fill means the whole song. The check catches typing slips in the long tune
        // strings: eight bars of 4 must add up to 32, so a forgotten half beat gives 31.5 and
        // throws instead of shifting the rest of the tune against the chords.
        const double want = fill < 0 ? beats() : fill;
        if (std::abs(beat - start - want) > 1e-9)
            throw std::runtime_error(name + ": melody lasts " + std::to_string(beat - start) + " beats, not " +
                                     std::to_string(want));
    }

    // "Am7:4 Fmaj7:2 G:2 ..." (a bar when no length is given): the chords of the next section, after those
    // given before. Together they must fill the song (checked when it is rendered).
    void progression(const std::string& text) {
        std::istringstream in(text);
        std::string tok;
        // Continues where the last section ended, so the order of the calls is the order of the
        // sections. After eight bars of 4 the next section starts at beat 32.
        double beat = chords.empty() ? 0 : chords.back().beat + chords.back().len;
        while (in >> tok) {
            const size_t colon = tok.find(':');
            const double len = colon == std::string::npos ? beatsPerBar : std::stod(tok.substr(colon + 1));
            chords.push_back({beat, len, parseChord(tok.substr(0, colon)), sections});
            beat += len;
        }
        ++sections;
        // Only an overrun is an error here, because more sections may still follow; render()
        // rejects a total that is too short.
        if (beat > beats() + 1e-9) throw std::runtime_error(name + ": chords run past the end");
    }
    // The first beat of a bar.
    double bar(int n) const { return static_cast<double>(n * beatsPerBar); }

    // Calls fn for every chord span.
    void eachChord(const std::function<void(const ChordSpan&)>& fn) const {
        // The callbacks add to s.notes while this loop runs, which is fine as the loop walks
        // s.chords. A callback must not add chords, since that could invalidate the iteration.
        for (const auto& c : chords) fn(c);
    }

    // Lays one drum at even steps over the whole song. Accents are counted from offset, not from
    // the bar line, and need both accentVel and accentEvery. With steps of 0.5 and accentEvery 1,
    // beats 0, 1, 2 are accented and 0.5, 1.5 are not.
    void drums(double every, double offset, Drum d, float vel, float accentVel = -1, double accentEvery = 0) {
        // The small margin keeps a rounded b from adding a hit at the very end, which is the
        // loop's first beat over again.
        for (double b = offset; b < beats() - 1e-9; b += every) {
            // The steps in use (0.5, 1 and 2) are exact in binary, so the remainder on an accent
            // is exactly zero.
            const bool accent = accentEvery > 0 && std::fmod(b - offset, accentEvery) < 1e-9;
            hits.push_back({b, d, accent && accentVel >= 0 ? accentVel : vel});
        }
    }
};

Song song(const char* name, double bpm, int bars, uint32_t seed, int beatsPerBar = 4) {
    Song s;
    s.name = name;
    s.bpm = bpm;
    s.bars = bars;
    s.seed = seed;
    s.beatsPerBar = beatsPerBar;
    return s;
}

// Chord tones voiced upward from the lowest tone at or above `low`.
std::vector<int> voicing(const Chord& c, int low, size_t count) {
    std::vector<int> out;
    // Finds the root's nearest pitch at or above low. The inner + 12 is needed because % keeps the
    // sign in C++: for G (7) and low 53, -46 % 12 is -10, which becomes 2 and gives 55.
    int r = low + ((c.root - low) % 12 + 12) % 12;
    for (size_t k = 0; out.size() < count; ++k) {
        // When the tones run out it starts over an octave higher, so five notes of Am from 45 are
        // 45, 48, 52, 57, 60.
        const int t = c.tones[k % c.tones.size()] + 12 * static_cast<int>(k / c.tones.size());
        out.push_back(r + t);
    }
    return out;
}

// Prefers the bass after the slash and falls back to the root when bass is negative. The result
// lies from low to low + 11: with low 36, G gives 43 and G/B gives 47.
int bassNote(const Chord& c, int low) {
    const int pc = c.bass >= 0 ? c.bass : c.root;
    return low + ((pc - low) % 12 + 12) % 12;
}

// Uses the chord's own fifth, so m7b5 gets its flat one, and 7 for a chord of two tones. It is
// folded into the octave above low, so it can end up on either side of the bass: from 36, C has
// its fifth at 43 above the root, while F at 41 has it at 36 below.
int fifthBelowOrAbove(const Chord& c, int low) {
    const int fifth = (c.root + (c.tones.size() > 2 ? c.tones[2] : 7)) % 12;
    return low + ((fifth - low) % 12 + 12) % 12;
}

double swingBeat(double beat, double swing) {
    const double frac = beat - std::floor(beat);
    return std::abs(frac - 0.5) < 1e-9 ? beat + swing : beat;
}

Buf render(const Song& s) {
    // A song without chords counts as ending at 0 and is rejected too, so each song needs its
    // progressions even if the melodies are complete.
    const double end = s.chords.empty() ? 0 : s.chords.back().beat + s.chords.back().len;
    if (std::abs(end - s.beats()) > 1e-9) throw std::runtime_error(s.name + ": chords do not fill the song");
    const double spb = s.secPerBeat();
    // For example 128 beats at 104 bpm make a loop of about 73.8 seconds.
    const size_t loopLen = samples(s.beats() * spb);
    Buf out(loopLen, 0.0f);
    // One generator seeded per song serves the notes first and then the hits, which makes the
    // result repeatable whichever thread renders it.
    Rng rng(s.seed);
    for (const auto& n : s.notes) {
        const double start = swingBeat(n.beat, s.swing) * spb;
        Buf v = voice(n.inst, n.midi, n.len * spb, n.vel, rng);
        // A little timing life: the same every build.
        const double jitter = (rng.uniform() - 0.5) * 0.006;
        // The jitter is at most 3 ms either way. A note on beat 0 could start before the buffer,
        // and a negative time must not reach samples(), which returns an unsigned count.
        mixWrapped(out, v, samples(std::max(0.0, start + jitter)), 1.0f, loopLen);
    }
    for (const auto& h : s.hits) {
        // Hits follow the swing but get no jitter, so the beat stays steady under the slightly
        // loose notes.
        Buf d = drum(h.drum, h.vel, rng);
        mixWrapped(out, d, samples(swingBeat(h.beat, s.swing) * spb), 1.0f, loopLen);
    }
    // Normalising comes last because the filter and the reverb both change the peak.
    highpass(out, 35);
    loopReverb(out, s.reverbWet, s.room);
    normalise(out, s.peak);
    return out;
}

// --- The songs -------------------------------------------------------------------------------------------
// Each song runs through two or more sections (the tune, a second theme in other chords with an
// accompaniment of its own, and the tune again in other voices) before it starts over, and lasts a minute
// or more, so that the player does not hear it as a loop.

// track.01: a retro mantel clock. Electric piano stride, a music-box melody and the clock's tick-tock; a
// second theme over the subdominant with the clock at half time, then the tune in B flat on the flute.
Song main1() {
    Song s = song("BGM_MAIN1", 104, 32, 11);
    const std::string a = "Fmaj7 Dm7 Gm7 C7 Fmaj7 Am7:2 D7:2 Gm7:2 C7:2 F6";
    const std::string b = "Bbmaj7 Am7 Gm7 C7 Dm7 G7 Gm7:2 C7:2 C7sus4:2 C7:2";
    const std::string aUp = "Bbmaj7 Gm7 Cm7 F7 Bbmaj7 Dm7:2 G7:2 Cm7:2 F7:2 Bb6";  // the tune in the subdominant
    // Four sections of eight bars, numbered 0 to 3. The odd ones are the second theme, and both
    // the accompaniment and the clock below rely on that order.
    for (const auto& p : {a, b, aUp, b}) s.progression(p);
    const std::string tuneA =
        "A5:1 C6:.5 A5:.5 G5:1 F5:1  D5:1.5 E5:.5 F5:1 A5:1  G5:1 Bb5:.5 A5:.5 G5:1 D5:1  E5:1 G5:1 C6:2 "
        "A5:1 C6:.5 A5:.5 G5:1 F5:1  E5:1 G5:.5 E5:.5 F#5:1 A5:1  G5:1.5 A5:.5 Bb5:1 E5:1  F5:3 r:1";
    const std::string tuneB =
        "D6:2 C6:1 Bb5:1  A5:2 G5:1 F5:1  Bb5:1.5 A5:.5 G5:1 E5:1  G5:3 r:1  F5:1 A5:1 D6:1.5 C6:.5  "
        "B5:2 G5:2  Bb5:1 A5:1 G5:1 F5:1  F5:2 G5:1 Bb5:1";
    s.melody(tuneA, Inst::Celesta, 0.55f, s.bar(0), s.bar(8));
    s.melody(tuneA, Inst::EPiano, 0.3f, s.bar(0), s.bar(8), 0.95, -12);
    s.melody(tuneB, Inst::Celesta, 0.5f, s.bar(8), s.bar(8));
    // Down 7 and up 5 semitones reach the same key an octave apart: the opening A5 becomes D5 on
    // the flute and D6 on the celesta, matching the chords of aUp.
    s.melody(tuneA, Inst::Flute, 0.42f, s.bar(16), s.bar(8), 0.9, -7);
    s.melody(tuneA, Inst::Celesta, 0.2f, s.bar(16), s.bar(8), 0.95, 5);
    s.melody(tuneB, Inst::EPiano, 0.5f, s.bar(24), s.bar(8), 0.95, -12);
    s.melody(tuneB, Inst::Flute, 0.25f, s.bar(24), s.bar(8), 0.9);
    s.eachChord([&](const ChordSpan& c) {
        if (c.section % 2 == 0) {  // stride: bass on the beat, chord on the off-beat
            // Steps of two beats: Fmaj7 gets its root 41 on beat 0, its fifth 36 on beat 2 and the
            // chord on beats 1 and 3. A two-beat chord gets the root and one chord.
            for (double b = 0; b < c.len - 1e-9; b += 2) {
                s.notes.push_back({c.beat + b, 0.9,
                                   double(b == 0 ? bassNote(c.chord, 36) : fifthBelowOrAbove(c.chord, 36)), 0.75f,
                                   Inst::Bass});
                for (int t : voicing(c.chord, 53, 3))
                    s.notes.push_back({c.beat + b + 1, 0.8, double(t), 0.28f, Inst::EPiano});
            }
        } else {  // the second theme: held chords, a walking bass
            const int r = bassNote(c.chord, 36);
            // Semitones above the bass note: root, fifth, octave, fifth. The fixed 7 fits because
            // the second theme uses just chords with a perfect fifth; a two-beat chord takes the
            // first two steps.
            const int walk[] = {0, 7, 12, 7};
            for (int b = 0; b < static_cast<int>(c.len); ++b)
                s.notes.push_back({c.beat + b, 0.85, double(r + walk[b % 4]), 0.65f, Inst::Bass});
            for (int t : voicing(c.chord, 55, 4)) s.notes.push_back({c.beat, c.len, double(t), 0.16f, Inst::EPiano});
        }
    });
    for (double b = 0; b < s.beats(); b += 1) {
        // The section is worked out from the beat, as this loop runs outside eachChord(): beats 32
        // to 63 divide to 1, which is odd and so the second theme.
        const bool second = static_cast<int>(b / s.bar(8)) % 2 == 1;
        // Skipping the odd beats leaves TickHi alone in these sections, since TickLo falls on odd
        // beats.
        if (second && static_cast<int>(b) % 2) continue;  // the clock at half time
        s.hits.push_back({b, (int(b) % 2) ? Drum::TickLo : Drum::TickHi, 0.22f});
    }
    s.drums(2, 1, Drum::Brush, 0.18f);
    s.reverbWet = 0.22f;
    return s;
}

// track.02: winter sunshine. A slow waltz for piano and celesta over strings; the second theme climbs from
// the subdominant over broken chords, and the tune comes back on the strings.
Song main2() {
    // Three beats to the bar has to be set here, before anything else: bar(), beats() and the
    // default chord length all depend on it.
    Song s = song("BGM_MAIN2", 88, 32, 22, 3);
    const std::string a = "D Bm Gmaj7 A F#m Bm Em7 A7";
    const std::string b = "Gmaj7 F#m7 Em7 A7 Bm7 G Em7 A7";
    for (const auto& p : {a, b, a, b}) s.progression(p);
    const std::string tuneA = "F#5:2 A5:1  D6:2 C#6:1  B5:2 A5:1  E5:3  C#6:2 A5:1  F#5:2 D5:1  G5:1 B5:1 E5:1  A5:3";
    const std::string tuneB =
        "B5:1 D6:1 F#6:1  E6:2 C#6:1  D6:1 B5:1 G5:1  A5:3  F#5:1 A5:1 D6:1  B5:2 G5:1  "
        "E5:1 G5:1 B5:1  C#6:2 r:1";
    s.melody(tuneA, Inst::Piano, 0.6f, s.bar(0), s.bar(8));
    s.melody(tuneA, Inst::Celesta, 0.18f, s.bar(0), s.bar(8), 0.95, 12);
    s.melody(tuneB, Inst::Piano, 0.58f, s.bar(8), s.bar(8));
    s.melody(tuneA, Inst::Strings, 0.4f, s.bar(16), s.bar(8), 1.0);
    s.melody(tuneA, Inst::Celesta, 0.22f, s.bar(16), s.bar(8), 0.95, 12);
    s.melody(tuneB, Inst::Celesta, 0.4f, s.bar(24), s.bar(8));
    s.melody(tuneB, Inst::Piano, 0.35f, s.bar(24), s.bar(8), 0.95, -12);
    s.eachChord([&](const ChordSpan& c) {
        s.notes.push_back({c.beat, 0.95, double(bassNote(c.chord, 38)), 0.55f, Inst::Piano});
        if (c.section % 2 == 0) {  // oom-pah-pah
            for (int beat = 1; beat <= 2; ++beat)
                for (int t : voicing(c.chord, 57, 3))
                    s.notes.push_back({c.beat + beat, 0.7, double(t), 0.22f, Inst::Piano});
        } else {  // broken chords in eighths
            // The loop starts at 1 because the bass note already has the first eighth. The indices
            // run 1, 2, 3, 4, 0, so over Gmaj7 the figure is 59, 62, 66, 67 and then falls back to
            // 55.
            const auto t = voicing(c.chord, 50, 5);
            for (int k = 1; k < 6; ++k)
                s.notes.push_back({c.beat + 0.5 * k, 0.6, double(t[static_cast<size_t>(k % 5)]), 0.18f, Inst::Piano});
        }
        // A length of 3 fills the bar, as each chord here lasts one. The pad is softer in section
        // 2, where the strings carry the tune.
        for (int t : voicing(c.chord, 50, 3))
            s.notes.push_back({c.beat, 3.0, double(t), c.section == 2 ? 0.08f : 0.12f, Inst::Strings});
    });
    s.reverbWet = 0.32f;
    s.room = 0.84f;
    return s;
}

// track.03: a warm room. Bossa nova for nylon guitar, flute and shaker; the second theme turns to the
// subdominant and its minor, and the tune comes back in C on the clarinet.
Song main3() {
    Song s = song("BGM_MAIN3", 112, 32, 33);
    const std::string a = "Gmaj7 Am7 Bm7 Am7:2 D7:2 Gmaj7 E7 Am7 D7";
    const std::string b = "Cmaj7 Cm6 Bm7 E7 Am7 D7 Gmaj7 D7sus4";
    const std::string aUp = "Cmaj7 Dm7 Em7 Dm7:2 G7:2 Cmaj7 A7 Dm7 G7";  // the tune in C
    for (const auto& p : {a, b, aUp, b}) s.progression(p);
    const std::string tuneA =
        "B5:1.5 A5:.5 G5:1 F#5:1  E5:1.5 G5:.5 C6:2  D6:1.5 B5:.5 A5:1 F#5:1  A5:2 r:.5 G5:.5 A5:.5 C6:.5 "
        "B5:1.5 D6:.5 B5:1 A5:1  G#5:1.5 B5:.5 E6:2  C6:1.5 A5:.5 E5:1 G5:1  F#5:2 A5:1 r:1";
    const std::string tuneB =
        "E6:1.5 D6:.5 B5:1 G5:1  Eb6:2 r:.5 C6:.5 A5:1  D6:1.5 C#6:.5 B5:1 F#5:1  "
        "G#5:2 B5:1 D6:1  C6:1.5 B5:.5 A5:1 E5:1  F#5:1 A5:1 C6:1 D6:1  B5:3 r:1  "
        "G5:.5 A5:.5 C6:1 A5:2";
    s.melody(tuneA, Inst::Flute, 0.5f, s.bar(0), s.bar(8));
    s.melody(tuneB, Inst::Flute, 0.48f, s.bar(8), s.bar(8));
    // Seven semitones down takes the tune from G to C, the key of aUp.
    s.melody(tuneA, Inst::Clarinet, 0.45f, s.bar(16), s.bar(8), 0.9, -7);
    s.melody(tuneB, Inst::Flute, 0.45f, s.bar(24), s.bar(8));
    s.melody(tuneB, Inst::Celesta, 0.12f, s.bar(24), s.bar(8), 0.95, 12);
    s.eachChord([&](const ChordSpan& c) {
        // Root on the beat and fifth one and a half beats later, repeated every two beats, so a
        // two-beat chord still gets the full figure.
        for (double b = 0; b < c.len - 1e-9; b += 2) {
            s.notes.push_back({c.beat + b, 1.4, double(bassNote(c.chord, 40)), 0.5f, Inst::Guitar});
            s.notes.push_back({c.beat + b + 1.5, 0.5, double(fifthBelowOrAbove(c.chord, 40)), 0.4f, Inst::Guitar});
        }
        const double hitsA[] = {0, 1.5, 3};
        const double hitsB[] = {0.5, 2};
        const double hitsC[] = {0, 0.5, 1.5, 2.5, 3};
        std::vector<double> hits;
        // The second theme uses the dense pattern. Otherwise even and odd bars alternate between
        // hitsA and hitsB, and a chord shorter than a bar takes hitsA.
        if (c.section % 2 == 1)
            hits.assign(hitsC, hitsC + 5);
        else if (static_cast<int>(c.beat / 4) % 2 == 0 || c.len < 4)
            hits.assign(hitsA, hitsA + 3);
        else
            hits.assign(hitsB, hitsB + 2);
        const auto tones = voicing(c.chord, 55, 4);
        for (double h : hits) {
            // Drops strokes that would fall into the next chord: a two-beat chord keeps 0 and 1.5
            // of hitsA and loses 3.
            if (h >= c.len) continue;
            // Strums from the lowest tone up. At 112 bpm 0.012 beats is about 6 ms, so the fourth
            // string sounds about 19 ms after the first.
            for (size_t k = 0; k < tones.size(); ++k)
                s.notes.push_back({c.beat + h + 0.012 * static_cast<double>(k), c.section % 2 ? 0.4 : 0.8,
                                   double(tones[k]), c.section % 2 ? 0.16f : 0.22f, Inst::Guitar});
        }
        if (c.section % 2 == 1)
            for (int t : voicing(c.chord, 52, 3)) s.notes.push_back({c.beat, c.len, double(t), 0.07f, Inst::Strings});
    });
    s.drums(0.5, 0, Drum::Shaker, 0.12f, 0.2f, 1);
    for (int bar = 0; bar < s.bars; ++bar) {
        if ((bar / 8) % 2 == 1) continue;  // no rim under the second theme
        const double base = bar * 4.0;
        // Together two bars make a pattern of five strokes at beats 0, 1.5, 3, 5 and 6.5.
        for (double h : bar % 2 ? std::vector<double>{1, 2.5} : std::vector<double>{0, 1.5, 3})
            s.hits.push_back({base + h, Drum::Rim, 0.18f});
    }
    s.reverbWet = 0.2f;
    return s;
}

// track.04: an unmanned station. Slow piano arpeggios in A minor under a string pad and a distant chime; the
// second theme lifts to the relative major, and the tune comes back in D minor on the celesta.
Song main4() {
    // The sections here have six bars, not eight, hence the starts at bars 0, 6, 12 and 18.
    Song s = song("BGM_MAIN4", 76, 24, 44);
    const std::string a = "Am Fmaj7 C G Dm7 E7";
    const std::string b = "Fmaj7 G Em7 Am Dm7 E7sus4:2 E7:2";
    const std::string aUp = "Dm Bbmaj7 F C Gm7 A7";  // the tune in D minor
    for (const auto& p : {a, b, aUp, b}) s.progression(p);
    const std::string tuneA =
        "E5:1.5 D5:.5 C5:1 B4:1  A4:3 C5:1  G5:1.5 E5:.5 D5:1 C5:1  B4:2 D5:2  "
        "F5:1.5 E5:.5 D5:1 C5:1  B4:2 G#4:1 B4:1";
    const std::string tuneB =
        "A5:2 C6:1 E6:1  D6:3 B5:1  G5:1.5 A5:.5 B5:1 E5:1  C6:2 A5:2  F5:1.5 E5:.5 D5:1 A5:1  "
        "A5:2 G#5:2";
    s.melody(tuneA, Inst::Piano, 0.62f, s.bar(0), s.bar(6));
    s.melody(tuneB, Inst::Piano, 0.55f, s.bar(6), s.bar(6));
    s.melody(tuneB, Inst::Strings, 0.22f, s.bar(6), s.bar(6), 1.0, -12);
    // Up 5 and down 7 both turn A minor into D minor, with the piano an octave under the celesta.
    s.melody(tuneA, Inst::Celesta, 0.45f, s.bar(12), s.bar(6), 0.95, 5);
    s.melody(tuneA, Inst::Piano, 0.3f, s.bar(12), s.bar(6), 0.95, -7);
    s.melody(tuneB, Inst::Piano, 0.5f, s.bar(18), s.bar(6), 0.95, -12);
    s.eachChord([&](const ChordSpan& c) {
        const int root = bassNote(c.chord, 33);
        const auto up = voicing(c.chord, 45, 5);
        if (c.section % 2 == 0) {  // up and down in eighths
            // Eight eighths fill four beats, so this figure relies on the even sections having one
            // chord per bar. The low root is held for 3.8 beats under the rest, and up[0] is left
            // out because the root already sounds below.
            const int pattern[] = {root, up[1], up[2], up[3], up[4], up[3], up[2], up[1]};
            for (int k = 0; k < 8; ++k)
                s.notes.push_back(
                    {c.beat + 0.5 * k, k == 0 ? 3.8 : 0.9, double(pattern[k]), k == 0 ? 0.45f : 0.22f, Inst::Piano});
        } else {  // rising in triplets, once a beat
            s.notes.push_back({c.beat, c.len, double(root), 0.45f, Inst::Piano});
            // Starts the triplet again on each beat, so the two-beat chords E7sus4 and E7 need no
            // case of their own. The tones used are up[1] to up[3].
            for (double b = 0; b < c.len - 1e-9; b += 1)
                for (int k = 0; k < 3; ++k)
                    s.notes.push_back(
                        {c.beat + b + k / 3.0, 0.6, double(up[static_cast<size_t>(k + 1)]), 0.18f, Inst::Piano});
        }
        for (int t : voicing(c.chord, 52, 3))
            s.notes.push_back({c.beat, c.len, double(t), c.section % 2 ? 0.14f : 0.1f, Inst::Strings});
    });
    // One chime at the start of each six-bar section and a softer one halfway, at bars 0, 3, 6, 9
    // and so on to 21.
    for (int sec = 0; sec < 4; ++sec) {
        s.hits.push_back({s.bar(6 * sec), Drum::Chime, 0.06f});
        s.hits.push_back({s.bar(6 * sec + 3), Drum::Chime, 0.05f});
    }
    s.reverbWet = 0.35f;
    s.room = 0.86f;
    return s;
}

// track.05: water, silence, emotion. Droplets of celesta and marimba over a slow pad; a second theme in
// C# minor, a third on the strings over denser drops from the subdominant, and the second again, lower.
Song main5() {
    Song s = song("BGM_MAIN5", 80, 24, 55);
    const std::string a = "Emaj7 C#m7 Amaj7 Bsus4:2 B:2 Emaj7 Amaj7";
    const std::string b = "C#m7 G#m7 Amaj7 Emaj7 F#m7 Bsus4:2 B:2";
    // The third progression is used once and is written in place; it becomes section 2, which the
    // drops below treat as the dense one.
    for (const auto& p : {a, b, std::string("Amaj7 B C#m7 G#m7 Amaj7 Bsus4:2 B:2"), b}) s.progression(p);
    const std::string tuneA = "G#5:3 B5:1  E5:4  C#6:2 B5:1 G#5:1  F#5:4  G#5:2 B5:2  A5:2 G#5:1 F#5:1";
    const std::string tuneB = "E5:2 G#5:2  B5:2 F#5:2  C#6:3 B5:1  G#5:4  A5:2 C#6:1 E6:1  E6:2 D#6:2";
    const std::string tuneC = "C#6:2 B5:2  A5:2 F#5:2  G#5:3 E5:1  B5:4  C#6:2 E6:2  E6:2 D#6:2";
    s.melody(tuneA, Inst::Flute, 0.32f, s.bar(0), s.bar(6), 1.0);
    s.melody(tuneB, Inst::Flute, 0.3f, s.bar(6), s.bar(6), 1.0);
    s.melody(tuneC, Inst::Strings, 0.3f, s.bar(12), s.bar(6), 1.0, -12);
    s.melody(tuneB, Inst::Clarinet, 0.28f, s.bar(18), s.bar(6), 1.0, -12);
    // Chooses the drops while the song is composed, apart from the generator in render(). The
    // fixed seed makes the same drops every time; an extra draw, or draws in another order, would
    // change all that follow.
    Rng pick(5);
    s.eachChord([&](const ChordSpan& c) {
        const auto tones = voicing(c.chord, 64, 7);
        // Section 2 has twice as many slots but also skips more of them: a four-beat chord gets
        // about 16 * 0.55 = 9 drops on average, against 8 * 0.7 = 5 or 6 elsewhere.
        const double every = c.section == 2 ? 0.25 : 0.5;
        for (double b = 0; b < c.len - 1e-9; b += every) {
            if (pick.uniform() < (c.section == 2 ? 0.45 : 0.3)) continue;  // silence between the drops
            const int t = tones[pick.nextU() % tones.size()];
            // A braced list is evaluated from left to right, so the velocity is drawn before the
            // instrument. Moving these draws into ordinary function arguments would lose that
            // guarantee.
            s.notes.push_back({c.beat + b, 0.4, double(t), 0.18f + 0.12f * pick.uniform(),
                               pick.uniform() < (c.section % 2 ? 0.8 : 0.5) ? Inst::Celesta : Inst::Marimba});
        }
        for (int t : voicing(c.chord, 47, 4)) s.notes.push_back({c.beat, c.len, double(t), 0.13f, Inst::Pad});
        s.notes.push_back({c.beat, c.len, double(bassNote(c.chord, 28)), 0.3f, Inst::Bass});
        if (c.section % 2 == 1)
            s.notes.push_back({c.beat + 2, c.len - 2, double(bassNote(c.chord, 28)) + 7, 0.2f, Inst::Bass});
    });
    s.reverbWet = 0.45f;
    s.room = 0.88f;
    return s;
}

// track.06: like a thousand years. Koto and shakuhachi on the yo scale over a drone and a soft taiko; the
// second theme sinks low on the shakuhachi over slow koto strokes and a heavier drum.
Song main6() {
    Song s = song("BGM_MAIN6", 88, 24, 66);
    // These are chord symbols, not notes: D5 is the root D with the quality "5", a bare root and
    // fifth without a third.
    const std::string a = "D5 D5 G5 A5 D5 B5 G5 A5";
    const std::string b = "B5 B5 E5 E5 G5 A5 B5 A5";
    // Just three sections, so the middle one is the second theme and section 2 is the tune again.
    for (const auto& p : {a, b, a}) s.progression(p);
    const std::string tuneA =
        "A5:2 B5:1 A5:1  G5:1 E5:1 D5:2  E5:1 G5:1 A5:2  B5:1.5 A5:.5 G5:2  A5:2 D6:1 B5:1  "
        "A5:1 G5:1 E5:2  G5:1 A5:1 B5:1 G5:1  A5:3 r:1";
    const std::string tuneB =
        "B4:3 A4:1  G4:2 E4:2  E5:2 D5:1 B4:1  A4:4  G4:1 A4:1 B4:2  D5:2 E5:2  "
        "B4:1.5 A4:.5 G4:2  A4:3 r:1";
    s.melody(tuneA, Inst::Shakuhachi, 0.45f, s.bar(0), s.bar(8), 0.98);
    s.melody(tuneB, Inst::Shakuhachi, 0.5f, s.bar(8), s.bar(8), 0.98);
    s.melody(tuneA, Inst::Koto, 0.4f, s.bar(16), s.bar(8), 0.9);
    s.melody(tuneA, Inst::Shakuhachi, 0.25f, s.bar(16), s.bar(8), 0.98, -12);
    s.eachChord([&](const ChordSpan& c) {
        const int r = bassNote(c.chord, 50);
        if (c.section == 1) {  // slow strokes
            const int yo[] = {0, 7, 12, 9};
            for (int k = 0; k < 4; ++k) s.notes.push_back({c.beat + k, 0.9, double(r - 12 + yo[k]), 0.3f, Inst::Koto});
        } else {
            // Semitones above the root, paired with the times in at[]. After beat 2 the gaps
            // shrink from 0.75 to 0.5 to 0.25, so the strokes quicken towards the end of the bar.
            // Both arrays need eight entries.
            const int yo[] = {0, 7, 12, 14, 19, 12, 7, 9};
            const double at[] = {0, 0.5, 1, 1.5, 2, 2.75, 3.25, 3.5};
            for (int k = 0; k < 8; ++k)
                s.notes.push_back({c.beat + at[k], 0.5, double(r + yo[k]), c.section ? 0.2f : 0.3f, Inst::Koto});
        }
        // The drone is a root and fifth held for four beats, which fits since each chord here
        // lasts one bar.
        s.notes.push_back({c.beat, 4, double(bassNote(c.chord, 38)), 0.14f, Inst::Pad});
        s.notes.push_back({c.beat, 4, double(bassNote(c.chord, 38) + 7), 0.1f, Inst::Pad});
    });
    for (int bar = 0; bar < s.bars; ++bar) {
        s.hits.push_back({bar * 4.0, Drum::Taiko, 0.5f});
        // Bars 8 to 15 get a second stroke on beat 2 of each bar; outside them only the odd bars
        // get one, half a beat later.
        if (bar / 8 == 1)
            s.hits.push_back({bar * 4.0 + 2, Drum::Taiko, 0.35f});
        else if (bar % 2 == 1)
            s.hits.push_back({bar * 4.0 + 2.5, Drum::Taiko, 0.3f});
    }
    s.reverbWet = 0.3f;
    s.room = 0.85f;
    return s;
}

// After a "thank you": a warm piano ballad with strings; a second theme from the subdominant, and the tune
// again on the strings.
Song afterThankYou() {
    // The sections are uneven, 6 + 8 + 6 bars, so the melodies below start at bars 0, 6 and 14.
    Song s = song("BGM_AFTER_THANKYOU", 72, 20, 77);
    // G/B puts B in the bass through bassNote(), while voicing() still builds the chord from G.
    const std::string a = "C G/B Am7 Fmaj7 Dm7 G7sus4:2 G7:2";
    s.progression(a);
    s.progression("Fmaj7 Em7 Dm7 Cmaj7 Fmaj7 E7 Am7 G7sus4:2 G7:2");
    s.progression(a);
    const std::string tuneA =
        "E5:1 G5:1 C6:1.5 B5:.5  B5:1 A5:1 G5:2  A5:1 C6:1 E6:1.5 D6:.5  C6:2 A5:1 G5:1  "
        "F5:1 A5:1 D6:1 C6:1  B5:1.5 A5:.5 G5:1 D5:1";
    const std::string tuneB =
        "A5:1.5 G5:.5 F5:1 C6:1  B5:2 G5:2  F5:1 A5:1 D6:1 C6:1  E5:3 G5:1  "
        "A5:1 C6:1 F6:1.5 E6:.5  D6:2 G#5:2  C6:1.5 B5:.5 A5:1 E5:1  F5:2 D5:1 G5:1";
    s.melody(tuneA, Inst::Piano, 0.6f, s.bar(0), s.bar(6));
    s.melody(tuneB, Inst::Piano, 0.58f, s.bar(6), s.bar(8));
    s.melody(tuneA, Inst::Strings, 0.45f, s.bar(14), s.bar(6), 1.0);
    s.melody(tuneA, Inst::Piano, 0.3f, s.bar(14), s.bar(6), 0.95, -12);
    s.eachChord([&](const ChordSpan& c) {
        s.notes.push_back({c.beat, c.len, double(bassNote(c.chord, 36)), 0.5f, Inst::Piano});
        const auto t = voicing(c.chord, 52, 4);
        if (c.section == 1) {  // rolled chords in eighths
            // b * 2 counts the eighths, and the modulo runs through the four tones again, so a
            // whole bar rolls up twice and a two-beat chord once.
            for (double b = 0; b < c.len - 1e-9; b += 0.5)
                s.notes.push_back(
                    {c.beat + b, 0.45, double(t[static_cast<size_t>(b * 2) % t.size()]), 0.15f, Inst::Piano});
        } else {
            // Strikes the chord between the beats. k starts at 1 to leave out the root, which the
            // bass already holds.
            for (double b = 0; b < c.len - 1e-9; b += 1)
                for (size_t k = 1; k < t.size(); ++k)
                    s.notes.push_back({c.beat + b + 0.5, 0.45, double(t[k]), 0.16f, Inst::Piano});
        }
        // Quieter in section 2, where the strings also play the tune.
        for (int x : voicing(c.chord, 55, 3))
            s.notes.push_back({c.beat, c.len, double(x), c.section == 2 ? 0.07f : 0.11f, Inst::Strings});
    });
    s.reverbWet = 0.3f;
    s.room = 0.84f;
    return s;
}

// Next door: a light, swinging tune for clarinet, pizzicato and walking bass; a bridge from the
// subdominant, and the tune passed round the band.
Song nextDoor() {
    Song s = song("BGM_NEXT_DOOR", 136, 40, 88);
    // Applied by render() to notes and hits alike, so the positions below stay on plain half
    // beats; an off-beat eighth sounds at 0.62 of the beat.
    s.swing = 0.12;
    const std::string a = "Bb6 G7 Cm7 F7 Bb6 Eb7 Cm7:2 F7:2 Bb6:2 F7:2";
    const std::string b = "Eb6 Edim Bb6 G7 C7 F7 Bb6:2 G7:2 Cm7:2 F7:2";
    // Five sections of eight bars make up the 40; the even ones are the tune and the odd ones the
    // bridge.
    for (const auto& p : {a, b, a, b, a}) s.progression(p);
    const std::string tuneA =
        "D5:.5 F5:.5 G5:1 F5:.5 D5:.5 Bb4:1  B4:.5 D5:.5 F5:1 G5:1 r:1  Eb5:.5 G5:.5 C6:1 Bb5:.5 G5:.5 Eb5:1  "
        "F5:1.5 Eb5:.5 C5:1 A4:1  Bb4:.5 D5:.5 F5:1 D6:1 C6:1  Bb5:.5 G5:.5 Eb5:1 Db5:1 r:1  "
        "C5:.5 Eb5:.5 G5:1 F5:.5 Eb5:.5 C5:1  Bb4:2 r:1 F4:1";
    const std::string tuneB =
        "G5:1 Bb5:1 C6:1 Bb5:1  G5:1.5 E5:.5 Db5:1 Bb4:1  D5:.5 F5:.5 G5:.5 F5:.5 D5:2  "
        "B4:1 D5:1 F5:1 G5:1  E5:1.5 G5:.5 Bb5:1 A5:1  A5:.5 G5:.5 F5:.5 Eb5:.5 C5:2  "
        "D5:1 F5:1 B4:1 D5:1  Eb5:1 G5:1 A4:1 C5:1";
    s.melody(tuneA, Inst::Clarinet, 0.5f, s.bar(0), s.bar(8), 0.85);
    s.melody(tuneB, Inst::Clarinet, 0.48f, s.bar(8), s.bar(8), 0.85);
    s.melody(tuneA, Inst::Marimba, 0.5f, s.bar(16), s.bar(8), 0.85, 12);
    s.melody(tuneA, Inst::Pizz, 0.3f, s.bar(16), s.bar(8), 0.85);
    s.melody(tuneB, Inst::Flute, 0.42f, s.bar(24), s.bar(8), 0.85, 12);
    s.melody(tuneA, Inst::Clarinet, 0.5f, s.bar(32), s.bar(8), 0.85);
    s.melody(tuneA, Inst::Flute, 0.2f, s.bar(32), s.bar(8), 0.85, 12);
    s.eachChord([&](const ChordSpan& c) {
        const int r = bassNote(c.chord, 34);
        // Walks up through the chord's second tone and a fifth to its fourth tone, or to a sixth
        // (9) when it has three tones or fewer. G7 gives 0, 4, 7, 10, while a two-beat Cm7 stops
        // after 0, 3.
        const int walk[] = {0, c.chord.tones[1], 7, c.chord.tones.size() > 3 ? c.chord.tones[3] : 9};
        for (int b = 0; b < static_cast<int>(c.len); ++b)
            s.notes.push_back({c.beat + b, 0.8, double(r + walk[b % 4]), 0.55f, Inst::Pizz});
        if (c.section % 2 == 1) {  // the bridge: chords on every off-beat
            for (double b = 0; b < c.len - 1e-9; b += 1)
                for (int t : voicing(c.chord, 58, 3))
                    s.notes.push_back({c.beat + b + 0.5, 0.25, double(t), 0.14f, Inst::Guitar});
        } else {
            // The chord falls on 1.5 and 3.5 of a full bar, and both are then delayed by the
            // swing.
            for (double b = 0; b < c.len - 1e-9; b += 2)
                for (int t : voicing(c.chord, 58, 3))
                    s.notes.push_back({c.beat + b + 1.5, 0.3, double(t), 0.2f, Inst::Pizz});
        }
    });
    // Two calls in place of an accent: the first gives the beats, the second the softer off-beats,
    // which the swing delays.
    s.drums(1, 0, Drum::Hat, 0.12f);
    s.drums(1, 0.5, Drum::Hat, 0.07f);
    // Brush and kick take turns by section: the brush plays every second beat under the tune, the
    // kick every beat under the bridge.
    for (double b = 1; b < s.beats(); b += 2)
        if (static_cast<int>(b / s.bar(8)) % 2 == 0) s.hits.push_back({b, Drum::Brush, 0.2f});
    for (double b = 0; b < s.beats(); b += 1)
        if (static_cast<int>(b / s.bar(8)) % 2 == 1) s.hits.push_back({b, Drum::Kick, 0.25f});
    s.reverbWet = 0.18f;
    s.room = 0.75f;
    return s;
}

// The ending: a nostalgic slow tune for strings and piano; a second theme from the subdominant that rises
// to the top of the strings, and the tune again with the piano leading.
Song ending() {
    Song s = song("BGM_ENDING", 66, 24, 99);
    const std::string a = "Eb Bb/D Cm7 Ab Fm7 Bb7 Ebmaj7:2 Cm7:2 Fm7:2 Bb7:2";
    // The order of these three calls gives the section numbers 0, 1 and 2; each fills eight of the
    // 24 bars.
    s.progression(a);
    s.progression("Abmaj7 Gm7 Fm7 Bb7 Gm7 C7 Fm7:2 Bb7:2 Bb7sus4:2 Bb7:2");
    s.progression(a);
    const std::string tuneA =
        "G5:1.5 F5:.5 Eb5:1 Bb5:1  Bb5:1.5 Ab5:.5 F5:2  Eb5:1 G5:1 C6:1.5 Bb5:.5  Ab5:3 C5:1  "
        "F5:1 Ab5:1 C6:1 Eb6:1  D6:2 Bb5:1 Ab5:1  G5:1.5 Bb5:.5 Eb6:1 G5:1  F5:2 D5:1 Bb4:1";
    const std::string tuneB =
        "C6:2 Eb6:1 C6:1  Bb5:3 G5:1  Ab5:1.5 G5:.5 F5:1 C6:1  D6:2 Bb5:2  "
        "G5:1 Bb5:1 D6:1.5 F6:.5  E6:2 C6:2  Ab5:1 C6:1 D6:1 F6:1  Eb6:2 D6:2";
    s.melody(tuneA, Inst::Strings, 0.5f, s.bar(0), s.bar(8), 1.0);
    s.melody(tuneA, Inst::Piano, 0.35f, s.bar(0), s.bar(8), 0.95, -12);
    s.melody(tuneB, Inst::Strings, 0.5f, s.bar(8), s.bar(8), 1.0);
    s.melody(tuneB, Inst::Celesta, 0.15f, s.bar(8), s.bar(8), 0.95, 12);
    s.melody(tuneA, Inst::Piano, 0.55f, s.bar(16), s.bar(8));
    s.melody(tuneA, Inst::Strings, 0.3f, s.bar(16), s.bar(8), 1.0, -12);
    s.eachChord([&](const ChordSpan& c) {
        s.notes.push_back({c.beat, c.len, double(bassNote(c.chord, 27)), 0.45f, Inst::Bass});
        const auto t = voicing(c.chord, 51, 4);
        // Quarter notes under the second theme and eighths under the tune. Each note lasts as long
        // as its step, so the line has no gaps.
        const double every = c.section == 1 ? 1.0 : 0.5;
        // b / every is the step number that picks the tone. Eb with four tones is 51, 55, 58, 63;
        // at half-beat steps a two-beat chord plays its four tones once and a full bar twice.
        for (double b = 0; b < c.len - 1e-9; b += every)
            s.notes.push_back({c.beat + b, every, double(t[static_cast<size_t>(b / every) % t.size()]),
                               c.section == 1 ? 0.13f : 0.16f, Inst::Piano});
        for (int x : voicing(c.chord, 48, 3))
            s.notes.push_back({c.beat, c.len, double(x), c.section == 1 ? 0.14f : 0.1f, Inst::Pad});
    });
    s.reverbWet = 0.36f;
    s.room = 0.87f;
    return s;
}

}  // namespace

std::vector<Track> makeMusic() {
    // The songs are independent (each has its own random source), so they are rendered side by side on a
    // few threads; the files are the same whatever the order.
    Song (*const makers[])() = {main1, main2, main3, main4, main5, main6, afterThankYou, nextDoor, ending};
    constexpr size_t count = std::size(makers);
    // Both vectors get their full size before the threads start, so each thread assigns to its own
    // elements and nothing is reallocated under another.
    std::vector<Track> out(count);
    std::vector<std::exception_ptr> errors(count);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to one thread only. Each worker also takes one
        // number at or past count, which ends its loop.
        for (size_t i; (i = next++) < count;) {
            try {
                // An exception that left a thread's function would end the program through
                // std::terminate, so it is kept in the song's slot, and the worker goes on with
                // the next song.
                Song s = makers[i]();
                out[i] = {s.name, render(s)};
            } catch (...) { errors[i] = std::current_exception(); }
        }
    };
    // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1, and
    // at most 4 threads run.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does a share of the work too; with one thread the
    // pool stays empty.
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The joins must come before errors and out are read, since the workers write to both until
    // they finish.
    for (auto& t : pool) t.join();
    // Goes through the slots in song order, so if several songs fail the one reported does not
    // depend on thread timing.
    for (auto& e : errors)
        if (e) std::rethrow_exception(e);
    return out;
}

}  // namespace soundgen
