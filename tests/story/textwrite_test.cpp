// The typewriter: timing, line breaking and scrolling, coloured words, output all, and its guards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/TextWrite.h"
#include "rt/text.h"

namespace {

using game::TextWrite;

std::shared_ptr<rt::TextField> field(double w = 300, double h = 100, double size = 24) {
    auto f = std::make_shared<rt::TextField>();
    rt::TextFormat fmt;
    fmt.font = "maru";
    fmt.size = size;
    fmt.color = 0x4a3428;
    f->setDefaultTextFormat(fmt);
    f->multiline = true;
    f->setBoxSize(w, h);
    return f;
}

// Runs the typewriter to its stop; returns the result code of every step.
std::vector<int> run(TextWrite& tw, int maxSteps = 2000) {
    std::vector<int> codes;
    for (int i = 0; i < maxSteps; ++i) {
        codes.push_back(tw.writeLoop());
        if (codes.back() == TextWrite::PROCESS_OUTPUT_END) break;
    }
    return codes;
}

std::vector<std::string> lines(const rt::TextField& f) {
    std::vector<std::string> out;
    std::string t = f.text(), cur;
    for (char c : t) {
        if (c == '\r') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

TEST(TextWrite, EndWaitFollowsTheFrameRate) {
    struct Case {
        int fps, steps;
    } cases[] = {{24, 5}, {30, 6}, {60, 12}, {25, 5}};
    for (auto c : cases) {
        auto f = field();
        TextWrite tw(f, c.fps);
        EXPECT_EQ(tw.endWaitSteps(), c.steps) << c.fps;
        tw.addText("あ");
        tw.writeStart();
        EXPECT_EQ(tw.writeLoop(), TextWrite::PROCESS_OUTPUTTING);
        // The step that finds nothing left starts the wait; delayMax steps later the typewriter stops.
        for (int i = 0; i < c.steps; ++i) EXPECT_EQ(tw.writeLoop(), TextWrite::PROCESS_WAIT_AFTER_OUTPUT) << i;
        EXPECT_EQ(tw.writeLoop(), TextWrite::PROCESS_OUTPUT_END);
        EXPECT_FALSE(tw.isStart());
        EXPECT_EQ(tw.writeLoop(), TextWrite::PROCESS_NOT_STARTED);
    }
}

TEST(TextWrite, CharactersComeEverySpeedStepsAndABreakTakesOneSlot) {
    // The steps (from 1) at which the field's plain text grows.
    struct Case {
        const char* text;
        int speed;
        std::vector<int> growth;
    } cases[] = {
        {"あいう", 1, {1, 2, 3}},
        {"あいう", 3, {1, 4, 7}},
        {"あ\nい", 2, {1, 4}},       // the break at step 3, the character after it at the very next step
        {"あ\n\nい", 1, {1, 2, 4}},  // the empty line shows at the first break
    };
    for (const auto& c : cases) {
        auto f = field();
        TextWrite tw(f);
        tw.setWriteSpeed(c.speed);
        tw.addText(c.text);
        tw.writeStart();
        std::vector<int> growth;
        std::string last = f->text();
        for (int step = 1; step <= 20; ++step) {
            tw.writeLoop();
            if (f->text() != last) growth.push_back(step), last = f->text();
        }
        EXPECT_EQ(growth, c.growth) << c.text << " at " << c.speed;
    }
}

TEST(TextWrite, BreaksAtTheMeasuredWidthAndScrollsWhenFull) {
    auto f = field(24 * 5 + 3 + 6, 10000);  // five characters fit with the 3 px margin
    TextWrite tw(f);
    EXPECT_EQ(tw.lineMax(), TextWrite::LINE_MAX_LIMIT);  // a field that never fills stops counting
    tw.addText("あいうえおかきくけこさ");
    tw.writeStart();
    run(tw);
    EXPECT_EQ(lines(*f), (std::vector<std::string>{"あいうえお", "かきくけこ", "さ"}));

    auto small = field(400, 70);
    TextWrite two(small);
    ASSERT_EQ(two.lineMax(), 2);
    two.addText("一\n二\n三");
    two.writeStart();
    run(two);
    EXPECT_EQ(lines(*small), (std::vector<std::string>{"二", "三"}));
}

TEST(TextWrite, BreaksWhereTheFieldWould) {
    // Five characters fit: a closing mark or small kana that would be sixth takes the fifth with it, and a
    // full stop hangs past the edge as it does in the field, where the first half of it (its ink) still lies
    // inside the line; with less room it takes the fifth character with it.
    constexpr double kFive = 24 * 5 + 3 + 6, kFiveAndHalf = kFive + 12;
    struct Case {
        const char* text;
        std::vector<std::string> lines;
        double width = kFiveAndHalf;
    } cases[] = {
        {"あいうえお。", {"あいうえお。"}},
        {"あいうえお。", {"あいうえ", "お。"}, kFive},
        {"あいうえおっと", {"あいうえ", "おっと"}},
        {"あいうえお」", {"あいうえ", "お」"}},
        {"あいうえ「お", {"あいうえ", "「お"}},
        {"あいうえお\nか", {"あいうえお", "か"}},
        {"あいうえおか。", {"あいうえお", "か。"}},
        {"あいうコーヒー", {"あいう", "コーヒー"}},  // a katakana word stays whole
    };
    for (const auto& c : cases) {
        auto f = field(c.width, 10000);
        TextWrite tw(f);
        tw.addText(c.text);
        tw.writeStart();
        run(tw);
        EXPECT_EQ(lines(*f), c.lines) << c.text << " in " << c.width;
    }
}

TEST(TextWrite, EmptyLinesOfDoubleBreaks) {
    struct Case {
        const char* text;
        std::vector<std::string> shown;
    } cases[] = {
        {"\nあ", {"あ"}},                        // a single break at the start opens no line
        {"\n\nあ", {"", "あ"}},                  // a double break at the start gives one empty top line
        {"一\n二\n三\n\n四", {"三", "", "四"}},  // opened in a full field, the empty line scrolls in
    };
    for (const auto& c : cases) {
        auto f = field(400, 85);
        TextWrite tw(f);
        ASSERT_EQ(tw.lineMax(), 3);
        tw.addText(c.text);
        tw.writeStart();
        for (int i = 0; i < 100 && tw.writeLoop() != TextWrite::PROCESS_OUTPUT_END;) {
            EXPECT_LE(lines(*f).size(), 3u) << c.text << " at step " << ++i;
        }
        EXPECT_EQ(lines(*f), c.shown) << c.text;
        EXPECT_LE(tw.lineNum(), tw.lineMax());
    }
}

TEST(TextWrite, ACharacterWiderThanAnEmptyLineStillComesOut) {
    auto f = field(10, 200);
    TextWrite tw(f);
    tw.addText("あい");
    tw.writeStart();
    auto codes = run(tw, 100);
    EXPECT_EQ(codes.back(), TextWrite::PROCESS_OUTPUT_END);
    EXPECT_EQ(f->text().find("あ") != std::string::npos, true);
    EXPECT_EQ(f->text().find("い") != std::string::npos, true);
}

TEST(TextWrite, FieldsWithoutMetricsCountOneLine) {
    auto f = field(300, 0);
    TextWrite tw(f);
    EXPECT_EQ(tw.lineMax(), 1);
}

TEST(TextWrite, WrapFollowsTheFontSize) {
    auto f = field(24 * 4 + 3 + 6, 10000, 24);
    TextWrite tw(f);
    tw.setFontSize(12);
    EXPECT_NE(tw.tagStartMarkup().find("SIZE=\"12\""), std::string::npos);
    tw.addText("あいうえおかきく");
    tw.writeStart();
    run(tw);
    EXPECT_EQ(lines(*f).size(), 1u);  // at half the size everything fits on one line
}

TEST(TextWrite, ColouredWords) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> words;
        const char* text;
        const char* expectInMarkup;
        const char* expectAbsent;
    } cases[] = {
        {{{"いう", "#851B29"}, {"いう", "#00FF00"}}, "あいうえ", "COLOR=\"#851B29\"", "#00FF00"},
        {{{"ああ", "#851B29"}}, "あああ", "", ""},
        {{{"おか", "#851B29"}}, "えお", "", "#851B29"},  // would run past the end
    };
    for (const auto& c : cases) {
        auto f = field(600, 100);
        TextWrite tw(f);
        for (auto& [w, col] : c.words) tw.setColor(w, col);
        tw.addText(c.text);
        tw.writeStart();
        run(tw);
        std::string runsColour;
        for (auto& r : f->runs()) runsColour += r.text + "=" + std::to_string(r.color) + ";";
        const std::string html = f->htmlText();
        if (*c.expectInMarkup) { EXPECT_NE(html.find(c.expectInMarkup), std::string::npos) << html; }
        if (*c.expectAbsent) { EXPECT_EQ(html.find(c.expectAbsent), std::string::npos) << html; }
        if (std::string(c.text) == "あああ") {
            ASSERT_EQ(f->runs().size(), 1u) << runsColour;  // all three in the word's colour
            EXPECT_EQ(f->runs()[0].color, 0x851B29u);
        }
    }
}

TEST(TextWrite, WholeCodePointsAndEscapedMarkup) {
    auto f = field(600, 100);
    TextWrite tw(f);
    tw.addText("𠮷<b>&amp;");
    tw.writeStart();
    EXPECT_EQ(tw.writeLoop(), TextWrite::PROCESS_OUTPUTTING);
    EXPECT_EQ(f->text(), "𠮷");  // one step, one whole character outside the basic plane
    run(tw);
    EXPECT_EQ(f->text(), "𠮷<b>&amp;");
}

TEST(TextWrite, OutputAll) {
    auto f = field(600, 100);
    TextWrite tw(f);
    tw.setWriteSpeed(5);
    tw.addText("あいうえお");
    tw.writeStart();
    tw.writeLoop();
    tw.textAllWrite();
    EXPECT_EQ(f->text(), "あいうえお");
    EXPECT_TRUE(tw.getEndDelay());
    const std::string before = f->htmlText();
    tw.textAllWrite();  // in the end wait: nothing
    EXPECT_EQ(f->htmlText(), before);
    EXPECT_EQ(run(tw).back(), TextWrite::PROCESS_OUTPUT_END);

    // Everything out but the wait not begun: output all starts the wait and leaves the field as it is.
    auto g = field(600, 100);
    TextWrite tw2(g);
    tw2.addText("あ");
    tw2.writeStart();
    tw2.writeLoop();
    const std::string shown = g->htmlText();
    tw2.textAllWrite();
    EXPECT_TRUE(tw2.getEndDelay());
    EXPECT_EQ(g->htmlText(), shown);
}

}  // namespace
