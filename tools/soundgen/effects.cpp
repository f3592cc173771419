#include "effects.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

// A small struck bell (shop door bells, the counter bell, chimes).
Buf bell(double hz, double seconds, double decay = 3.0) {
    return partials(hz, seconds,
                    {{1, 1, decay}, {2.76, 0.45, decay * 1.8}, {5.4, 0.25, decay * 3}, {8.93, 0.12, decay * 5}},
                    0.0008);
}

Buf seButton() {
    // A soft, short click with a little pitch drop.
    Buf b = sweep(1500, 1050, 0.07, 55);
    Rng rng(1);
    mixAt(b, noiseBurst(rng, 0.008, 5000, 1.2, 0.0003, 700), 0, 0.4f);
    return b;
}

Buf seKettei() {
    // Decision: two rising chime notes.
    Buf b = bell(midiHz(88), 0.5, 6);
    mixAt(b, bell(midiHz(95), 0.45, 6), samples(0.08));
    reverb(b, 0.2f, 0.7f, 0.15);
    return b;
}

Buf seLeavingStore() {
    // A guest goes out: the door bells jingle on a falling run.
    Buf b;
    const double notes[] = {91, 88, 84, 79};
    for (int k = 0; k < 4; ++k) mixAt(b, bell(midiHz(notes[k]), 0.7, 5), samples(0.07 * k), 0.8f - 0.1f * k);
    reverb(b, 0.2f, 0.7f, 0.2);
    return b;
}

Buf seOrder() {
    // An order is taken: pencil taps on the pad, then a bright two-note pop.
    Rng rng(4);
    Buf b;
    mixAt(b, noiseBurst(rng, 0.03, 3000, 2.0, 0.001, 120), 0, 0.5f);
    mixAt(b, noiseBurst(rng, 0.03, 3300, 2.0, 0.001, 120), samples(0.06), 0.4f);
    Rng r2(5);
    mixAt(b, voice(Inst::Marimba, 84, 0.1, 0.8f, r2), samples(0.11));
    mixAt(b, voice(Inst::Marimba, 91, 0.1, 0.8f, r2), samples(0.19));
    fadeOut(b, 0.15);
    return b;
}

Buf sePlacePlate() {
    // A plate set on the table: ceramic clink over a soft wooden knock.
    Buf b = partials(2150, 0.35, {{1, 1, 22}, {1.58, 0.7, 26}, {2.43, 0.5, 30}, {3.6, 0.3, 40}}, 0.0004);
    Buf knock = sweep(220, 140, 0.12, 35);
    mixAt(b, knock, 0, 0.8f);
    Buf second = partials(2150 * 1.02, 0.2, {{1, 0.4, 35}, {1.58, 0.3, 40}}, 0.0004);
    mixAt(b, second, samples(0.045), 0.6f);
    return b;
}

Buf seDoorOpen() {
    // The shop door opens: a short creak of the hinge and the bells on the door.
    Rng rng(8);
    Buf creak(samples(0.3));
    double phase = 0;
    for (size_t i = 0; i < creak.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const double f = 180 + 60 * std::sin(2 * PI * 7 * t) + 120 * t;
        phase += 2 * PI * f / SR;
        const double saw = 2 * (phase / (2 * PI) - std::floor(phase / (2 * PI))) - 1;
        creak[i] = static_cast<float>(saw * std::sin(PI * t / 0.3) * 0.3);
    }
    bandpass(creak, 900, 1.5);
    Buf b = creak;
    const double hits[] = {0.12, 0.17, 0.23, 0.31, 0.42};
    const double pitch[] = {96, 100, 98, 101, 97};
    for (int k = 0; k < 5; ++k) mixAt(b, bell(midiHz(pitch[k]), 0.8, 4.5), samples(hits[k]), 0.5f - 0.06f * k);
    reverb(b, 0.2f, 0.7f, 0.25);
    return b;
}

Buf seDoorClose() {
    // The door shuts: a low thump and the latch.
    Rng rng(9);
    Buf b = sweep(95, 55, 0.45, 9);
    Buf body = noiseBurst(rng, 0.25, 180, 0.8, 0.002, 18);
    mixAt(b, body, 0, 0.9f);
    Buf latch = partials(1800, 0.06, {{1, 1, 90}, {1.7, 0.6, 110}}, 0.0002);
    mixAt(b, latch, samples(0.06), 0.5f);
    mixAt(b, bell(midiHz(96), 0.4, 8), samples(0.05), 0.12f);
    reverb(b, 0.15f, 0.7f, 0.2);
    return b;
}

Buf seDekiagariBell() {
    // "Order up": the counter's service bell.
    Buf b =
        partials(2093, 1.6, {{1, 1, 2.2}, {2.32, 0.5, 3.2}, {4.1, 0.25, 5}, {5.98, 0.15, 7}, {0.5, 0.2, 2.5}}, 0.0005);
    Rng rng(10);
    mixAt(b, noiseBurst(rng, 0.005, 6000, 1, 0.0002, 900), 0, 0.3f);
    return b;
}

Buf seMasterTap() {
    // The master is tapped: a quick sparkle upwards.
    Buf b;
    const double notes[] = {84, 88, 91, 96, 100};
    for (int k = 0; k < 5; ++k) mixAt(b, bell(midiHz(notes[k]), 0.35, 9), samples(0.035 * k), 0.5f);
    reverb(b, 0.25f, 0.7f, 0.15);
    return b;
}

Buf sePaperFrip() {
    // A sheet of paper turned over: two quick swishes of shaped noise.
    Rng rng(12);
    Buf b;
    for (int k = 0; k < 2; ++k) {
        Buf swish(samples(0.16));
        for (float& s : swish) s = rng.next();
        bandpass(swish, 2500 + 1500 * k, 0.8);
        for (size_t i = 0; i < swish.size(); ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(swish.size());
            swish[i] *=
                static_cast<float>(std::sin(PI * t) * std::sin(PI * t) * (0.6 + 0.4 * std::sin(2 * PI * 30 * t)));
        }
        mixAt(b, swish, samples(0.13 * k), k == 0 ? 1.0f : 0.8f);
    }
    return b;
}

Buf seNewMenu() {
    // A new dish: a bright fanfare arpeggio landing on a chord.
    Rng rng(13);
    Buf b;
    const int run[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) mixAt(b, voice(Inst::Marimba, run[k], 0.12, 0.8f, rng), samples(0.09 * k));
    for (int t : {72, 76, 79, 84}) mixAt(b, voice(Inst::Celesta, t + 12, 0.5, 0.4f, rng), samples(0.38));
    for (int t : {60, 64, 67}) mixAt(b, voice(Inst::Strings, t, 0.55, 0.25f, rng), samples(0.36));
    reverb(b, 0.25f, 0.75f, 0.3);
    return b;
}

Buf sePhoneCall() {
    // An old telephone bell: two rings of a hammered double bell.
    Buf b(samples(2.4), 0.0f);
    for (int ring = 0; ring < 2; ++ring) {
        const size_t start = samples(1.3 * ring);
        for (int strike = 0; strike < 20; ++strike) {
            Buf s = bell(strike % 2 ? 1020 : 860, 0.25, 18);
            mixAt(b, s, start + samples(strike / 20.0), 0.5f);
        }
    }
    b.resize(samples(2.4));
    fadeOut(b, 0.05);
    return b;
}

Buf seCamera() {
    // A camera shutter: click, a short mechanical whirr, click.
    Rng rng(15);
    Buf b = noiseBurst(rng, 0.03, 4500, 1.5, 0.0005, 150);
    Buf whirr(samples(0.12));
    for (size_t i = 0; i < whirr.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        whirr[i] = static_cast<float>(rng.next() * (0.5 + 0.5 * std::sin(2 * PI * 220 * t)) * 0.25);
    }
    bandpass(whirr, 1800, 2.0);
    mixAt(b, whirr, samples(0.03));
    mixAt(b, noiseBurst(rng, 0.04, 3500, 1.5, 0.0005, 120), samples(0.16), 1.0f);
    mixAt(b, partials(2600, 0.05, {{1, 1, 80}}, 0.0002), samples(0.16), 0.4f);
    return b;
}

Buf sePhoneHangup() {
    // The receiver is put down, then the line's busy tone.
    Rng rng(16);
    Buf b = sweep(160, 90, 0.15, 25);
    mixAt(b, partials(1400, 0.05, {{1, 1, 100}, {1.9, 0.5, 120}}, 0.0002), samples(0.02), 0.5f);
    for (int k = 0; k < 3; ++k) {
        Buf tone = partials(480, 0.25, {{1, 0.5, 0}, {620.0 / 480.0, 0.5, 0}}, 0.005);
        fadeOut(tone, 0.01);
        mixAt(b, tone, samples(0.4 + 0.5 * k), 0.35f);
    }
    return b;
}

Buf seFallDown() {
    // Someone tumbles: a falling slide whistle, a thump and a little rattle.
    Buf b(samples(0.6));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const double f = 1300 * std::pow(180.0 / 1300.0, t / 0.6) * (1 + 0.01 * std::sin(2 * PI * 6 * t));
        phase += 2 * PI * f / SR;
        b[i] = static_cast<float>(std::sin(phase) * 0.45);
    }
    fadeIn(b, 0.02);
    Rng rng(17);
    Buf thump = sweep(110, 50, 0.35, 12);
    mixAt(thump, noiseBurst(rng, 0.2, 300, 0.8, 0.001, 20), 0, 0.6f);
    mixAt(b, thump, samples(0.6));
    for (int k = 0; k < 4; ++k)
        mixAt(b, partials(1500 + 300 * k, 0.05, {{1, 1, 90}}, 0.0002), samples(0.68 + 0.06 * k), 0.2f);
    return b;
}

}  // namespace

std::vector<Track> makeEffects() {
    std::vector<Track> out = {
        {"SE_BUTTON", seButton()},
        {"SE_KETTEI", seKettei()},
        {"SE_LEAVING_STORE", seLeavingStore()},
        {"SE_ORDER", seOrder()},
        {"SE_PLACE_PLATE", sePlacePlate()},
        {"SE_DOOR_OPEN", seDoorOpen()},
        {"SE_DOOR_CLOSE", seDoorClose()},
        {"SE_DEKIAGARI_BELL", seDekiagariBell()},
        {"SE_MASTER_TAP", seMasterTap()},
        {"SE_PAPER_FRIP", sePaperFrip()},
        {"SE_NEW_MENU", seNewMenu()},
        {"SE_PHONE_CALL", sePhoneCall()},
        {"SE_CAMERA", seCamera()},
        {"SE_PHONE_HANGUP", sePhoneHangup()},
        {"SE_FALL_DOWN", seFallDown()},
    };
    for (auto& t : out) {
        // -6 dBFS, the peak of the music: room for an effect over the music before the mixer has to limit.
        constexpr float peak = 0.5f;
        normalise(t.samples, peak);
        // Drop the inaudible end (below -60 dB), then fade the last 10 ms so that nothing clicks.
        size_t end = t.samples.size();
        while (end > 0 && std::fabs(t.samples[end - 1]) < peak / 1000) --end;
        t.samples.resize(std::max(end, samples(0.02)));
        fadeOut(t.samples, 0.01);
    }
    return out;
}

}  // namespace soundgen
