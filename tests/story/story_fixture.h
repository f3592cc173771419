#pragma once
// The story engine in a real start-up (the shipped data files and symbol library, a store in a temporary
// folder, the virtual clock), with the story's sound calls recorded and a story popup made from the library.
// Tests may put their own story data in place of the shipped files (useData) and step the popup frame by
// frame; shot() draws the stage into a PNG under the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../cafe/cafe_fixture.h"
#include "common/SplitText.h"
#include "mc/talk/ConversationPicture.h"
#include "mc/talk/StorySound.h"
#include "pop/ConversationPop.h"
#include "rt/bitmap.h"

namespace storytest {

class StoryTest : public cafetest::CafeTest {
  protected:
    void SetUp() override {
        CafeTest::SetUp();
        loadGeneratedArt();
        game::StorySound::setRecorder([this](const std::string& call) { sounds.push_back(call); });
    }
    void TearDown() override {
        game::StorySound::setRecorder(nullptr);
        if (pop) {
            pop->remove();
            pop.reset();
        }
        CafeTest::TearDown();
    }
    // The art the build generates (characters, dishes, the chapter pictures' renders), once per program.
    static void loadGeneratedArt() {
        static bool loaded = false;
        if (loaded) return;
        loaded = true;
        const std::string gen = std::string(CAFE_BINARY_DIR) + "/generated";
        if (!std::filesystem::is_directory(gen + "/library")) return;
        const std::string saved = rt::sys::generatedDir();
        rt::sys::setGeneratedDir(gen);
        rt::Library::instance().loadFolder(gen + "/library");
        rt::sys::setGeneratedDir(saved);
    }
    // Story data of the test's own in place of the shipped scenario file (every other file stays).
    void useData(const std::map<std::string, std::string>& replace) {
        auto texts = std::make_shared<std::map<std::string, std::string>>();
        for (const auto& name : game::Tables::FILE_NAMES) {
            const std::string path = std::string(CAFE_SOURCE_DIR) + "/textfile/" + name;
            std::ifstream f(path, std::ios::binary);
            (*texts)[name] = std::string(std::istreambuf_iterator<char>(f), {});
        }
        for (const auto& [k, v] : replace) (*texts)[k] = v;
        m->dataTable = std::make_shared<game::Tables>([texts](const std::string& n) -> std::optional<std::string> {
            auto it = texts->find(n);
            if (it == texts->end()) return std::nullopt;
            return it->second;
        });
    }
    std::shared_ptr<game::ConversationPop> makePop() {
        game::ConversationPop::registerClass();
        auto p = rt::Library::instance().createAs<game::ConversationPop>(game::ConversationPop::SYMBOL);
        EXPECT_TRUE(p);
        rt::Player::instance().stage().addChild(p);
        return p;
    }
    // Steps the popup n frames (the café scene's call each frame).
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            pop->play_loop();
            cafetest::ticks(1);
        }
    }
    int stepUntil(const std::function<bool()>& pred, int max = 5000) {
        for (int i = 0; i < max; ++i) {
            if (pred()) return i;
            step();
        }
        ADD_FAILURE() << "condition not reached in " << max << " frames";
        return max;
    }
    void shot(const std::string& name) {
        auto& stage = rt::Player::instance().stage();
        rt::BitmapData bmp(640, 1120, false, 0xFFFFFFFF);
        bmp.draw(stage);
        const std::string dir = std::string(CAFE_BINARY_DIR) + "/story_shots";
        std::filesystem::create_directories(dir);
        bmp.savePNG(dir + "/" + name + ".png");
    }
    bool heard(const std::string& call) const {
        for (auto& s : sounds)
            if (s == call) return true;
        return false;
    }
    std::vector<std::string> sounds;
    std::shared_ptr<game::ConversationPop> pop;
};

}  // namespace storytest

namespace storytest {

using Rows = std::vector<std::vector<std::string>>;

// A scenario file of the given blocks, side by side as the shipped file holds them: each block is its
// header, its tag row (tag, type, title), its story rows and a closing row of three "+" (unless closed is
// false); shorter blocks are padded with empty cells.
inline std::string scenarioFile(const std::vector<std::pair<std::string, Rows>>& blocks, bool closed = true) {
    std::vector<Rows> cols;
    size_t height = 0;
    for (const auto& [tag, rows] : blocks) {
        Rows b = {{"タグ", "話者", "本文"}, {tag, "メインストーリー", "題 " + tag}};
        b.insert(b.end(), rows.begin(), rows.end());
        if (closed) b.push_back({"+", "+", "+"});
        height = std::max(height, b.size());
        cols.push_back(b);
    }
    std::string out;
    for (size_t r = 0; r < height; ++r) {
        std::string line;
        for (size_t c = 0; c < cols.size(); ++c) {
            for (int k = 0; k < 3; ++k) {
                if (c || k) line += "\t";
                line += r < cols[c].size() ? cols[c][r][k] : "";
            }
        }
        out += line + "\r\n";
    }
    return out;
}

// Plays the character and fade cues of one row's tag cell on a picture frame, as the story popup forwards
// them (exit, leave, enter shop, sit, fade), then ends every fade at once as skip mode does.
inline void playRowCues(game::ConversationPicture& frame, const std::string& cell) {
    std::string exits, leaves, enters, sits, fade;
    for (const auto& c : game::splitText(cell, ',')) {
        auto add = [&](std::string& list, const std::string& prefix) {
            if (c.rfind(prefix, 0) != 0) return false;
            list += (list.empty() ? "" : ",") + c.substr(prefix.size());
            return true;
        };
        if (add(exits, "chara_exit_") || add(leaves, "chara_leave_") || add(enters, "chara_enter_shop_") ||
            add(sits, "chara_sit_"))
            continue;
        if (c.find("fade_") != std::string::npos) fade = c;
    }
    if (!exits.empty()) frame.startCharExit(exits);
    if (!leaves.empty()) frame.startCharLeave(leaves);
    if (!enters.empty()) frame.startCharEnterShop(enters);
    if (!sits.empty()) frame.startCharSit(sits);
    if (!fade.empty()) frame.startFadeAnim(fade);
    std::string effects;
    for (const auto& c : game::splitText(cell, ','))
        if (c.rfind("SE_", 0) == 0) effects += (effects.empty() ? "" : ",") + c;
    if (!effects.empty()) frame.effectsPlayed(effects);
    frame.scenarioSkipping();
}

}  // namespace storytest
