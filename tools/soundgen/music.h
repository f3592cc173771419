#pragma once
// Café tunes: a tiny sequencer (melody strings, chord symbols by section, accompaniment patterns) and the songs.
#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct Track {
    std::string name;
    Buf samples;
};

// Every music track of the game, each exactly one seamless loop of a minute or more, in sections.
std::vector<Track> makeMusic();

// Parses "C#5" -> 73; throws std::runtime_error on a malformed name.
int noteNumber(const std::string& name);
// Chord tones (semitones above the root) of a chord symbol such as "Am7", "Fmaj7", "G7sus4", "D/F#".
struct Chord {
    int root = 0;  // 0..11, C = 0
    std::vector<int> tones;
    int bass = -1;  // 0..11 for a slash chord
};
Chord parseChord(const std::string& symbol);

}  // namespace soundgen
