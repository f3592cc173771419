/*
 * Drives the picture frame from a single moving part: only the top bar is eased, and the bottom
 * bar and the height of the mask are worked out from it at each step. play_loop is a state machine
 * on animStat_, where the end of one move sets up the next. The picture itself is stepped only
 * while no bar phase is running. construct must come before the animations, because it finds the
 * children, notes the resting place of the top bar and makes the mover.
 */
#include "mc/talk/ConversationPicture.h"

#include "common/SplitText.h"
#include "Main.h"
#include "Tables.h"
#include "lib/AnimHelper/AnimHelperManager.h"
#include "lib/McInBmpDisposer.h"
#include "mc/talk/TalkPictures.h"
#include "rt/library.h"

namespace game {

void ConversationPicture::registerClass() { rt::Library::instance().registerClass<ConversationPicture>(SYMBOL); }

// Constructor and destructor are defined here because the header only forward declares
// AnimHelperManager, and a unique_ptr needs the complete type to destroy it.
ConversationPicture::ConversationPicture() = default;
ConversationPicture::~ConversationPicture() = default;

void ConversationPicture::construct() {
    pictureArea_ = getChildByName("mc_pictureArea");
    mask_ = getChildByName("mc_mask");
    topBar_ = getChildByName("mc_topBar");
    bottomBar_ = getChildByName("mc_buttomBar");
    if (auto b = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(bottomBar_))
        yearTxt = std::dynamic_pointer_cast<rt::TextField>(b->getChildByName("txt_year"));
    if (yearTxt) {
        yearTxt->mouseEnabled = false;
        yearTxt->embedFonts = true;
    }
    // The placed position is kept before any animation moves the bar; opening eases back to x0
    // first and to y0 after that.
    if (topBar_) x0 = topBar_->x, y0 = topBar_->y;
    barAnimHelper = std::make_unique<AnimHelperManager>();
    if (auto area = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(pictureArea_)) {
        McInBmpDisposer disposer;
        while (area->numChildren() > 0) {
            auto c = area->getChildAt(0);
            disposer.deleteDisplayObject(c);
            // The child is taken out by hand if the disposer left it in place; otherwise
            // numChildren would not fall and the loop would not end.
            if (area->numChildren() > 0 && area->getChildAt(0) == c) area->removeChildAt(0);
        }
        if (mask_) area->setMask(mask_);
    }
}

void ConversationPicture::mirror() {
    if (!topBar_ || !bottomBar_) return;
    // The bottom bar is the top bar's point reflection through the origin: a top bar at (30, -120)
    // puts it at (-30, 120). Call this after each step of the mover, or the two bars drift apart.
    bottomBar_->x = -topBar_->x;
    bottomBar_->y = -topBar_->y;
}

void ConversationPicture::setBandHeight() {
    // The band reaches from bar to bar: -120 and 120 give a height of 240. The clamp gives 0
    // should the bars ever cross.
    if (mask_ && topBar_ && bottomBar_) mask_->setHeight(std::max(0.0, bottomBar_->y - topBar_->y));
}

bool ConversationPicture::isMove() const { return barAnimHelper && barAnimHelper->isMove(); }

void ConversationPicture::startOpenAnim() {
    visible = true;
    animStat_ = ANIM_BAR_OPEN_BESIDE_MOVE;
    if (topBar_) {
        // Dividing by 0.5 doubles the width: with a stage of 480 and a bar of 480 the start is x
        // 1440, and mirror puts the bottom bar at -1440. With y at 0 both bars slide in along the
        // centre line, so the band starts closed.
        topBar_->x = Main::stageWidth + topBar_->width() / 0.5;
        topBar_->y = 0;
    }
    mirror();
    if (pictureArea_) pictureArea_->visible = false;
    if (mask_) mask_->visible = false;
    if (topBar_) barAnimHelper->setMoveEasing(topBar_, x0, 0);
}

void ConversationPicture::startCloseAnim() {
    animStat_ = ANIM_BAR_CLOSE_VERTICAL_MOVE;
    // Only y is eased, back to the centre line; the sideways move follows in play_loop once the
    // bars have met.
    if (topBar_) barAnimHelper->setMoveEasing(topBar_, topBar_->x, 0);
    if (pictureMC) pictureMC->stopAfterBGM();
}

void ConversationPicture::play_loop() {
    switch (animStat_) {
        case ANIM_BAR_OPEN_BESIDE_MOVE:
            barAnimHelper->play_loop();
            mirror();
            if (!barAnimHelper->isMove()) {
                animStat_ = ANIM_BAR_OPEN_VERTICAL_MOVE;
                if (topBar_) barAnimHelper->setMoveEasing(topBar_, topBar_->x, y0);
                if (pictureArea_) pictureArea_->visible = true;
                // The mask starts at height 0, so the picture made visible just before does not
                // show until setBandHeight widens the band in the next phase.
                if (mask_) mask_->visible = true, mask_->setHeight(0);
                if (pictureMC) pictureMC->startAfterBGM();
            }
            break;
        case ANIM_BAR_OPEN_VERTICAL_MOVE:
            barAnimHelper->play_loop();
            mirror();
            setBandHeight();
            if (!barAnimHelper->isMove()) animStat_ = ANIM_END;
            break;
        case ANIM_BAR_CLOSE_VERTICAL_MOVE:
            barAnimHelper->play_loop();
            mirror();
            setBandHeight();
            if (!barAnimHelper->isMove()) {
                animStat_ = ANIM_BAR_CLOSE_BESIDE_MOVE;
                // Goes to the same x from which startOpenAnim begins, so a later opening starts
                // where this move ends.
                if (topBar_)
                    barAnimHelper->setMoveEasing(topBar_, Main::stageWidth + topBar_->width() / 0.5, topBar_->y);
                if (pictureArea_) pictureArea_->visible = false;
                if (mask_) mask_->visible = false, mask_->setHeight(0);
            }
            break;
        case ANIM_BAR_CLOSE_BESIDE_MOVE:
            barAnimHelper->play_loop();
            mirror();
            if (!barAnimHelper->isMove()) {
                animStat_ = ANIM_END;
                // Raised only when the bars have left sideways, not when the band has shut, and
                // not cleared in this class.
                parentNotifyCloseEnd = 1;
            }
            break;
        // With the bars at rest the picture gets its steps here. A fade started while the bars
        // move therefore waits until they are done.
        default:
            if (pictureMC) pictureMC->play_loop();
            break;
    }
}

void ConversationPicture::changePicture(const std::string& tag) {
    _scenarioTag = tag;
    if (pictureMC) {
        pictureMC->remove();
        pictureMC.reset();
    }
    // The year is the part before the first underscore: "1982_0" gives 1982. A tag without an
    // underscore is converted whole.
    _currentYear = Tables::toInt(tag.substr(0, tag.find('_')));
    auto m = Main::getInstance();
    Tables* t = m ? m->dataTable.get() : nullptr;
    if (yearTxt)
        yearTxt->setText(std::to_string(_currentYear) + "年(" + (t ? t->getAdToEraName(_currentYear) : "") + ")");
    pictureMC = TalkPictures::create(tag);
    if (auto area = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(pictureArea_)) area->addChild(pictureMC);
    // The order of these three steps matters. checkPrearrangedMc builds the tables without which
    // setCookNo returns at once, and setCookNo makes plate 1 visible. holdPlatesUntilServed
    // collects visible plates only, so it has to come last.
    pictureMC->checkPrearrangedMc();
    pictureMC->setCookNo(1, t ? t->getKeyPersonCookNo(tag) : 0);
    if (t && servesLater(*t, tag)) pictureMC->holdPlatesUntilServed();
}

// The search stops at the "end" row or at the last row, so a scenario of three rows or fewer gives
// false. A plate effect on the first story line does not count, and the dish is then visible from
// the start.
bool ConversationPicture::servesLater(Tables& t, const std::string& tag) {
    const auto rows = t.getStageScenario(tag);
    // rows[0] is the header, rows[1] the tag's own row, rows[2] its first story line (whose commands act while
    // the popup opens).
    for (size_t r = 3; r < rows.size() && rows[r][0] != "end"; ++r)
        if (rows[r][0].find("SE_PLACE_PLATE") != std::string::npos) return true;
    return false;
}

void ConversationPicture::serveDish() {
    if (pictureMC) pictureMC->serveDish();
}

void ConversationPicture::effectsPlayed(const std::string& tags) {
    if (!pictureMC) return;
    for (const auto& tag : splitText(tags, ',')) pictureMC->effectPlayed(tag);
}

template <class F>
void ConversationPicture::forEachNumber(const std::string& list, F fn) {
    // Because of this test fn is never called without a picture, so the lambdas below use
    // pictureMC without a check of their own.
    if (!pictureMC) return;
    for (int n : splitNumbers(list)) fn(n);
}

void ConversationPicture::startCharExit(const std::string& s) {
    forEachNumber(s, [this](int n) { pictureMC->startCharExit(n); });
}
void ConversationPicture::startCharLeave(const std::string& s) {
    forEachNumber(s, [this](int n) { pictureMC->startCharLeave(n); });
}
void ConversationPicture::startCharEnterShop(const std::string& s) {
    forEachNumber(s, [this](int n) { pictureMC->startCharEnterShop(n); });
}
void ConversationPicture::startCharSit(const std::string& s) {
    forEachNumber(s, [this](int n) { pictureMC->startCharSit(n); });
}
void ConversationPicture::startFadeAnim(const std::string& tag) {
    if (pictureMC) pictureMC->startFadeAnim(tag);
}
void ConversationPicture::scenarioSkipping() {
    if (pictureMC) pictureMC->scenarioSkipping();
}
bool ConversationPicture::isCharaHideAnim() const { return pictureMC && pictureMC->isCharaHideAnim(); }

void ConversationPicture::remove() {
    if (pictureMC) pictureMC->remove();
    pictureMC.reset();
    McInBmpDisposer disposer;
    for (auto& c : {pictureArea_, mask_, topBar_, bottomBar_})
        if (c) disposer.deleteDisplayObject(c);
    if (yearTxt) yearTxt->setText("");
    if (barAnimHelper) barAnimHelper->remove();
    // The loop above walks copies of the pointers held in an initializer list, so the members
    // still have to be cleared here.
    pictureArea_ = mask_ = topBar_ = bottomBar_ = nullptr;
    disposer.deleteDisplayObject(shared_from_this());
}

}  // namespace game
