// Two and a half minutes of café at 24 frames per second, played by a script: the title's start button, taps
// through the first play's prologue and opening chapter, then over and over each of the first kitchen slots
// dragged to each counter seat, taps on the text window of a chapter on show and a tap on the master. The
// first year's guests come, are served and leave, its key persons bring their chapters, and the save written
// at the end holds the chapters reached and the guests seen.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "rt/bitmap.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> storeValues(const fs::path& db) {
    std::map<std::string, std::string> out;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT key, value FROM etc_data_suz", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto col = [&](int i) {
                    auto t = sqlite3_column_text(st, i);
                    return std::string(t ? reinterpret_cast<const char*>(t) : "");
                };
                out[col(0)] = col(1);
            }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

}  // namespace

TEST(FloorSession, GuestsAreServedAndTheSaveShowsThePlay) {
    const fs::path dir = fs::temp_directory_path() / ("cafe_floor_session_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int frames = 3600;
    {
        std::ofstream s(dir / "script.txt");
        s << "30 down 320 950\n31 up 320 950\n";
        // The first play's prologue and opening chapter: taps on their text window.
        for (int f = 60; f < 600; f += 4) s << f << " down 320 860\n" << f + 1 << " up 320 860\n";
        for (int f = 600; f < frames - 80;) {
            for (int slot = 0; slot < 2; ++slot)
                for (int seatX : {540, 380}) {
                    int sx = 58 + slot * 105;
                    s << f << " down " << sx << " 1038\n"
                      << f + 2 << " move " << (sx + seatX) / 2 << " 850\n"
                      << f + 4 << " move " << seatX << " 640\n"
                      << f + 6 << " up " << seatX << " 640\n";
                    // A tap on the text window of a chapter that may be on show.
                    s << f + 7 << " down 320 860\n" << f + 8 << " up 320 860\n";
                    f += 10;
                }
            s << f << " down 450 400\n" << f + 1 << " up 450 400\n";
            for (int k = 4; k < 40; k += 4) s << f + k << " down 320 860\n" << f + k + 1 << " up 320 860\n";
            f += 40;
        }
    }
    auto shot = [&](const char* n) { return (dir / n).string(); };
    const std::string cmd = std::string(CAFE_PROGRAM) + " --headless --fps 24 --seed 7 --frames " +
                            std::to_string(frames) + " --storage " + (dir / "store").string() + " --script " +
                            (dir / "script.txt").string() + " --screenshot " + shot("early.png") + "@900" +
                            " --screenshot " + shot("late.png") + "@" + std::to_string(frames - 10) + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string output;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    ASSERT_EQ(pclose(p), 0) << output;

    auto v = storeValues(dir / "store" / "suzDB.db");
    // Served: a key person got the dish he came for, so a chapter of 1982 was played through (the prologue
    // and the opening chapter take the first minute; the café stands still while a chapter plays).
    const int chapters = std::stoi(v["yearLevel"]) > 0 ? 3 : std::stoi(v["yearlyProgress"]);
    EXPECT_GE(chapters, 1);
    EXPECT_GE(std::stoi(v["visitNum"]), 3);
    for (const char* f : {"early.png", "late.png"}) {
        auto png = rt::BitmapData::loadPNG(shot(f));
        ASSERT_TRUE(png) << f;
        EXPECT_EQ(png->width(), 640);
    }
    fs::remove_all(dir);
}
