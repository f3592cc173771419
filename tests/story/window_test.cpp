// The story text window: frame accounting of waits, taps and the end wait; the inline tags; skip mode and
// the backlog feed; the end of a story without "end" and a tag the data lacks.
#include <fstream>
#include <sstream>

#include "common/TextWrite.h"
#include "mc/pop/ScenarioTextWindow.h"
#include "story_fixture.h"
#include "../support/line_rules.h"

namespace storytest {

class WindowTest : public StoryTest {
  protected:
    void open(const std::vector<std::pair<std::string, Rows>>& blocks, bool closed = true) {
        launch();
        useData({{"ScenarioData.txt", scenarioFile(blocks, closed)}});
        game::ScenarioTextWindow::registerClass();
        window = rt::Library::instance().createAs<game::ScenarioTextWindow>(game::ScenarioTextWindow::SYMBOL);
        ASSERT_TRUE(window);
        rt::Player::instance().stage().addChild(window);
        window->registrationLogCallBack(
            [this](const std::string& n, const std::string& b) { log.push_back(n + "|" + b); });
    }
    void load(const std::string& tag) {
        sounds.clear();
        window->loadScenarioData(tag);
        window->scenarioPreparation(tag);
    }
    void frame(bool tap = false) {
        if (tap) window->tap();
        window->play_loop();
    }
    std::string body() const { return window->bodyField()->text(); }
    int count(const std::string& call) const {
        int n = 0;
        for (auto& s : sounds) n += s == call;
        return n;
    }
    void TearDown() override {
        if (window) window->remove();
        window.reset();
        StoryTest::TearDown();
    }
    std::shared_ptr<game::ScenarioTextWindow> window;
    std::vector<std::string> log;
};

TEST_F(WindowTest, ADelayOfTenShowsTheRowInTheTwelfthFrameAndATapLockWaitsBehindIt) {
    open({{"T_1", {{"+", "A", "あい"}, {"delay_10", "B", "う"}, {"end", "+", "+"}}}});
    load("T_1");
    EXPECT_EQ(body(), "");
    frame();
    EXPECT_EQ(body(), "あ");  // the first row types from the first frame
    frame();
    EXPECT_EQ(body(), "あい");
    for (int i = 0; i < 6; ++i) frame();  // the end wait: the step that finds nothing left, then five
    frame(true);                          // a tap on the complete row moves on, in this very frame
    EXPECT_EQ(count("playSE SE_BUTTON"), 1);
    EXPECT_FALSE(window->frame()->visible);
    int shown = 0, typed = 0;
    for (int f = 1; f <= 14; ++f) {
        frame(f == 3);  // a tap in a wait frame is lost
        if (!shown && window->frame()->visible) shown = f;
        if (!typed && body() == "う") typed = f;
    }
    EXPECT_EQ(shown, 12);
    EXPECT_EQ(typed, 13);  // the pending tap lock takes the twelfth frame
    EXPECT_EQ(count("playSE SE_BUTTON"), 1);
}

TEST_F(WindowTest, TapsCompleteTheRowAreSpentOnTheLockAndEndTheStoryWithoutTheButtonSound) {
    open({{"T_1", {{"+", "A", "あいうえお"}, {"end", "+", "+"}}}});
    load("T_1");
    frame();
    frame(true);  // during typing: the whole row at once
    EXPECT_EQ(body(), "あいうえお");
    frame(true);  // the lock frame: the tap is lost
    EXPECT_TRUE(window->getIsWriteStart());
    for (int i = 0; i < 4; ++i) frame();
    frame(true);  // still in the end wait: nothing happens but the lock
    EXPECT_EQ(window->notifyParentKaiwaEnd, 0);
    frame();
    frame();
    EXPECT_FALSE(window->getIsWriteStart());
    frame(true);
    EXPECT_EQ(window->notifyParentKaiwaEnd, 1);
    EXPECT_FALSE(window->visible);
    EXPECT_EQ(count("playSE SE_BUTTON"), 0);
}

TEST_F(WindowTest, InlineTags) {
    struct Case {
        const char* tags;
        const char* exit;
        const char* enter;
        const char* sit;
        const char* leave;
        const char* fade;
        std::vector<std::string> sounds;
        bool waits;
    } cases[] = {
        {"+", "", "", "", "", "", {}, false},
        {"chara_exit_2,chara_exit_3", "2,3", "", "", "", "", {}, true},
        {"chara_exit_02", "2", "", "", "", "", {}, true},
        {"chara_enter_shop_1, chara_sit_2 ", "", "1", "2", "", "", {}, true},
        {"chara_leave_4", "", "", "", "4", "", {}, true},
        {"fade_b_1", "", "", "", "", "fade_b_1", {}, true},
        {"SE_DOOR_OPEN", "", "", "", "", "", {"playSE SE_DOOR_OPEN"}, false},
        {" SE_DOOR_OPEN ", "", "", "", "", "", {"playSE SE_DOOR_OPEN"}, false},  // trimmed
        {"BGM_PLAY_MAIN1", "", "", "", "", "", {"playBGM BGM_MAIN1"}, false},
        {"BGM_FADE_PLAY_ENDING", "", "", "", "", "", {"playFadeBGM BGM_ENDING 2000"}, false},
        {"BGM_STOP", "", "", "", "", "", {"stopBGM"}, false},
        {"BGM_FADE_STOP", "", "", "", "", "", {"stopFadeBGM 2000"}, false},
        {"BGM_PLAY_CLOSE_SE_X", "", "", "", "", "", {"playBGM BGM_CLOSE_SE_X"}, false},  // music, not an effect
        {"fade_SE_b", "", "", "", "", "fade_SE_b", {}, true},  // a screen fade before an effect
        {"delay_0", "", "", "", "", "", {}, false},
        {"unknown_tag", "", "", "", "", "", {}, false},
    };
    std::vector<std::pair<std::string, Rows>> blocks;
    for (size_t i = 0; i < std::size(cases); ++i)
        blocks.push_back({"T_" + std::to_string(i), {{cases[i].tags, "A", "あ"}, {"end", "+", "+"}}});
    open(blocks);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        window->notifyParentCharExit = window->notifyParentCharEnterShop = window->notifyParentCharSit = "";
        window->notifyParentCharLeave = window->notifyParentFadeAnim = window->notifyParentEffect = "";
        load("T_" + std::to_string(i));
        EXPECT_EQ(window->notifyParentCharExit, c.exit) << c.tags;
        EXPECT_EQ(window->notifyParentCharEnterShop, c.enter) << c.tags;
        EXPECT_EQ(window->notifyParentCharSit, c.sit) << c.tags;
        EXPECT_EQ(window->notifyParentCharLeave, c.leave) << c.tags;
        EXPECT_EQ(window->notifyParentFadeAnim, c.fade) << c.tags;
        EXPECT_EQ(sounds, c.sounds) << c.tags;
        // The row's effects reach the picture too (a dish served, a photo taken).
        EXPECT_EQ(window->notifyParentEffect,
                  c.sounds.size() == 1 && c.sounds[0].rfind("playSE ", 0) == 0 ? c.sounds[0].substr(7) : "")
            << c.tags;
        EXPECT_EQ(window->isDispDelay() && !window->getIsWriteStart(), c.waits) << c.tags;
        for (int f = 0; f < 60; ++f) frame();  // let any wait run out
    }
}

TEST_F(WindowTest, SizeSpeedAndKeyWords) {
    open({{"T_1",
           {{"font_size_30,write_speed_3,impWord_いう,impWord_お", "A", "あいうえお"},
            {"font_size_0", "A", "か"},
            {"end", "+", "+"}}}});
    load("T_1");
    auto* tw = window->textWriter();
    EXPECT_NE(tw->tagStartMarkup().find("SIZE=\"30\""), std::string::npos);
    window->textAllWrite();
    int coloured = 0;
    for (auto& r : window->bodyField()->runs()) coloured += r.color == 0x851B29 ? static_cast<int>(r.text.size()) : 0;
    EXPECT_EQ(coloured, 9);  // いう and お, three bytes each
    for (int f = 0; f < 10; ++f) frame();
    frame(true);
    // A size of 0 is no size: the row keeps the field's own; the key words do not carry over.
    EXPECT_EQ(tw->tagStartMarkup().find("SIZE=\"0\""), std::string::npos);
    window->textAllWrite();
    for (auto& r : window->bodyField()->runs()) EXPECT_NE(r.color, 0x851B29u);
}

TEST_F(WindowTest, SpeakerNamesAreColouredAndTextIsNeverMarkup) {
    open({{"T_1", {{"+", "マスター&千夏", "a<b>&c"}, {"end", "+", "+"}}}});
    load("T_1");
    window->textAllWrite();
    EXPECT_EQ(body(), "a<b>&c");
    std::vector<uint32_t> colours;
    for (auto& r : window->nameField()->runs())
        if (r.text != " & ") colours.push_back(r.color);
    EXPECT_EQ(colours, (std::vector<uint32_t>{0x3b7960, 0xd0567a}));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "マスター&千夏|a<b>&c");
}

TEST_F(WindowTest, TheNamePlateShowsOnlyWhenSomebodyIsNamed) {
    open({{"T_1", {{"+", "マスター", "い"}, {"+", "　", "ろ"}, {"+", "千夏", "は"}, {"end", "+", "+"}}}});
    load("T_1");
    ASSERT_TRUE(window->namePlate());
    std::vector<bool> shown;
    for (int row = 0; row < 3; ++row) {
        shown.push_back(window->namePlate()->visible);
        for (int i = 0; i < 20 && window->getIsWriteStart(); ++i) frame();
        frame(true);
        frame();
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
    for (const char* blank : {"", "　", " 　 "}) EXPECT_TRUE(game::BaseWindow::isBlankName(blank)) << blank;
    EXPECT_FALSE(game::BaseWindow::isBlankName("　千夏"));
}

TEST_F(WindowTest, SkipModeRunsOneRowAFrameSilentlyAndFeedsTheBacklog) {
    open({{"T_1",
           {{"+", "A", "一##二"},
            {"SE_DOOR_OPEN", "B", "三"},
            {"delay_20,chara_sit_2", "A", "四"},
            {"BGM_FADE_PLAY_ENDING", "A", "五"},
            {"end", "+", "+"}}}});
    load("T_1");
    window->changeSkipFlg();
    EXPECT_TRUE(heard("stopSEAll"));
    sounds.clear();
    int frames = 0;
    while (window->notifyParentKaiwaEnd == 0 && frames < 20) {
        window->notifyParentIsSkip = 0;
        frame();
        ++frames;
        EXPECT_EQ(window->notifyParentIsSkip, 1);
    }
    EXPECT_EQ(frames, 4);  // three rows after the first, then the end
    EXPECT_EQ(window->notifyParentCharSit, "2");
    EXPECT_EQ(window->notifyParentEffect, "SE_DOOR_OPEN");  // silent, but the picture still hears of it
    EXPECT_EQ(sounds, (std::vector<std::string>{"playBGM BGM_ENDING"}));
    EXPECT_EQ(log, (std::vector<std::string>{"A|一##二", "B|三", "A|四", "A|五"}));
    // A tap in skip mode asks the owner to switch it off.
    load("T_1");
    window->changeSkipFlg();
    frame(true);
    EXPECT_EQ(window->notifyParentSkipDisable, 1);
    window->loadScenarioData("T_1");
    EXPECT_FALSE(window->isSkip());
}

TEST_F(WindowTest, AStoryEndsAtItsLastRowWithoutEndAndAMissingTagEndsAtOnce) {
    open({{"T_2", {{"+", "A", "い"}, {"+", "A", "う"}}}, {"T_1", {{"+", "A", "あ"}}}}, false);
    load("T_2");
    EXPECT_TRUE(window->scenarioFound());
    frame(true);
    for (int i = 0; i < 8; ++i) frame();
    frame(true);
    EXPECT_EQ(body(), "う");
    for (int i = 0; i < 8; ++i) frame();
    frame(true);
    EXPECT_EQ(window->notifyParentKaiwaEnd, 1);

    window->notifyParentKaiwaEnd = 0;
    load("NOPE_1");
    EXPECT_FALSE(window->scenarioFound());
    EXPECT_EQ(window->notifyParentKaiwaEnd, 1);
    EXPECT_EQ(body(), "");
}

// A body of the shipped story file (with its phrase marks) that holds the given words.
std::string shippedBody(const std::string& words) {
    std::ifstream f(std::string(CAFE_SOURCE_DIR) + "/textfile/ScenarioData.txt");
    const std::string mark = game::TextWrite::PHRASE_MARK;
    for (std::string line; std::getline(f, line);) {
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, '\t');) {
            std::string plain = cell;
            for (size_t at; (at = plain.find(mark)) != std::string::npos;) plain.erase(at, mark.size());
            if (plain.find(words) != std::string::npos) return cell;
        }
    }
    ADD_FAILURE() << "no shipped body holds " << words;
    return words;
}

std::vector<std::string> shownLines(const rt::TextField& f) {
    std::vector<std::string> out(1);
    const std::string mark = game::TextWrite::PHRASE_MARK;
    const std::string t = f.text();
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r')
            out.emplace_back();
        else if (t.compare(i, mark.size(), mark) == 0)
            i += mark.size() - 1;
        else
            out.back() += t[i];
    }
    return out;
}

// Known bodies typed into the real story window: its lines are the ones the body field itself wraps the text
// into, and a line is as long as the box allows (a full stop may hang past the edge; a line ends early only
// at a phrase boundary).
TEST_F(WindowTest, TypedLinesAreTheFieldsOwnAndAsLongAsTheBoxAllows) {
    struct Case {
        std::string words;  // of a shipped body
        std::vector<std::string> lines;
        std::string body = {};  // a body of its own instead
    } cases[] = {
        {"三十五年を迎えた", {"二〇一七年、春。", "喫茶汐見亭は、開店から三十五年を迎えた。"}},
        // "に。）" would need 540 px of the 536 inside the gutters, and "）" neither hangs nor begins a line.
        {"もうずいぶんにぎやか", {"（……八時。", "商店街は、もうずいぶんにぎやかなの", "に。）"}},
        {"まだゼロ", {"（開店から一週間。", "今日は朝から雨だ。お客さんは、まだ", "ゼロ……。）"}},
        {"メニューはまず、ブレンドコーヒー", {}},
        {"ただなあ、マスター", {}},
        {"ケチャップは", {}},
        // A body without phrase marks: every line is full.
        {"", {}, "いろはにほへとちりぬるをわかよたれそつねならむうゐのおくやまけふこえてあさきゆめみしゑひもせす"},
    };
    Rows rows;
    for (const auto& c : cases) rows.push_back({"+", "マスター", c.body.empty() ? shippedBody(c.words) : c.body});
    rows.push_back({"end", "+", "+"});
    open({{"T_1", rows}});
    load("T_1");
    int phraseBreaks = 0, fullBreaks = 0;
    for (const auto& c : cases) {
        for (int i = 0; i < 400 && window->getIsWriteStart(); ++i) frame();
        const auto typed = shownLines(*window->bodyField());
        // The field's own wrapping of the same text, at the same size and width.
        auto same = std::make_shared<rt::TextField>();
        same->setDefaultTextFormat(window->bodyField()->defaultTextFormat());
        same->setBoxSize(window->bodyField()->boxWidth(), 1000);
        same->multiline = same->wordWrap = true;
        same->setText(game::Tables::replaceNewLine(c.body.empty() ? shippedBody(c.words) : c.body, "\n"));
        std::vector<std::string> own;
        for (int i = 0; i < same->numLines(); ++i) {
            std::string l = same->getLineText(i);
            const std::string mark = game::TextWrite::PHRASE_MARK;
            for (size_t at; (at = l.find(mark)) != std::string::npos;) l.erase(at, mark.size());
            own.push_back(l);
        }
        EXPECT_EQ(typed, own) << c.words;
        if (!c.lines.empty()) { EXPECT_EQ(typed, c.lines) << c.words; }
        // No line is broken while its next character still fits, unless the rules move the break back (an
        // opening bracket at its end, a mark or a katakana word after the next character) or it ends at a
        // phrase boundary, which leaves the line at least half full.
        const std::u32string all = linerules::decode(same->text());
        const auto starts = same->lineStarts();
        const double room = window->bodyField()->boxWidth() - 4;
        auto widthOf = [&](const std::string& s) {
            auto m = std::make_shared<rt::TextField>();
            m->setDefaultTextFormat(window->bodyField()->defaultTextFormat());
            m->setText(s);
            return m->textWidth();
        };
        for (int i = 0; i + 1 < same->numLines(); ++i) {
            if (all[starts[size_t(i) + 1] - 1] == U'\r') continue;  // the text's own line break
            const std::string line = same->getLineText(i), following = same->getLineText(i + 1);
            const std::u32string a = linerules::decode(line), b = linerules::decode(following);
            ASSERT_FALSE(a.empty() || b.empty());
            if (linerules::invisible(a.back())) {
                EXPECT_GE(widthOf(line), room / 2) << c.words << ": " << line << " / " << following;
                ++phraseBreaks;
                continue;
            }
            const bool moved = linerules::noEnd(a.back()) ||
                               (b.size() > 1 &&
                                (linerules::noStart(b[1]) || (linerules::katakana(b[0]) && linerules::katakana(b[1]))));
            if (moved) continue;
            std::string next = following.substr(0, 1);  // its first character, whole
            for (size_t k = 1; k < following.size() && (static_cast<unsigned char>(following[k]) & 0xC0) == 0x80; ++k)
                next += following[k];
            EXPECT_GT(widthOf(line + next), room) << c.words << ": " << line << " / " << following;
            ++fullBreaks;
        }
        frame(true);
        frame();
    }
    EXPECT_GT(phraseBreaks, 0);
    EXPECT_GT(fullBreaks, 0);
}

}  // namespace storytest
