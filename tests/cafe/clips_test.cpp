// The café's small clips: the radio bubble's states, the year plate and guest counter texts, the balloons,
// the leaving message and the round HUD buttons.
#include "cafe_fixture.h"
#include "mc/store/LeavingMessageMC.h"
#include "mc/store/OrderBalloonMC.h"
#include "mc/store/RadioBubbleMC.h"
#include "mc/store/TitleMC.h"
#include "mc/store/TutorialWindowMC.h"

using namespace cafetest;

class Clips : public CafeTest {
  protected:
    void SetUp() override {
        CafeTest::SetUp();
        launch();
    }
    template <typename T>
    std::shared_ptr<T> make(const char* symbol) {
        auto c = rt::Library::instance().createAs<T>(symbol);
        EXPECT_TRUE(c) << symbol;
        return c;
    }
};

// Frames until the bubble hides again, with a tap at the given step of its life (0 none).
TEST_F(Clips, RadioBubbleFadesHoldsAndTapsCloseItOnlyDuringTheHold) {
    game::RadioBubbleMC::registerClass();
    auto b = make<game::RadioBubbleMC>(game::RadioBubbleMC::SYMBOL);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->visible);
    EXPECT_FALSE(b->isMove());
    const int hold = 24 * 2;
    struct Row {
        const char* what;
        int tapAt;      // step at which the tap flag is raised before the step (0 none)
        int lifeSteps;  // steps until hidden
    };
    const Row rows[] = {
        {"untouched: 20 in, 48 held, 20 out", 0, 20 + hold + 20},
        {"tap in the fade-in is dropped", 5, 20 + hold + 20},
        {"tap in the hold: 5 quick steps", 30, 30 + 5},
        {"tap on the last frame of the hold", 20 + hold, 20 + hold + 5},
        {"tap in the fade-out is dropped", 20 + hold + 3, 20 + hold + 20},
    };
    for (const auto& r : rows) {
        b->dispShow(1982);
        EXPECT_TRUE(b->visible) << r.what;
        EXPECT_EQ(b->alpha(), 0) << r.what;
        EXPECT_EQ(b->animState(), game::RadioBubbleMC::ANIM_FADE_IN) << r.what;
        int steps = 0;
        while (b->isMove() && steps < 500) {
            ++steps;
            if (steps == r.tapAt) b->onTap();
            b->play_loop();
            if (steps == 20) { EXPECT_EQ(b->alpha(), 1) << r.what; }
            // The text only on the whole bubble, never through a fading one.
            EXPECT_EQ(b->newsShown(), b->animState() == game::RadioBubbleMC::ANIM_DELAY) << r.what << " " << steps;
        }
        EXPECT_EQ(steps, r.lifeSteps) << r.what;
        EXPECT_FALSE(b->visible) << r.what;
        EXPECT_EQ(b->alpha(), 1) << r.what << ": hidden at full alpha";
    }
}

TEST_F(Clips, RadioBubbleFrameFollowsTheRowsOfTheNews) {
    game::RadioBubbleMC::registerClass();
    auto b = make<game::RadioBubbleMC>(game::RadioBubbleMC::SYMBOL);
    ASSERT_TRUE(b && b->txtNews() && b->oneRowFrame() && b->twoRowFrame());
    // The shipped news of 1982 are all two lines ("##").
    b->dispShow(1982);
    EXPECT_NE(b->newsStr().find('\n'), std::string::npos);
    EXPECT_TRUE(b->twoRowFrame()->visible);
    EXPECT_FALSE(b->oneRowFrame()->visible);
    EXPECT_NEAR(b->txtNews()->x, -b->txtNews()->width() / 2, 0.01) << "centred on the origin";
    EXPECT_NEAR(b->txtNews()->y, -b->txtNews()->height() / 2, 0.01);
    // A year without news: empty, one-row frame, still fading.
    b->dispShow(1970);
    EXPECT_EQ(b->newsStr(), "");
    EXPECT_TRUE(b->oneRowFrame()->visible);
    EXPECT_FALSE(b->twoRowFrame()->visible);
    EXPECT_TRUE(b->isMove());
}

TEST_F(Clips, YearPlateAndGuestCounterTexts) {
    game::TitleMC::registerClass();
    game::NumberPeopleMC::registerClass();
    auto title = make<game::TitleMC>(game::TitleMC::SYMBOL);
    auto people = make<game::NumberPeopleMC>(game::NumberPeopleMC::SYMBOL);
    ASSERT_TRUE(title && people);
    title->updateNumberYears();
    EXPECT_EQ(title->txt_christianEra->text(), "1982年/" + m->dataTable->getAdToEraName(1982));
    EXPECT_EQ(title->txt_anniversary->text(), "0年目");
    m->saveDataManager->testTimeTravel(1983);
    title->updateNumberYears();
    EXPECT_EQ(title->txt_anniversary->text(), "1年目");
    EXPECT_FALSE(title->txt_christianEra->mouseEnabled);

    people->updateNumberPeople();
    const int n = m->saveDataManager->nextKeyPersonMobCount();
    EXPECT_EQ(people->txt_numberPeople->text(), std::to_string(n) + "人");
    std::string html = people->txt_numberPeople->htmlText();
    for (auto& c : html) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(html.find("size=\"18\" color=\"#192e40\">人"), std::string::npos) << html;
}

TEST_F(Clips, BalloonsHoldOnFrame12AndRememberTheirSeat) {
    auto b = game::OrderBalloonMC::create();
    rt::Player::instance().stage().addChild(b);
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(b->orderSeatNo(), 0);
    EXPECT_FALSE(b->mouseEnabled);
    b->startAnim(2);  // nobody sits there: order 0, no dish
    EXPECT_TRUE(b->visible);
    EXPECT_EQ(b->orderSeatNo(), 2);
    EXPECT_EQ(b->shownMenuNo(), 0);
    ticks(30);
    EXPECT_EQ(b->currentFrame(), game::OrderBalloonMC::HOLD_FRAME);
    b->ballooneHide();
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(b->orderSeatNo(), 0);
    EXPECT_EQ(b->currentFrame(), 1);

    auto msg = game::LeavingMessageMC::create();
    rt::Player::instance().stage().addChild(msg);
    msg->startAnim();
    ticks(60);
    EXPECT_EQ(msg->currentFrame(), game::LeavingMessageMC::HOLD_FRAME);
    EXPECT_FALSE(msg->isPlaying());
    EXPECT_TRUE(msg->visible) << "still shown on its hold frame";
    // ...but its art has faded out there: a held message must not cover the order balloon of the next guest
    // at that seat.
    auto body = msg->getChildByName("mc_body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->alpha(), 0);
    b->remove();
    msg->remove();
    EXPECT_FALSE(b->parent());
}

TEST_F(Clips, HintWindowsTakeNoInputAndPlaceTheirParts) {
    game::TutorialWindowBaseMC::registerClasses();
    auto w1 = make<game::Tutorial1WindowMC>(game::Tutorial1WindowMC::SYMBOL);
    ASSERT_TRUE(w1 && w1->mc_circleAnim && w1->mc_order);
    const double offset = w1->mc_order->y - w1->mc_circleAnim->y;
    w1->setBalloonY(300);
    EXPECT_EQ(w1->mc_circleAnim->y, 300);
    EXPECT_EQ(w1->mc_order->y, 300 + offset);
    EXPECT_FALSE(w1->mouseEnabled);
    EXPECT_FALSE(w1->mouseChildren);
    auto w3 = make<game::TutorialWindowBaseMC>(game::TUTORIAL3_WINDOW_SYMBOL);
    auto w3s = make<game::Tutorial3SubWindowMC>(game::Tutorial3SubWindowMC::SYMBOL);
    auto w2 = make<game::Tutorial2WindowMC>(game::Tutorial2WindowMC::SYMBOL);
    ASSERT_TRUE(w2 && w3 && w3s && w2->mc_fingerAnim && w3s->mc_speechBubble);
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::MovieClip>(w2->mc_fingerAnim)->isPlaying());
}

// The round menu and picture-book buttons: the white label under the icon must lie inside the circle (radius
// 40 around the origin), as white type past its edge is lost on the cream wall.
TEST_F(Clips, RoundButtonLabelsLieInsideTheirCircle) {
    for (const char* symbol : {"StoreMenuButton", "StorePictureBookButton"}) {
        auto b = make<rt::DisplayObjectContainer>(symbol);
        ASSERT_TRUE(b);
        auto label = std::dynamic_pointer_cast<rt::TextField>(b->getChildByName("txt_label"));
        ASSERT_TRUE(label) << symbol;
        ASSERT_GT(label->textWidth(), 0) << symbol;
        const double left = label->x + (label->boxWidth() - label->textWidth()) / 2;
        const double right = left + label->textWidth();
        const double top = label->y + 2;  // the field's gutter
        const double bottom = top + label->textHeight();
        for (double cx : {left, right})
            for (double cy : {top, bottom})
                EXPECT_LE(std::hypot(cx, cy), 40.0) << symbol << ": corner " << cx << ", " << cy;
    }
}
