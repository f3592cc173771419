#include "music.h"

#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

namespace soundgen {

int noteNumber(const std::string& name) {
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || !base.count(name[0])) throw std::runtime_error("bad note \"" + name + "\"");
    int n = base.at(name[0]);
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) n += name[i++] == '#' ? 1 : -1;
    if (i >= name.size()) throw std::runtime_error("bad note \"" + name + "\"");
    const int octave = std::stoi(name.substr(i));
    return 12 * (octave + 1) + n;
}

Chord parseChord(const std::string& symbol) {
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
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

struct Note {
    double beat, len;
    double midi;
    float vel;
    Inst inst;
};
struct Hit {
    double beat;
    Drum drum;
    float vel;
};
struct ChordSpan {
    double beat, len;
    Chord chord;
};

struct Song {
    std::string name;
    double bpm = 100;
    int beatsPerBar = 4;
    int bars = 8;
    double swing = 0;  // delay of off-beat eighths, in beats
    float reverbWet = 0.25f, room = 0.8f;
    float peak = 0.5f;
    uint32_t seed = 1;
    std::vector<Note> notes;
    std::vector<Hit> hits;
    std::vector<ChordSpan> chords;

    double beats() const { return static_cast<double>(bars * beatsPerBar); }
    double secPerBeat() const { return 60.0 / bpm; }

    // "E5:1 D5:.5 r:.5 C4+E4+G4:2" from `start`; throws when it does not fill exactly `fill` beats.
    void melody(const std::string& text, Inst inst, float vel, double start = 0, double fill = -1,
                double legato = 0.95) {
        std::istringstream in(text);
        std::string tok;
        double beat = start;
        while (in >> tok) {
            const size_t colon = tok.find(':');
            if (colon == std::string::npos) throw std::runtime_error(name + ": token without length \"" + tok + "\"");
            const double len = std::stod(tok.substr(colon + 1));
            const std::string pitches = tok.substr(0, colon);
            if (pitches != "r") {
                std::istringstream ps(pitches);
                std::string p;
                while (std::getline(ps, p, '+'))
                    notes.push_back({beat, len * legato, double(noteNumber(p)), vel, inst});
            }
            beat += len;
        }
        const double want = fill < 0 ? beats() : fill;
        if (std::abs(beat - start - want) > 1e-9)
            throw std::runtime_error(name + ": melody lasts " + std::to_string(beat - start) + " beats, not " +
                                     std::to_string(want));
    }

    // "Am7:4 Fmaj7:2 G:2 ..." covering the whole loop.
    void progression(const std::string& text) {
        std::istringstream in(text);
        std::string tok;
        double beat = 0;
        while (in >> tok) {
            const size_t colon = tok.find(':');
            const double len = colon == std::string::npos ? beatsPerBar : std::stod(tok.substr(colon + 1));
            chords.push_back({beat, len, parseChord(tok.substr(0, colon))});
            beat += len;
        }
        if (std::abs(beat - beats()) > 1e-9) throw std::runtime_error(name + ": chords do not fill the loop");
    }

    // Calls fn for every chord span.
    void eachChord(const std::function<void(const ChordSpan&)>& fn) const {
        for (const auto& c : chords) fn(c);
    }

    void drums(double every, double offset, Drum d, float vel, float accentVel = -1, double accentEvery = 0) {
        for (double b = offset; b < beats() - 1e-9; b += every) {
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
    int r = low + ((c.root - low) % 12 + 12) % 12;
    for (size_t k = 0; out.size() < count; ++k) {
        const int t = c.tones[k % c.tones.size()] + 12 * static_cast<int>(k / c.tones.size());
        out.push_back(r + t);
    }
    return out;
}

int bassNote(const Chord& c, int low) {
    const int pc = c.bass >= 0 ? c.bass : c.root;
    return low + ((pc - low) % 12 + 12) % 12;
}

int fifthBelowOrAbove(const Chord& c, int low) {
    const int fifth = (c.root + (c.tones.size() > 2 ? c.tones[2] : 7)) % 12;
    return low + ((fifth - low) % 12 + 12) % 12;
}

double swingBeat(double beat, double swing) {
    const double frac = beat - std::floor(beat);
    return std::abs(frac - 0.5) < 1e-9 ? beat + swing : beat;
}

Buf render(const Song& s) {
    const double spb = s.secPerBeat();
    const size_t loopLen = samples(s.beats() * spb);
    Buf out(loopLen, 0.0f);
    Rng rng(s.seed);
    for (const auto& n : s.notes) {
        const double start = swingBeat(n.beat, s.swing) * spb;
        Buf v = voice(n.inst, n.midi, n.len * spb, n.vel, rng);
        // A little timing life: the same every build.
        const double jitter = (rng.uniform() - 0.5) * 0.006;
        mixWrapped(out, v, samples(std::max(0.0, start + jitter)), 1.0f, loopLen);
    }
    for (const auto& h : s.hits) {
        Buf d = drum(h.drum, h.vel, rng);
        mixWrapped(out, d, samples(swingBeat(h.beat, s.swing) * spb), 1.0f, loopLen);
    }
    highpass(out, 35);
    loopReverb(out, s.reverbWet, s.room);
    normalise(out, s.peak);
    return out;
}

// --- The songs -------------------------------------------------------------------------------------------

// track.01: a retro mantel clock. Electric piano stride, a music-box melody and the clock's tick-tock.
Song main1() {
    Song s = song("BGM_MAIN1", 104, 8, 11);
    s.progression("Fmaj7 Dm7 Gm7 C7 Fmaj7 Am7:2 D7:2 Gm7:2 C7:2 F6");
    s.melody(
        "A5:1 C6:.5 A5:.5 G5:1 F5:1  D5:1.5 E5:.5 F5:1 A5:1  G5:1 Bb5:.5 A5:.5 G5:1 D5:1  E5:1 G5:1 C6:2 "
        "A5:1 C6:.5 A5:.5 G5:1 F5:1  E5:1 G5:.5 E5:.5 F#5:1 A5:1  G5:1.5 A5:.5 Bb5:1 E5:1  F5:3 r:1",
        Inst::Celesta, 0.55f);
    s.melody(
        "A4:1 C5:.5 A4:.5 G4:1 F4:1  D4:1.5 E4:.5 F4:1 A4:1  G4:1 Bb4:.5 A4:.5 G4:1 D4:1  E4:1 G4:1 C5:2 "
        "A4:1 C5:.5 A4:.5 G4:1 F4:1  E4:1 G4:.5 E4:.5 F#4:1 A4:1  G4:1.5 A4:.5 Bb4:1 E4:1  F4:3 r:1",
        Inst::EPiano, 0.3f);
    s.eachChord([&](const ChordSpan& c) {
        for (double b = 0; b < c.len - 1e-9; b += 2) {
            s.notes.push_back({c.beat + b, 0.9, double(b == 0 ? bassNote(c.chord, 36) : fifthBelowOrAbove(c.chord, 36)),
                               0.75f, Inst::Bass});
            for (int t : voicing(c.chord, 53, 3))
                s.notes.push_back({c.beat + b + 1, 0.8, double(t), 0.28f, Inst::EPiano});
        }
    });
    for (double b = 0; b < s.beats(); b += 1) s.hits.push_back({b, (int(b) % 2) ? Drum::TickLo : Drum::TickHi, 0.22f});
    s.drums(2, 1, Drum::Brush, 0.18f);
    s.reverbWet = 0.22f;
    return s;
}

// track.02: winter sunshine. A slow waltz for piano and celesta over strings.
Song main2() {
    Song s = song("BGM_MAIN2", 88, 8, 22, 3);
    s.progression("D Bm Gmaj7 A F#m Bm Em7 A7");
    s.melody("F#5:2 A5:1  D6:2 C#6:1  B5:2 A5:1  E5:3  C#6:2 A5:1  F#5:2 D5:1  G5:1 B5:1 E5:1  A5:3", Inst::Piano,
             0.6f);
    s.melody("F#6:2 A6:1  D7:2 C#7:1  B6:2 A6:1  E6:3  C#7:2 A6:1  F#6:2 D6:1  G6:1 B6:1 E6:1  A6:3", Inst::Celesta,
             0.18f);
    s.eachChord([&](const ChordSpan& c) {
        s.notes.push_back({c.beat, 0.95, double(bassNote(c.chord, 38)), 0.55f, Inst::Piano});
        for (int beat = 1; beat <= 2; ++beat)
            for (int t : voicing(c.chord, 57, 3))
                s.notes.push_back({c.beat + beat, 0.7, double(t), 0.22f, Inst::Piano});
        for (int t : voicing(c.chord, 50, 3)) s.notes.push_back({c.beat, 3.0, double(t), 0.12f, Inst::Strings});
    });
    s.reverbWet = 0.32f;
    s.room = 0.84f;
    return s;
}

// track.03: a warm room. Bossa nova for nylon guitar, flute and shaker.
Song main3() {
    Song s = song("BGM_MAIN3", 112, 8, 33);
    s.progression("Gmaj7 Am7 Bm7 Am7:2 D7:2 Gmaj7 E7 Am7 D7");
    s.melody(
        "B5:1.5 A5:.5 G5:1 F#5:1  E5:1.5 G5:.5 C6:2  D6:1.5 B5:.5 A5:1 F#5:1  A5:2 r:.5 G5:.5 A5:.5 C6:.5 "
        "B5:1.5 D6:.5 B5:1 A5:1  G#5:1.5 B5:.5 E6:2  C6:1.5 A5:.5 E5:1 G5:1  F#5:2 A5:1 r:1",
        Inst::Flute, 0.5f);
    s.eachChord([&](const ChordSpan& c) {
        for (double b = 0; b < c.len - 1e-9; b += 2) {
            s.notes.push_back({c.beat + b, 1.4, double(bassNote(c.chord, 40)), 0.5f, Inst::Guitar});
            s.notes.push_back({c.beat + b + 1.5, 0.5, double(fifthBelowOrAbove(c.chord, 40)), 0.4f, Inst::Guitar});
        }
        const double hitsA[] = {0, 1.5, 3};
        const double hitsB[] = {0.5, 2};
        const bool a = static_cast<int>(c.beat / 4) % 2 == 0 || c.len < 4;
        const auto tones = voicing(c.chord, 55, 4);
        for (double h : a ? std::vector<double>(hitsA, hitsA + 3) : std::vector<double>(hitsB, hitsB + 2)) {
            if (h >= c.len) continue;
            for (size_t k = 0; k < tones.size(); ++k)
                s.notes.push_back(
                    {c.beat + h + 0.012 * static_cast<double>(k), 0.8, double(tones[k]), 0.22f, Inst::Guitar});
        }
    });
    s.drums(0.5, 0, Drum::Shaker, 0.12f, 0.2f, 1);
    for (int bar = 0; bar < s.bars; ++bar) {
        const double base = bar * 4.0;
        for (double h : bar % 2 ? std::vector<double>{1, 2.5} : std::vector<double>{0, 1.5, 3})
            s.hits.push_back({base + h, Drum::Rim, 0.18f});
    }
    s.reverbWet = 0.2f;
    return s;
}

// track.04: an unmanned station. Slow piano arpeggios in A minor under a string pad and a distant chime.
Song main4() {
    Song s = song("BGM_MAIN4", 76, 6, 44);
    s.progression("Am Fmaj7 C G Dm7 E7");
    s.melody(
        "E5:1.5 D5:.5 C5:1 B4:1  A4:3 C5:1  G5:1.5 E5:.5 D5:1 C5:1  B4:2 D5:2  F5:1.5 E5:.5 D5:1 C5:1  "
        "B4:2 G#4:1 B4:1",
        Inst::Piano, 0.62f);
    s.eachChord([&](const ChordSpan& c) {
        const int root = bassNote(c.chord, 33);
        const auto up = voicing(c.chord, 45, 5);
        const int pattern[] = {root, up[1], up[2], up[3], up[4], up[3], up[2], up[1]};
        for (int k = 0; k < 8; ++k)
            s.notes.push_back(
                {c.beat + 0.5 * k, k == 0 ? 3.8 : 0.9, double(pattern[k]), k == 0 ? 0.45f : 0.22f, Inst::Piano});
        for (int t : voicing(c.chord, 52, 3)) s.notes.push_back({c.beat, 4.0, double(t), 0.1f, Inst::Strings});
    });
    s.hits.push_back({0, Drum::Chime, 0.06f});
    s.hits.push_back({12, Drum::Chime, 0.05f});
    s.reverbWet = 0.35f;
    s.room = 0.86f;
    return s;
}

// track.05: water, silence, emotion. Droplets of celesta and marimba over a slow pad.
Song main5() {
    Song s = song("BGM_MAIN5", 80, 6, 55);
    s.progression("Emaj7 C#m7 Amaj7 Bsus4:2 B:2 Emaj7 Amaj7");
    s.melody("G#5:3 B5:1  E5:4  C#6:2 B5:1 G#5:1  F#5:4  G#5:2 B5:2  A5:2 G#5:1 F#5:1", Inst::Flute, 0.32f, 0, -1, 1.0);
    Rng pick(5);
    s.eachChord([&](const ChordSpan& c) {
        const auto tones = voicing(c.chord, 64, 7);
        for (double b = 0; b < c.len - 1e-9; b += 0.5) {
            if (pick.uniform() < 0.3) continue;  // silence between the drops
            const int t = tones[pick.nextU() % tones.size()];
            s.notes.push_back({c.beat + b, 0.4, double(t), 0.18f + 0.12f * pick.uniform(),
                               pick.uniform() < 0.5 ? Inst::Celesta : Inst::Marimba});
        }
        for (int t : voicing(c.chord, 47, 4)) s.notes.push_back({c.beat, c.len, double(t), 0.13f, Inst::Pad});
        s.notes.push_back({c.beat, c.len, double(bassNote(c.chord, 28)), 0.3f, Inst::Bass});
    });
    s.reverbWet = 0.45f;
    s.room = 0.88f;
    return s;
}

// track.06: like a thousand years. Koto and shakuhachi on the yo scale over a drone and a soft taiko.
Song main6() {
    Song s = song("BGM_MAIN6", 88, 8, 66);
    s.progression("D5 D5 G5 A5 D5 B5 G5 A5");
    s.melody(
        "A5:2 B5:1 A5:1  G5:1 E5:1 D5:2  E5:1 G5:1 A5:2  B5:1.5 A5:.5 G5:2  A5:2 D6:1 B5:1  A5:1 G5:1 E5:2  "
        "G5:1 A5:1 B5:1 G5:1  A5:3 r:1",
        Inst::Shakuhachi, 0.45f, 0, -1, 0.98);
    s.eachChord([&](const ChordSpan& c) {
        const int r = bassNote(c.chord, 50);
        const int yo[] = {0, 7, 12, 14, 19, 12, 7, 9};
        const double at[] = {0, 0.5, 1, 1.5, 2, 2.75, 3.25, 3.5};
        for (int k = 0; k < 8; ++k) s.notes.push_back({c.beat + at[k], 0.5, double(r + yo[k]), 0.3f, Inst::Koto});
        s.notes.push_back({c.beat, 4, double(bassNote(c.chord, 38)), 0.14f, Inst::Pad});
        s.notes.push_back({c.beat, 4, double(bassNote(c.chord, 38) + 7), 0.1f, Inst::Pad});
    });
    for (int bar = 0; bar < s.bars; ++bar) {
        s.hits.push_back({bar * 4.0, Drum::Taiko, 0.5f});
        if (bar % 2 == 1) s.hits.push_back({bar * 4.0 + 2.5, Drum::Taiko, 0.3f});
    }
    s.reverbWet = 0.3f;
    s.room = 0.85f;
    return s;
}

// After a "thank you": a warm piano ballad with strings.
Song afterThankYou() {
    Song s = song("BGM_AFTER_THANKYOU", 72, 6, 77);
    s.progression("C G/B Am7 Fmaj7 Dm7 G7sus4:2 G7:2");
    s.melody(
        "E5:1 G5:1 C6:1.5 B5:.5  B5:1 A5:1 G5:2  A5:1 C6:1 E6:1.5 D6:.5  C6:2 A5:1 G5:1  F5:1 A5:1 D6:1 C6:1  "
        "B5:1.5 A5:.5 G5:1 D5:1",
        Inst::Piano, 0.6f);
    s.eachChord([&](const ChordSpan& c) {
        s.notes.push_back({c.beat, c.len, double(bassNote(c.chord, 36)), 0.5f, Inst::Piano});
        const auto t = voicing(c.chord, 52, 4);
        for (double b = 0; b < c.len - 1e-9; b += 1)
            for (size_t k = 1; k < t.size(); ++k)
                s.notes.push_back({c.beat + b + 0.5, 0.45, double(t[k]), 0.16f, Inst::Piano});
        for (int x : voicing(c.chord, 55, 3)) s.notes.push_back({c.beat, c.len, double(x), 0.11f, Inst::Strings});
    });
    s.reverbWet = 0.3f;
    s.room = 0.84f;
    return s;
}

// Next door: a light, swinging tune for clarinet, pizzicato and walking bass.
Song nextDoor() {
    Song s = song("BGM_NEXT_DOOR", 136, 8, 88);
    s.swing = 0.12;
    s.progression("Bb6 G7 Cm7 F7 Bb6 Eb7 Cm7:2 F7:2 Bb6:2 F7:2");
    s.melody(
        "D5:.5 F5:.5 G5:1 F5:.5 D5:.5 Bb4:1  B4:.5 D5:.5 F5:1 G5:1 r:1  Eb5:.5 G5:.5 C6:1 Bb5:.5 G5:.5 Eb5:1  "
        "F5:1.5 Eb5:.5 C5:1 A4:1  Bb4:.5 D5:.5 F5:1 D6:1 C6:1  Bb5:.5 G5:.5 Eb5:1 Db5:1 r:1  "
        "C5:.5 Eb5:.5 G5:1 F5:.5 Eb5:.5 C5:1  Bb4:2 r:1 F4:1",
        Inst::Clarinet, 0.5f, 0, -1, 0.85);
    s.eachChord([&](const ChordSpan& c) {
        const int r = bassNote(c.chord, 34);
        const int walk[] = {0, c.chord.tones[1], 7, c.chord.tones.size() > 3 ? c.chord.tones[3] : 9};
        for (int b = 0; b < static_cast<int>(c.len); ++b)
            s.notes.push_back({c.beat + b, 0.8, double(r + walk[b % 4]), 0.55f, Inst::Pizz});
        for (double b = 0; b < c.len - 1e-9; b += 2)
            for (int t : voicing(c.chord, 58, 3))
                s.notes.push_back({c.beat + b + 1.5, 0.3, double(t), 0.2f, Inst::Pizz});
    });
    s.drums(1, 0, Drum::Hat, 0.12f);
    s.drums(1, 0.5, Drum::Hat, 0.07f);
    s.drums(2, 1, Drum::Brush, 0.2f);
    s.reverbWet = 0.18f;
    s.room = 0.75f;
    return s;
}

// The ending: a nostalgic slow tune for strings and piano.
Song ending() {
    Song s = song("BGM_ENDING", 66, 8, 99);
    s.progression("Eb Bb/D Cm7 Ab Fm7 Bb7 Ebmaj7:2 Cm7:2 Fm7:2 Bb7:2");
    s.melody(
        "G5:1.5 F5:.5 Eb5:1 Bb5:1  Bb5:1.5 Ab5:.5 F5:2  Eb5:1 G5:1 C6:1.5 Bb5:.5  Ab5:3 C5:1  "
        "F5:1 Ab5:1 C6:1 Eb6:1  D6:2 Bb5:1 Ab5:1  G5:1.5 Bb5:.5 Eb6:1 G5:1  F5:2 D5:1 Bb4:1",
        Inst::Strings, 0.5f, 0, -1, 1.0);
    s.melody(
        "G4:1.5 F4:.5 Eb4:1 Bb4:1  Bb4:1.5 Ab4:.5 F4:2  Eb4:1 G4:1 C5:1.5 Bb4:.5  Ab4:3 C4:1  "
        "F4:1 Ab4:1 C5:1 Eb5:1  D5:2 Bb4:1 Ab4:1  G4:1.5 Bb4:.5 Eb5:1 G4:1  F4:2 D4:1 Bb3:1",
        Inst::Piano, 0.35f);
    s.eachChord([&](const ChordSpan& c) {
        s.notes.push_back({c.beat, c.len, double(bassNote(c.chord, 27)), 0.45f, Inst::Bass});
        const auto t = voicing(c.chord, 51, 4);
        for (double b = 0; b < c.len - 1e-9; b += 0.5)
            s.notes.push_back({c.beat + b, 0.5, double(t[static_cast<size_t>(b * 2) % t.size()]), 0.16f, Inst::Piano});
        for (int x : voicing(c.chord, 48, 3)) s.notes.push_back({c.beat, c.len, double(x), 0.1f, Inst::Pad});
    });
    s.reverbWet = 0.36f;
    s.room = 0.87f;
    return s;
}

}  // namespace

std::vector<Track> makeMusic() {
    std::vector<Track> out;
    for (auto make : {main1, main2, main3, main4, main5, main6, afterThankYou, nextDoor, ending}) {
        Song s = make();
        out.push_back({s.name, render(s)});
    }
    return out;
}

}  // namespace soundgen
