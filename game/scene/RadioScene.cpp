/*
 * Plays the radio news of one year as a frame-counted loop. yearReload resets the counters, the
 * log and the dancers; newsStep then waits a random time, shows a bubble and passes its text to
 * showNews, which counts an item once per year. Button handlers store a code that play_loop takes
 * up after stepping the popups, the bubbles and the news. A year reported by the year changer
 * leads back to yearReload. construct must come before _start, which works on the children looked
 * up there, and _delete lets go of them.
 */
#include "scene/RadioScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Main.h"
#include "Tables.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "mc/store/RadioBubbleMC.h"
#include "mc/store/TitleMC.h"
#include "pop/LineAtPop.h"
#include "pop/MenuPop.h"
#include "pop/PopParts.h"
#include "pop/SharePop.h"
#include "pop/TestTimePop.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "rt/time.h"
#include "system/ButtonManager.h"
#include "system/SceneFactory.h"

namespace game {

SceneClassRef RadioScene::sceneClass() {
    // One static object, built on the first call, so the returned pointer stays valid and is the
    // same for every caller. The scene itself is made when the lambda runs.
    static const SceneClass cls{
        "RadioScene", [] { return std::static_pointer_cast<IFScene>(createSceneFromLibrary<RadioScene>(SYMBOL)); }};
    return &cls;
}

RadioScene::RadioScene() {
    if (auto m = Main::getInstance()) m->obiAdd();
}

void RadioScene::construct() {
    auto& lib = rt::Library::instance();
    lib.registerClass<TestTimePop>(TestTimePop::SYMBOL);
    button_menu = getChildByName("button_menu");
    button_testTime = getChildByName("button_testTime");
    mc_backGround = getChildByName("mc_backGround");
    mc_gauge = getChildByName("mc_gauge");
    gaugeMask = childOf(mc_gauge, "mc_mask");
    // Read while the mask still has its full width: yearReload sets it to 0, and showNews scales
    // from this value.
    if (gaugeMask) gaugeFullW = gaugeMask->width();
    mc_radioAnim = getChildByName("mc_radioAnim");
    mc_radioLightningAnim = getChildByName("mc_radioLightningAnim");
    // Slot 0 stays empty, so bubble numbers 1 and 2 serve directly as indices.
    bubbleMarkers[1] = getChildByName("mc_radioBubblePos1Dummy");
    bubbleMarkers[2] = getChildByName("mc_radioBubblePos2Dummy");
    mc_title = getChild<TitleMC>("mc_title");
    pop_menu = getChild<MenuPop>("pop_menu");
    pop_lineAt = getChild<LineAtPop>("pop_lineAt");
    pop_share = getChild<SharePop>("pop_share");
    pop_testTime = getChild<TestTimePop>("pop_testTime");
    txt_gauge = getChildByName("txt_gauge");
    txt_log = getChildByName("txt_log");
}

void RadioScene::_start() {
    BaseScene::_start();
    auto m = Main::getInstance();
    // The top controls go up and the gauge down by the same amount. With a correction of 40, a
    // button at 100 moves to 60 and a gauge at 800 to 840. The shift is relative, so a second run
    // would add to it.
    const int dy = m && m->pro ? m->pro->dispCorrectionY() : 0;
    for (const auto& up : {rt::DisplayObjectPtr(mc_title), button_menu, button_testTime})
        if (up) up->y -= dy;
    for (const auto& down : {mc_gauge, txt_gauge})
        if (down) down->y += dy;
    if (mc_title) mc_title->mouseEnabled = mc_title->mouseChildren = false;
    std::weak_ptr<RadioScene> self = std::static_pointer_cast<RadioScene>(shared_from_this());
    // The inner handler keeps only a weak handle and the code, so a press after the scene is gone
    // does nothing. The outer captures by reference are fine because the helper is used only
    // within this method.
    auto button = [&](const rt::DisplayObjectPtr& b, int code) {
        if (!b || !m || !m->buttonManager) return;
        m->buttonManager->addEventListenerDownUp(
            b,
            [self, code](rt::Event&) {
                if (auto s = self.lock()) s->buttonFlg = code;
            },
            0.9);
    };
    button(button_menu, BUTTON_MENU);
    button(button_testTime, BUTTON_TESTTIME);
    if (auto radio = std::dynamic_pointer_cast<rt::MovieClip>(mc_radioAnim)) radio->gotoAndStop("ANIM_START");
    if (auto light = std::dynamic_pointer_cast<rt::MovieClip>(mc_radioLightningAnim)) {
        light->gotoAndStop("ANIM_START");
        light->visible = false;
    }
    // Added now, the bubbles lie over the children already present. The markers only supply
    // positions, so they are hidden.
    for (int i = 1; i <= RADIO_BUBBLE_MAX; ++i) {
        bubbles[i] = RadioBubbleMC::create();
        addChild(bubbles[i]);
        if (bubbleMarkers[i]) bubbleMarkers[i]->visible = false;
    }
    yearReload(Tables::BASE_YEAR);
}

// Steps the popups by rank: while one is open, those after it in this method are not stepped. The
// menu comes last, so its requests are read only when the other three are closed.
void RadioScene::popupsStep() {
    if (pop_testTime) {
        pop_testTime->play_loop();
        if (pop_testTime->notifyParentPeriodChange != 0) {
            // The year is copied and the notice cleared before the reload, so one choice loads the
            // year once. 0 means that no change was reported.
            const int y = pop_testTime->notifyParentPeriodChange;
            pop_testTime->notifyParentPeriodChange = 0;
            yearReload(y);
        }
        if (pop_testTime->isOpen()) return;
    }
    if (pop_lineAt) {
        pop_lineAt->play_loop();
        if (pop_lineAt->isOpen()) return;
    }
    if (pop_share) {
        pop_share->play_loop();
        if (pop_share->isOpen()) return;
    }
    if (pop_menu) {
        pop_menu->play_loop();
        if (pop_menu->notifyParentLineAtOpen) {
            pop_menu->notifyParentLineAtOpen = 0;
            if (pop_lineAt) {
                // This popup's own step lies above, so it is first stepped in the next frame.
                // Raising it puts it over the menu.
                pop_lineAt->popOpen();
                setChildIndex(pop_lineAt, numChildren() - 1);
            }
        }
        if (pop_menu->notifyParentShareOpen) {
            pop_menu->notifyParentShareOpen = 0;
            if (pop_share) {
                pop_share->popOpen();
                setChildIndex(pop_share, numChildren() - 1);
            }
        }
    }
}

void RadioScene::play_loop(rt::Event&) {
    auto m = Main::getInstance();
    // Taken and cleared at once, so one press acts in one frame only. An open popup ends
    // popupsStep early but does not hold up the bubbles or the news below.
    const int code = buttonFlg;
    buttonFlg = 0;
    popupsStep();
    for (auto& b : bubbles)
        if (b) b->play_loop();
    if (!m || !m->pro || m->pro->tutorialFlg == 0) newsStep();
    if (code == BUTTON_MENU && pop_menu) {
        pop_menu->popOpen();
        setChildIndex(pop_menu, numChildren() - 1);
    } else if (code == BUTTON_TESTTIME && pop_testTime) {
        pop_testTime->popOpenRadio(year_);
        setChildIndex(pop_testTime, numChildren() - 1);
    }
}

void RadioScene::newsStep() {
    // The limit starts at 0, so the first call goes straight on. Later, at 24 frames per second, a
    // draw of 3 gives a limit of 72: calls 1 to 71 return and the 72nd goes on.
    if (++newsCnt < newsLimit) return;
    // The new wait is set before the checks below, so a year without news or a bubble still moving
    // costs a whole interval and is not tried again each frame.
    newsCnt = 0;
    auto m = Main::getInstance();
    const double fps = m ? m->fps : 24;
    newsLimit = static_cast<int>(rt::random::range(3, 6) * fps);
    // A year without news shows an empty gauge and no bubble.
    if (newsTotal_ <= 0) return;
    const int i = chooseBubble ? chooseBubble() : static_cast<int>(rt::random::range(1, RADIO_BUBBLE_MAX));
    auto& b = bubble(i) ? bubbles[i] : bubbles[1];
    if (!b || b->isMove()) return;
    if (auto radio = std::dynamic_pointer_cast<rt::MovieClip>(mc_radioAnim)) radio->gotoAndPlay("ANIM_START");
    if (auto light = std::dynamic_pointer_cast<rt::MovieClip>(mc_radioLightningAnim)) {
        light->gotoAndPlay("ANIM_START");
        light->visible = true;
    }
    if (bubbleMarkers[i]) {
        b->x = bubbleMarkers[i]->x;
        b->y = bubbleMarkers[i]->y;
    }
    // The bubble gets the year first, and the text read from it afterwards is what goes into the
    // gauge and the log.
    b->dispShow(year_);
    showNews(b->newsStr());
}

void RadioScene::showNews(const std::string& item) {
    // An item shown again moves neither the gauge nor the log. Since the list and the counter grow
    // together here and are emptied together in yearReload, newsSeen_ equals the size of seen.
    if (std::find(seen.begin(), seen.end(), item) != seen.end()) return;
    seen.push_back(item);
    ++newsSeen_;
    if (gaugeMask) gaugeMask->setWidth(gaugeFullW * gaugeFraction());
    setFieldText(txt_gauge, gaugeText());
    log_ += item + "\r\r";
    setFieldText(txt_log, log_);
}

// 3 of 12 items give 0.25, so a mask 200 wide is set to 50. The cap keeps the mask within its full
// width if more items turn up than the total says, and a total of 0 gives 0 instead of a division
// by zero.
double RadioScene::gaugeFraction() const {
    return newsTotal_ > 0 ? std::min(1.0, static_cast<double>(newsSeen_) / newsTotal_) : 0;
}
std::string RadioScene::gaugeText() const { return std::to_string(newsSeen_) + "/" + std::to_string(newsTotal_); }

// Walks the whole array, empty slots included, so it may run on a floor that is already bare.
void RadioScene::removeDancers() {
    for (auto& d : dancers) {
        if (d) McInBmpDisposer().deleteDisplayObject(d);
        d = nullptr;
    }
    dancerCount_ = 0;
}

void RadioScene::yearReload(int date) {
    removeDancers();
    year_ = date;
    auto m = Main::getInstance();
    Tables* t = m ? m->dataTable.get() : nullptr;
    // Without Main or its table the total is 0, which makes newsStep return before it shows a
    // bubble.
    newsTotal_ = t ? t->getRadioNewsNum(year_) : 0;
    newsSeen_ = 0;
    seen.clear();
    if (gaugeMask) gaugeMask->setWidth(0);
    setFieldText(txt_gauge, gaugeText());
    log_.clear();
    setFieldText(txt_log, "");
    if (mc_title) {
        if (mc_title->txt_christianEra)
            mc_title->txt_christianEra->setText(std::to_string(year_) + "年/" + (t ? t->getAdToEraName(year_) : ""));
        if (mc_title->txt_anniversary)
            mc_title->txt_anniversary->setText(std::to_string(year_ - Tables::BASE_YEAR) + "年目");
    }
    // One dancing master per year since the opening, spread evenly over a disc around the floor's middle.
    auto& lib = rt::Library::instance();
    // Drawn once ahead of the loop, so the figures of one reload are all of the same kind, with
    // the rotation and scale that belong to it.
    const bool maer = rt::random::range(1, 10) == 5;
    // The opening year or an earlier one gives 0 dancers, 30 years later gives 30, and from 100
    // years on it stays at 100. The array has one slot more than that because slot 0 is unused.
    const int count = std::clamp(year_ - Tables::BASE_YEAR, 0, int{MASTER_MAX});
    for (int i = 1; i <= count; ++i) {
        auto d = lib.create(maer ? "MaerBreakDanceMC" : "MasterBreakDanceMC");
        // Stopping at the first failure keeps slots 1 to dancerCount_ without gaps, which the copy
        // into byY relies on.
        if (!d) break;
        d->rotation = maer ? 112 : 180;
        d->scaleX = d->scaleY = maer ? 0.3 : 0.5;
        const double angle = rt::random::real() * 2 * std::numbers::pi;
        // The square root keeps the figures from crowding in the middle. A draw of 0.25 gives
        // radius 125, and the circle of that radius holds just a quarter of the disc's area.
        const double radius = 250 * std::sqrt(rt::random::real());
        d->x = 320 + radius * std::cos(angle);
        d->y = 720 + radius * std::sin(angle);
        d->mouseEnabled = false;
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(d))
            clip->gotoAndPlay(static_cast<int>(rt::random::range(1, std::max(1, clip->totalFrames()))));
        addChild(d);
        dancers[i] = d;
        dancerCount_ = i;
    }
    std::vector<rt::DisplayObjectPtr> byY(dancers.begin() + 1, dancers.begin() + 1 + dancerCount_);
    // Raised in order of growing y, the figure lowest on the screen ends in front. Equal heights
    // keep their order of creation.
    std::stable_sort(byY.begin(), byY.end(), [](const auto& a, const auto& b) { return a->y < b->y; });
    for (const auto& d : byY) setChildIndex(d, numChildren() - 1);
    // Raised after the dancers and in this order, so these lie over them and the year changer ends
    // on top. The parent test skips whatever is not a direct child, since an index counts only
    // within this container.
    for (const auto& top : {mc_backGround, txt_log, mc_gauge, txt_gauge, rt::DisplayObjectPtr(pop_testTime)})
        if (top && top->parentRaw() == this) setChildIndex(top, numChildren() - 1);
}

void RadioScene::hideAllRadioNews() {
    if (auto radio = std::dynamic_pointer_cast<rt::MovieClip>(mc_radioAnim)) radio->gotoAndStop(radio->totalFrames());
    if (auto light = std::dynamic_pointer_cast<rt::MovieClip>(mc_radioLightningAnim)) {
        light->stop();
        light->visible = false;
    }
    for (auto& b : bubbles)
        if (b) b->dispHide();
}

void RadioScene::_remove() { BaseScene::_remove(); }

void RadioScene::_delete() {
    // Clips stop first, then popups, bubbles and dancers are torn down while their handles still
    // exist. The text fields are emptied before their handles are dropped, and the collection is
    // asked for last, when this scene holds none of them.
    rt::stopAll(*this);
    for (const auto& pop :
         std::initializer_list<std::shared_ptr<BasePop>>{pop_menu, pop_lineAt, pop_share, pop_testTime})
        if (pop) pop->remove();
    pop_menu.reset();
    pop_lineAt.reset();
    pop_share.reset();
    pop_testTime.reset();
    for (auto& b : bubbles) {
        if (b) b->remove();
        b.reset();
    }
    removeDancers();
    setFieldText(txt_gauge, "");
    setFieldText(txt_log, "");
    mc_title.reset();
    button_menu = button_testTime = mc_backGround = mc_gauge = gaugeMask = mc_radioAnim = mc_radioLightningAnim =
        txt_gauge = txt_log = nullptr;
    BaseScene::_delete();
    rt::sys::collectGarbage();
}

}  // namespace game
