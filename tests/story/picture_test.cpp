// The chapter pictures from their description table and the picture frame: start views, fixed dishes,
// class names and captions, character fades, screen fades with their hooks, skip, and the bars.
#include "mc/talk/ConversationPicture.h"
#include "mc/talk/TalkPictureBase.h"
#include "mc/talk/TalkPictures.h"
#include "story_fixture.h"

namespace storytest {

using game::TalkPictureBase;

// Holds one picture frame on the stage without the story popup around it, so the tests give the
// cues themselves and count the calls a fade takes. make() has to run first in a test, since the
// helpers read the frame without a null check.
class PictureTest : public StoryTest {
  protected:
    void make() {
        launch();
        game::ConversationPop::registerClass();
        frame = rt::Library::instance().createAs<game::ConversationPicture>(game::ConversationPicture::SYMBOL);
        ASSERT_TRUE(frame);
        rt::Player::instance().stage().addChild(frame);
    }
    // The stage belongs to a player singleton that outlives the test, so the frame is taken off it
    // before the base class tears down. The frame is null when make() stopped early.
    void TearDown() override {
        if (frame) frame->remove();
        frame.reset();
        StoryTest::TearDown();
    }
    std::shared_ptr<TalkPictureBase> pic() const { return frame->picture(); }
    // An absent clip counts as not shown, so a false result covers both a hidden person and a slot
    // with nobody in it.
    bool shown(int slot) const { return pic()->keyPerson(slot) && pic()->keyPerson(slot)->visible; }
    bool plate(int n) const { return pic()->cook(n) && pic()->cook(n)->visible; }
    // Steps the current picture directly and leaves the frame's own play_loop alone, so fades
    // advance while the bars stand still.
    void calls(int n) {
        for (int i = 0; i < n; ++i) pic()->play_loop();
    }
    std::shared_ptr<game::ConversationPicture> frame;
};

TEST_F(PictureTest, StartViewsAndDishesFollowTheTable) {
    make();
    struct Case {
        const char* tag;
        std::vector<int> visible, hidden;
        std::vector<std::pair<int, int>> plates;  // plate, dish (0: the key person's order)
        std::vector<int> noPlate;
    } cases[] = {
        {"1982_1", {1, 100}, {2, 101}, {{1, 0}}, {2}},
        {"1993_3", {1, 2, 100}, {101}, {{2, 18}, {1, 0}}, {}},
        {"2002_2", {1, 100}, {2}, {{3, 1}}, {1}},
        {"2006_2", {1, 3, 101}, {2, 100}, {{1, 0}}, {}},
        {"2003_2_sub", {}, {1, 100}, {}, {1}},  // sub stories bring their persons in on cues
        {"2017_1", {}, {1, 100}, {}, {1}},
    };
    for (const auto& c : cases) {
        frame->changePicture(c.tag);
        for (int s : c.visible) EXPECT_TRUE(shown(s)) << c.tag << " slot " << s;
        for (int s : c.hidden) EXPECT_FALSE(shown(s)) << c.tag << " slot " << s;
        // The dishes stand on their plates, hidden until the row that serves them.
        for (auto [p, dish] : c.plates) {
            // A dish of 0 in the table means the number comes from the data table's order for the
            // chapter's key person; for 1993_3, plate 2 has the fixed dish 18 and plate 1 takes
            // the order.
            const int want = dish ? dish : m->dataTable->getKeyPersonCookNo(c.tag);
            EXPECT_FALSE(plate(p)) << c.tag << " plate " << p;
            EXPECT_EQ(pic()->cookNo(p), want) << c.tag << " plate " << p;
        }
        frame->serveDish();
        for (auto [p, dish] : c.plates) EXPECT_TRUE(plate(p)) << c.tag << " plate " << p;
        // cook() itself must be null here: serving does not create a clip on a plate the chapter
        // leaves out, which is stricter than the clip being hidden.
        for (int p : c.noPlate) EXPECT_FALSE(pic()->cook(p)) << c.tag << " plate " << p;
    }
}

TEST_F(PictureTest, PlatesWaitForTheServingRowOnlyWhereTheTextServesLater) {
    make();
    // Builds a scenario of one chapter with two rows, where the first column of the second row
    // carries the cue under test.
    auto rows = [](const std::string& second) {
        return scenarioFile({{"1982_1", Rows{{"+", "マスター", "いらっしゃい"}, {second, "マスター", "どうぞ"}}}});
    };
    // The serving cue has to be found inside a comma list too, as in "delay_12,SE_PLACE_PLATE".
    // With a plain "+" no later row serves the dish, so it stands on the plate from the start.
    for (auto [second, held] : {std::pair{"SE_PLACE_PLATE", true}, {"delay_12,SE_PLACE_PLATE", true}, {"+", false}}) {
        // The data is swapped before changePicture, because the new picture's plates depend on the
        // rows in place at that moment.
        useData({{"ScenarioData.txt", rows(second)}});
        frame->changePicture("1982_1");
        EXPECT_EQ(plate(1), !held) << second;
        frame->serveDish();
        EXPECT_TRUE(plate(1)) << second;
        frame->serveDish();  // a second serve changes nothing
        EXPECT_TRUE(plate(1)) << second;
    }
}

TEST_F(PictureTest, ThePhotoOfTheSignAppearsWithTheCameraAndTheDishWithTheServingEffect) {
    make();
    frame->changePicture("1982_3");
    // The clip's name holds the effect it waits for: mc_on_ followed by SE_CAMERA.
    auto photo = pic()->getChildByName("mc_on_SE_CAMERA");
    ASSERT_TRUE(photo);
    EXPECT_FALSE(photo->visible);
    EXPECT_FALSE(plate(1));
    frame->effectsPlayed("SE_KETTEI");
    EXPECT_FALSE(photo->visible);
    EXPECT_FALSE(plate(1));
    frame->effectsPlayed("SE_PLACE_PLATE");
    EXPECT_TRUE(plate(1));
    EXPECT_FALSE(photo->visible);
    // The effects come as one comma list, and the camera has to be found although it is second in
    // it.
    frame->effectsPlayed("SE_PAPER_FRIP,SE_CAMERA");
    EXPECT_TRUE(photo->visible);
}

TEST_F(PictureTest, ClassNamesAndCaptions) {
    make();
    struct Case {
        const char* tag;
        const char* cls;
        const char* caption;
    } cases[] = {
        {"1987_3", "src.mc.talk.TalkPicture1987_3", "1987年(昭和62)"},
        {"1982_3_sub", "src.mc.talk.TalkPicture1982Sub3", "1982年(昭和57)"},
        {"1984_1_sub", "src.mc.talk.TalkPicture1984Sub1", "1984年(昭和59)"},
    };
    for (auto c : cases) {
        // A sub story tag puts its number behind "Sub" in the class name: 1982_3_sub becomes
        // TalkPicture1982Sub3, while 1987_3 keeps its underscore.
        EXPECT_EQ(game::TalkPictures::className(c.tag), c.cls);
        frame->changePicture(c.tag);
        EXPECT_EQ(frame->yearField()->text(), c.caption);
        EXPECT_TRUE(std::dynamic_pointer_cast<game::TalkPictureChapter>(pic())) << c.tag;
    }
    // The loop ended on 1984_1_sub, so the class made for 1987_3 must not match yet.
    EXPECT_TRUE(std::dynamic_pointer_cast<game::TalkPicture1987_3>(pic()) == nullptr);
    frame->changePicture("1987_3");
    EXPECT_TRUE(std::dynamic_pointer_cast<game::TalkPicture1987_3>(pic()));
    // The opening chapter and unknown tags show the fallback picture: the café with its master.
    for (const char* tag : {"1982_0", "1999_9"}) {
        // Holding the old picture keeps it alive across the change, so its address cannot be
        // reused for the new one and its lost parent can still be checked.
        auto before = pic();
        frame->changePicture(tag);
        EXPECT_NE(pic(), before);
        EXPECT_FALSE(before->parent());  // the old picture is gone before the new one comes
        EXPECT_FALSE(std::dynamic_pointer_cast<game::TalkPictureChapter>(pic())) << tag;
        EXPECT_TRUE(shown(100)) << tag;
    }
    EXPECT_EQ(game::TalkPictures::table().size(), 92u + 20u);
}

// Both cues are given in one row, but they run one after the other: person 1 fades out over fps
// calls, a gap of 1.5 * fps calls follows, then person 2 fades in over fps calls. isCharaHideAnim
// is true at the start and false only after the fade-in is done.
TEST_F(PictureTest, AnExitAndASitCueInOneRow) {
    make();
    frame->changePicture("1985_2");
    const int fps = m->fps;
    // Changing the picture may leave sounds in the list, so it is emptied to hold just what the
    // cues play.
    sounds.clear();
    frame->startCharExit("1");
    frame->startCharSit("2");
    EXPECT_EQ(sounds, (std::vector<std::string>{"playSE SE_DOOR_OPEN"}));
    EXPECT_TRUE(pic()->isCharaHideAnim());
    calls(fps - 1);
    EXPECT_TRUE(shown(1));
    // Each call takes 1 / fps off the alpha, so after fps - 1 calls one such part is left.
    EXPECT_NEAR(pic()->keyPerson(1)->alpha(), 1.0 / fps, 1e-6);
    calls(1);
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(plate(1));
    // The hidden clip gets its full alpha back, so showing it again later would not leave it
    // transparent.
    EXPECT_EQ(pic()->keyPerson(1)->alpha(), 1);
    EXPECT_EQ(pic()->keyPerson(2)->alpha(), 0);
    calls(int(fps * 1.5));  // the gap after the last fade-out
    EXPECT_EQ(pic()->keyPerson(2)->alpha(), 0);
    calls(fps);
    EXPECT_EQ(pic()->keyPerson(2)->alpha(), 1);
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(pic()->isCharaHideAnim());
    EXPECT_EQ(sounds.size(), 1u);  // a sit comes in without the door
}

TEST_F(PictureTest, EnterShopCuesShareOneDoorSoundAndCuesWithoutClipsDoNothing) {
    make();
    frame->changePicture("1987_1");
    const int fps = m->fps;
    sounds.clear();
    frame->startCharEnterShop("2,3");
    // Slots 7 and 0 have no clip and x is no number, so this exit starts no fade-out and plays no
    // door sound.
    frame->startCharExit("7,0,x");
    EXPECT_TRUE(sounds.empty());
    calls(1);  // no fade-out ran: the fade-ins begin on the next call
    EXPECT_EQ(sounds, (std::vector<std::string>{"playSE SE_DOOR_OPEN"}));
    calls(fps);
    EXPECT_TRUE(shown(2));
    EXPECT_TRUE(shown(3));
    EXPECT_FALSE(pic()->isCharaHideAnim());
}

// The fade takes 50 calls to cover the picture, 1.5 * fps calls covered, and 50 to clear. The
// scene changes at the moment of full cover: the spotlight comes on and the dish goes, so the
// viewer does not see the switch.
TEST_F(PictureTest, TheBlackFadeOf1987_3AndItsSkip) {
    make();
    frame->changePicture("1987_3");
    const int fps = m->fps;
    sounds.clear();
    frame->startFadeAnim("fade_b_1");
    EXPECT_EQ(sounds, (std::vector<std::string>{"stopFadeBGM 1000"}));
    // The cover is held here so its visibility can still be read after the fade has ended.
    auto cover = pic()->fadeCover();
    ASSERT_TRUE(cover);
    calls(49);
    EXPECT_EQ(pic()->animStat(), TalkPictureBase::ANIM_FADE_IN);
    calls(1);
    EXPECT_EQ(pic()->animStat(), TalkPictureBase::ANIM_FADE_DELAY);
    EXPECT_TRUE(pic()->spotlight()->visible);
    EXPECT_FALSE(plate(1));
    EXPECT_EQ(sounds.size(), 2u);
    calls(int(fps * 1.5));
    EXPECT_EQ(pic()->animStat(), TalkPictureBase::ANIM_FADE_OUT);
    calls(50);
    EXPECT_EQ(pic()->animStat(), TalkPictureBase::ANIM_NONE);
    EXPECT_FALSE(cover->visible);

    // A second change to the same tag builds the picture anew, without the spotlight that the
    // first fade left on.
    frame->changePicture("1987_3");
    frame->startFadeAnim("fade_b_1");
    // Ten of the 50 calls leave the fade before full cover, so the scene change has not run yet
    // and skipping has to carry it out itself.
    calls(10);
    frame->scenarioSkipping();
    EXPECT_TRUE(pic()->spotlight()->visible);
    EXPECT_FALSE(plate(1));
    EXPECT_FALSE(pic()->fadeCover());
    EXPECT_EQ(pic()->animStat(), TalkPictureBase::ANIM_NONE);
    EXPECT_FALSE(pic()->isCharaHideAnim());
}

TEST_F(PictureTest, AFadeWithoutItsCoverKeepsItsTimingAndEnds) {
    make();
    for (const char* tag : {"fade_w_1", "fade_x_2", "fade_b_3"}) {
        frame->changePicture("1982_1");
        frame->startFadeAnim(tag);
        EXPECT_TRUE(pic()->isCharaHideAnim()) << tag;
        // The sum is the whole length of a covered fade: in, hold and out. Code that waits on
        // isCharaHideAnim therefore gets its end at the usual time.
        calls(50 + int(m->fps * 1.5) + 50);
        EXPECT_FALSE(pic()->isCharaHideAnim()) << tag;
        EXPECT_TRUE(shown(1));
    }
    // A tag without the "fade_" start begins no animation at all.
    frame->startFadeAnim("black_b_1");
    EXPECT_FALSE(pic()->isCharaHideAnim());
}

TEST_F(PictureTest, BarsOpenAndCloseWithTheMusicHooks) {
    make();
    frame->changePicture("2017_1");
    sounds.clear();
    frame->startOpenAnim();
    EXPECT_TRUE(frame->isMove());
    int afterBgm = 0, steps = 0;
    // The limit of 500 steps turns an animation that stalls into a failed check below instead of
    // an endless loop.
    while (frame->animStat() != game::ConversationPicture::ANIM_END && steps < 500) {
        frame->play_loop();
        ++steps;
        if (frame->animStat() == game::ConversationPicture::ANIM_BAR_OPEN_VERTICAL_MOVE ||
            frame->animStat() == game::ConversationPicture::ANIM_END) {
            // The band fills the space between the bars, so its height must equal their distance
            // on every step of the vertical move and at its end.
            EXPECT_NEAR(frame->band()->height(), frame->bottomBar()->y - frame->topBar()->y, 1e-6);
        }
        afterBgm = int(std::count(sounds.begin(), sounds.end(), "playFadeBGM BGM_ENDING 500"));
    }
    EXPECT_EQ(afterBgm, 1);
    EXPECT_FALSE(frame->isMove());
    EXPECT_TRUE(frame->pictureArea()->visible);
    EXPECT_EQ(frame->bottomBar()->x, -frame->topBar()->x);
    sounds.clear();
    frame->startCloseAnim();
    EXPECT_TRUE(sounds.empty());  // the ending music goes on into the ending
    steps = 0;
    while (frame->parentNotifyCloseEnd == 0 && steps < 500) {
        EXPECT_TRUE(frame->isMove());
        frame->play_loop();
        ++steps;
    }
    EXPECT_EQ(frame->parentNotifyCloseEnd, 1);
    EXPECT_FALSE(frame->pictureArea()->visible);

    // An ordinary sub story, unlike 2017_1, fades its own music in on opening and stops it on
    // closing.
    frame->changePicture("1990_1_sub");
    sounds.clear();
    frame->startOpenAnim();
    while (frame->isMove()) frame->play_loop();
    frame->startCloseAnim();
    EXPECT_EQ(sounds, (std::vector<std::string>{"playFadeBGM BGM_NEXT_DOOR 500", "stopFadeBGM 1000"}));
}

}  // namespace storytest
