// Every dish and person name of the shipped data in its row of the picture book, with the row's own field and
// font: a name that takes a second line breaks only between words, by the Japanese line-edge rules, and never
// inside a katakana word. The names that stand past their box (one word longer than the box, left to the
// label's shrinking) are counted and printed.
#include <iostream>

#include "mc/pop/PictureBookRows.h"
#include "picturebook_fixture.h"
#include "../support/line_rules.h"

namespace pbtest {
namespace {

struct LabelFigures {
    int labels = 0, wrapped = 0, badStarts = 0, badEnds = 0, splitKatakana = 0, pastTheBox = 0;
    std::vector<std::string> samples;
    void check(const rt::TextField& f) {
        ++labels;
        if (f.numLines() > 1) {
            ++wrapped;
            std::string all;
            for (int i = 0; i < f.numLines(); ++i) all += (i ? " / " : "") + f.getLineText(i);
            if (samples.size() < 20) samples.push_back("two lines: " + all);
        }
        for (int i = 0; i < f.numLines(); ++i) {
            // The box's text area is 4 px narrower than the box.
            auto one = std::make_shared<rt::TextField>();
            one->setDefaultTextFormat(f.defaultTextFormat());
            one->setText(f.getLineText(i));
            if (one->textWidth() > f.boxWidth() - 4 + 0.01) {
                ++pastTheBox;
                if (samples.size() < 20) samples.push_back("past the box: " + f.getLineText(i));
            }
            if (i + 1 >= f.numLines()) continue;
            std::u32string a, b;
            for (char32_t c : linerules::decode(f.getLineText(i)))
                if (!linerules::invisible(c) && c != U' ') a += c;
            for (char32_t c : linerules::decode(f.getLineText(i + 1)))
                if (!linerules::invisible(c)) b += c;
            if (a.empty() || b.empty()) continue;
            const bool start = linerules::noStart(b.front()), end = linerules::noEnd(a.back()),
                       kata = linerules::katakana(a.back()) && linerules::katakana(b.front());
            badStarts += start, badEnds += end, splitKatakana += kata;
            if ((start || end || kata) && samples.size() < 20)
                samples.push_back(f.getLineText(i) + " / " + f.getLineText(i + 1));
        }
    }
};

TEST_F(BookTest, EveryShippedNameWrapsBetweenWordsInItsRow) {
    for (int n = 1; n <= game::Tables::MENU_MAX; ++n) save().menuRelease(n);
    makeBook();
    for (int i = 1; i <= book->personCount(); ++i) save().plusPersonVisits(tables().getPersonReferenceNumber(i));
    book->listUpdate();
    LabelFigures fig;
    int menus = 0, persons = 0;
    for (int i = 1; i <= book->menuCount(); ++i)
        if (auto row = book->menuRow(i); row && row->released() && row->nameField()) {
            EXPECT_TRUE(row->nameField()->keepWords);
            fig.check(*row->nameField());
            ++menus;
        }
    for (int i = 1; i <= book->personCount(); ++i)
        if (auto cell = book->personCell(i); cell && cell->open() && cell->nameField()) {
            fig.check(*cell->nameField());
            ++persons;
        }
    std::cout << "names " << fig.labels << " (dishes " << menus << ", persons " << persons << "), on two lines "
              << fig.wrapped << ", forbidden starts " << fig.badStarts << ", forbidden ends " << fig.badEnds
              << ", split katakana words " << fig.splitKatakana << ", past their box " << fig.pastTheBox << "\n";
    for (const auto& s : fig.samples) std::cout << "  " << s << "\n";
    EXPECT_GT(menus, 20);
    EXPECT_GT(persons, 20);
    EXPECT_EQ(fig.badStarts, 0);
    EXPECT_EQ(fig.badEnds, 0);
    EXPECT_EQ(fig.splitKatakana, 0);
}

}  // namespace
}  // namespace pbtest
