// A headless run of the program: the title after the first change, a tap on its start button, the café
// coming up behind the cover, Back, and the title again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "rt/bitmap.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    std::string output;
    int status = -1;
};

ProgramRun runProgram(const std::string& args) {
    ProgramRun r;
    std::string cmd = std::string(CAFE_PROGRAM) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    r.status = pclose(p);
    return r;
}

std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (line.find(part) != std::string::npos) out.push_back(line);
        pos = end + 1;
    }
    return out;
}

uint32_t rgbAt(const rt::BitmapData& b, int x, int y) { return b.getPixel32(x, y) & 0xFFFFFF; }

}  // namespace

TEST(FrameHeadless, TitleStartCafeBackTitle) {
    const fs::path dir = fs::temp_directory_path() / ("frame_headless_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // At 30 fps the title starts on tick 11 and its cover is gone on 18. The tap on 30/31 starts the change
    // to the café on 31: the café is built behind the cover on 39 and starts on 56. Back on 80 starts the
    // change to the title, which starts on 105.
    {
        std::ofstream s(dir / "script.txt");
        s << "# tap the start button, later Back\n"
             "30 down 320 950\n"
             "31 up 320 950\n"
             "80 key back\n";
    }
    auto shot = [&](const char* name) { return (dir / name).string(); };
    const std::string args = "--headless --fps 30 --frames 130 --log-level info --storage " + (dir / "store").string() +
                             " --script " + (dir / "script.txt").string() + " --screenshot " + shot("title.png") +
                             "@25 --screenshot " + shot("cover.png") + "@45 --screenshot " + shot("cafe.png") +
                             "@70 --screenshot " + shot("title2.png") + "@120";
    ProgramRun r = runProgram(args);
    ASSERT_EQ(r.status, 0) << r.output;

    // The root object's hooks, in order.
    std::vector<std::string> hooks;
    for (auto& l : linesWith(r.output, "Main: ")) hooks.push_back(l);
    const std::vector<std::string> expected = {
        "Main: interAdCheckCallback() @ 前シーン: なし 次シーン: TitleScene",
        "Main: appStartCallback() @ アプリ起動。",
        "Main: interAdCheckCallback() @ 前シーン: TitleScene 次シーン: StoreScene",
        "Main: interAdCheckCallback() @ 前シーン: StoreScene 次シーン: TitleScene",
        // The end of the frames closes the app: it suspends first, then exits.
        "Main: deactivateCallback() @ アプリ中断。",
        "Main: exitCallback() @ アプリ終了。",
    };
    ASSERT_EQ(hooks.size(), expected.size()) << r.output;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(hooks[i].rfind(expected[i], 0), 0u) << hooks[i];
    EXPECT_TRUE(linesWith(r.output, "★ERROR").empty()) << r.output;

    // What the screen shows: the start button of the title, the cover, the café (on a first play its prologue
    // lies over it: neither the title's button nor the cover is seen), the title again.
    constexpr uint32_t BUTTON = 0xC9553F, COVER = 0x3B2A20;
    struct Look {
        const char* file;
        int x, y;
        uint32_t rgb;
    };
    for (const Look& l : {Look{"title.png", 190, 1010, BUTTON}, Look{"cover.png", 320, 200, COVER},
                          Look{"cover.png", 20, 1100, COVER}, Look{"title2.png", 190, 1010, BUTTON}}) {
        SCOPED_TRACE(l.file);
        auto png = rt::BitmapData::loadPNG(shot(l.file));
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(rgbAt(*png, l.x, l.y), l.rgb);
    }
    auto cafe = rt::BitmapData::loadPNG(shot("cafe.png"));
    ASSERT_NE(cafe, nullptr);
    EXPECT_NE(rgbAt(*cafe, 190, 1010), BUTTON);
    EXPECT_NE(rgbAt(*cafe, 320, 200), COVER);
    fs::remove_all(dir);
}

// A data file that is missing stops the start with a message naming it; no scene is made from empty tables.
TEST(FrameHeadless, AMissingDataFileStopsTheStart) {
    const fs::path dir = fs::temp_directory_path() / ("frame_nodata_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "install" / "textfile");
    fs::create_directory_symlink(fs::path(CAFE_SOURCE_DIR) / "assets", dir / "install" / "assets");
    for (const auto& f : fs::directory_iterator(fs::path(CAFE_SOURCE_DIR) / "textfile"))
        if (f.is_regular_file() && f.path().filename() != "MenuData.txt")
            fs::copy_file(f.path(), dir / "install" / "textfile" / f.path().filename());
    {
        std::ofstream s(dir / "settings.json");
        s << "{\"dirs\": {\"install\": \"" << (dir / "install").string() << "\"}}";
    }
    const ProgramRun r = runProgram("--headless --fps 30 --frames 60 --log-level info --storage " +
                                    (dir / "store").string() + " --settings " + (dir / "settings.json").string());
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_FALSE(linesWith(r.output, "cafe: data:").empty()) << r.output;
    EXPECT_NE(r.output.find("MenuData"), std::string::npos) << r.output;
    EXPECT_TRUE(linesWith(r.output, "appStartCallback").empty()) << r.output;
    fs::remove_all(dir);
}
