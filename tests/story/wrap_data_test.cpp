// Every shipped story row typed into the real story windows (their body fields' fonts, sizes and widths):
// no line begins with a character that may not begin a line or ends with one that may not end it, every
// line fits its window, no katakana word is split, and the one- to three-character last lines after a wrap
// stay few. The figures are printed.
#include <fstream>
#include <iostream>
#include <sstream>

#include "common/TextWrite.h"
#include "mc/pop/OpTextWindow.h"
#include "mc/pop/ScenarioTextWindow.h"
#include "story_fixture.h"
#include "../support/line_rules.h"

namespace storytest {

namespace {

using linerules::decode;
using linerules::invisible;
using linerules::katakana;
using linerules::noEnd;
using linerules::noStart;

struct Figures {
    int rows = 0, wraps = 0, badStarts = 0, badEnds = 0, splitKatakana = 0, tails = 0, overflows = 0;
    std::vector<std::string> samples;
};

// The rows of the column-major story file: (tag, speaker, body) per block.
struct Row {
    std::string tag, cmd, body;
};
std::vector<Row> storyRows() {
    std::ifstream f(std::string(CAFE_SOURCE_DIR) + "/textfile/ScenarioData.txt");
    std::vector<std::vector<std::string>> grid;
    for (std::string line; std::getline(f, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, '\t');) cells.push_back(c);
        grid.push_back(cells);
    }
    std::vector<Row> rows;
    if (grid.size() < 2) return rows;
    for (size_t col = 0; col + 2 < grid[1].size(); col += 3) {
        const std::string tag = grid[1][col];
        for (size_t r = 2; r < grid.size() && col + 2 < grid[r].size(); ++r) {
            if (grid[r][col] == "end") break;
            rows.push_back({tag, grid[r][col], grid[r][col + 2]});
        }
    }
    return rows;
}

}  // namespace

class WrapDataTest : public StoryTest {
  protected:
    // A field like the window's body field with room for every line, so nothing scrolls off.
    static std::shared_ptr<rt::TextField> tallCopy(const rt::TextField& body) {
        auto f = std::make_shared<rt::TextField>();
        f->setDefaultTextFormat(body.defaultTextFormat());
        f->multiline = true;
        f->embedFonts = true;
        f->setBoxSize(body.boxWidth(), 10000);
        return f;
    }
    void typeRow(const rt::TextField& body, const Row& row, Figures& fig) {
        auto f = tallCopy(body);
        game::TextWrite tw(f);
        tw.setFontSize(int(body.defaultTextFormat().size.value_or(24)));
        std::stringstream cmds(row.cmd);
        for (std::string c; std::getline(cmds, c, ',');)
            if (c.rfind("font_size_", 0) == 0) tw.setFontSize(std::stoi(c.substr(10)));
        std::string text = game::Tables::replaceNewLine(row.body, "\n");
        tw.addText(text);
        tw.writeStart();
        tw.textAllWrite();
        ++fig.rows;
        // The lines as typed, against the paragraphs of the text.
        std::vector<std::u32string> lines;
        for (int i = 0; i < f->numLines(); ++i) {
            lines.push_back({});
            for (char32_t c : decode(f->getLineText(i)))
                if (!invisible(c)) lines.back() += c;
        }
        // Every line fits the field's text area; a full stop or comma at its end may stand past the edge.
        const double limit = body.boxWidth() - 4;
        auto measure = tallCopy(body);
        for (int i = 0; i < f->numLines(); ++i) {
            std::string line = f->getLineText(i);
            const std::u32string cps = decode(line);
            if (!cps.empty() && std::u32string(U"、。，．").find(cps.back()) != std::u32string::npos)
                line.resize(line.size() - 3);
            measure->setHtmlText(tw.tagStartMarkup() + game::TextWrite::escapeMarkup(line) + tw.tagEndMarkup());
            if (measure->textWidth() > limit + 0.01) ++fig.overflows;
        }
        std::u32string all;  // the characters as typed (phrase marks are not)
        for (char32_t c : decode(text))
            if (!invisible(c)) all += c;
        size_t pos = 0;  // in `all`
        for (size_t i = 0; i < lines.size(); ++i) {
            pos += lines[i].size();
            const bool wrapped = i + 1 < lines.size() && (pos >= all.size() || all[pos] != U'\n');
            if (!wrapped) {
                if (pos < all.size() && all[pos] == U'\n') ++pos;
                continue;
            }
            ++fig.wraps;
            std::u32string a, b;
            for (char32_t c : lines[i])
                if (!invisible(c)) a += c;
            for (char32_t c : lines[i + 1])
                if (!invisible(c)) b += c;
            if (a.empty() || b.empty()) continue;
            const char32_t last = a.back(), first = b.front();
            auto sample = [&](const char* what) {
                if (fig.samples.size() < 40) {
                    fig.samples.push_back(std::string(what) + " " + row.tag + ": " + f->getLineText(int(i)) + " / " +
                                          f->getLineText(int(i) + 1));
                }
            };
            if (noStart(first)) ++fig.badStarts, sample("start");
            if (noEnd(last)) ++fig.badEnds, sample("end");
            if (katakana(last) && katakana(first)) ++fig.splitKatakana, sample("katakana");
            // The rest of this paragraph: a last line of one to three characters is a tail.
            size_t j = i + 1;
            size_t p2 = pos;
            while (j < lines.size()) {
                p2 += lines[j].size();
                if (j + 1 >= lines.size() || p2 >= all.size() || all[p2] == U'\n') break;
                ++j;
            }
            if (j == i + 1) {
                size_t n = 0;
                for (char32_t c : lines[j])
                    if (!invisible(c)) ++n;
                if (n >= 1 && n <= 3) ++fig.tails;
            }
        }
    }
};

TEST_F(WrapDataTest, EveryStoryRowWrapsByTheRulesInItsWindow) {
    launch();
    game::ScenarioTextWindow::registerClass();
    game::OpTextWindow::registerClass();
    auto story = rt::Library::instance().createAs<game::ScenarioTextWindow>(game::ScenarioTextWindow::SYMBOL);
    auto op = rt::Library::instance().createAs<game::OpTextWindow>(game::OpTextWindow::SYMBOL);
    ASSERT_TRUE(story && op && story->bodyField() && op->bodyField());
    Figures fig;
    for (const Row& row : storyRows()) typeRow(row.tag == "OP_1" ? *op->bodyField() : *story->bodyField(), row, fig);
    std::cout << "story rows " << fig.rows << ", wraps " << fig.wraps << ", forbidden starts " << fig.badStarts
              << ", forbidden ends " << fig.badEnds << ", split katakana words " << fig.splitKatakana
              << ", 1-3 character tails " << fig.tails << ", lines past the window " << fig.overflows << "\n";
    for (const auto& s : fig.samples) std::cout << "  " << s << "\n";
    EXPECT_GT(fig.rows, 3000);
    EXPECT_EQ(fig.badStarts, 0);
    EXPECT_EQ(fig.badEnds, 0);
    EXPECT_EQ(fig.splitKatakana, 0);
    EXPECT_EQ(fig.overflows, 0);
    EXPECT_LT(fig.tails, 100);
    story->remove();
    op->remove();
}

}  // namespace storytest
