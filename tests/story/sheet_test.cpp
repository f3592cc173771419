// Contact sheets of the chapter pictures: with CAFE_SHOTS_DIR set, every chapter and sub story of the story
// data, one sheet per decade (pictures_1980s.png ...), each picture twice: as it opens, and at the row of its
// text where the most persons stand in it, else at its middle (its cues played through with skip, so every
// fade has ended).
#include <cstdlib>
#include <set>

#include "mc/talk/ConversationPicture.h"
#include "mc/talk/TalkPictureBase.h"
#include "rt/text.h"
#include "story_fixture.h"

namespace storytest {

namespace {

int visibleFigures(const game::TalkPictureBase& pic) {
    int n = 0;
    for (int s = 1; s <= game::TalkPictureBase::KEY_PERSON_MAX; ++s)
        if (auto k = pic.keyPerson(s); k && k->visible) ++n;
    return n;
}

}  // namespace

class PictureSheet : public StoryTest {};

TEST_F(PictureSheet, ChapterPicturesAcrossTheDecades) {
    const char* dir = std::getenv("CAFE_SHOTS_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "CAFE_SHOTS_DIR not set";
    launch();
    game::ConversationPop::registerClass();
    auto frame = rt::Library::instance().createAs<game::ConversationPicture>(game::ConversationPicture::SYMBOL);
    ASSERT_TRUE(frame);
    auto& t = *m->dataTable;
    constexpr int W = 320, H = 200, CAP = 28, COLS = 6;
    std::map<int, std::vector<std::string>> byDecade;
    for (int i = 1; i <= t.getScenarioChronologyMax(); ++i) {
        const std::string tag = t.getScenarioChronologyShortcut(i);
        if (!tag.empty()) byDecade[t.getScenarioChronologyYear(i) / 10 * 10].push_back(tag);
    }
    auto caption = std::make_shared<rt::TextField>();
    caption->setDefaultTextFormat(rt::TextFormat{std::string("maru"), 18.0, 0xFFF6E8u, {}, {}, {}, {}});
    caption->setWidth(W * 2);
    caption->setHeight(CAP);
    // The pictures the story's text describes most plainly, also at full size.
    const std::set<std::string> singles = {"1982_0", "1982_1", "1982_3", "1987_3", "2006_2", "2017_1"};
    for (const auto& [decade, tags] : byDecade) {
        const int rows = int(tags.size() + COLS / 2 - 1) / (COLS / 2);
        rt::BitmapData sheet(COLS * W, rows * (H + CAP), false, 0xff2a1d15);
        for (size_t k = 0; k < tags.size(); ++k) {
            const std::string& tag = tags[k];
            frame->changePicture(tag);
            auto pic = frame->picture();
            ASSERT_TRUE(pic) << tag;
            const int col = int(k % (COLS / 2)) * 2, row = int(k / (COLS / 2));
            auto drawAt = [&](int c) {
                rt::BitmapData one(640, 400, false, 0xffffffff);
                rt::Matrix at;
                at.tx = 320;
                at.ty = 200;
                one.draw(*pic, at, true);
                rt::Matrix half;
                half.a = half.d = 0.5;
                half.tx = c * W;
                half.ty = row * (H + CAP);
                sheet.draw(one, half, true);
                if (c == col + 1 && singles.count(tag)) one.savePNG(std::string(dir) + "/picture_" + tag + ".png");
            };
            drawAt(col);
            // Play the cues of every row with skip; the second picture is the moment with the most persons in
            // it (or the first fade), else the middle of the text.
            const auto rowsOf = t.getStageScenario(tag);
            size_t last = 2;
            while (last < rowsOf.size() && rowsOf[last][0] != "end") ++last;
            const int mid = int(2 + last) / 2;
            int best = visibleFigures(*pic), bestRow = -1, shownRow = -1;
            for (int r = 2; r < int(last); ++r) {
                const bool fade = rowsOf[r][0].find("fade_") != std::string::npos;
                playRowCues(*frame, rowsOf[r][0]);
                const int n = visibleFigures(*pic);
                if (n > best || (fade && bestRow < 0)) {
                    best = n;
                    bestRow = r;
                }
                if (bestRow == r || (bestRow < 0 && r == mid)) {
                    drawAt(col + 1);
                    shownRow = r;
                }
            }
            if (shownRow < 0) drawAt(col + 1);
            caption->setText(tag + "  " + t.getStageScenarioTitle(tag) +
                             (shownRow >= 0 ? "  (row " + std::to_string(shownRow - 1) + ")" : ""));
            rt::Matrix cm;
            cm.tx = col * W + 6;
            cm.ty = row * (H + CAP) + H + 2;
            sheet.draw(*caption, cm, true);
        }
        sheet.savePNG(std::string(dir) + "/pictures_" + std::to_string(decade) + "s.png");
    }
    frame->remove();
}

}  // namespace storytest
