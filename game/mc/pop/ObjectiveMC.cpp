/*
 * Runs the achievements tab. A tap makes the icon store its own number in
 * notifyParentDetailChange; the panel's play_loop finds it, selects that achievement, reloads the
 * icons and clears the request. The save data decides whether an achievement is achieved and seen,
 * the tables supply the texts, and progressOf works out the gauge for one not yet achieved. The
 * classes have to be registered before the library builds the panel, which create takes care of.
 */
#include "mc/pop/ObjectiveMC.h"

#include <algorithm>

#include "Main.h"
#include "mc/pop/PictureBookRows.h"
#include "lib/BitmapDataMaster.h"
#include "lib/McInBmpDisposer.h"
#include "lib/SaveDataManager.h"
#include "lib/Tutility.h"
#include "pop/PopParts.h"
#include "rt/library.h"
#include "system/ButtonManager.h"

namespace game {

// ---------------------------------------------------------------- icon

void ObjectiveIconMC::construct() {
    mc_icon = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(getChildByName("mc_icon"));
    if (mc_icon) {
        // Whatever the symbol holds here is dropped, so that only the bitmap added by reloadIcon
        // shows.
        mc_icon->removeChildren();
        mc_icon->mouseEnabled = mc_icon->mouseChildren = false;
    }
    mc_inp = getChildByName("mc_inp");
    mc_unselected = getChildByName("mc_unselected");
    Tutility::toEnabled(mc_inp, false);
    Tutility::toEnabled(mc_unselected, false);
    if (mc_inp) mc_inp->visible = false;
    if (mc_unselected) mc_unselected->visible = false;
    auto m = Main::getInstance();
    if (!m || !m->buttonManager) return;
    // The listener holds the icon weakly; a strong pointer would keep the icon alive for as long
    // as the listener stays registered.
    std::weak_ptr<ObjectiveIconMC> weak = std::static_pointer_cast<ObjectiveIconMC>(shared_from_this());
    m->buttonManager->addEventListenerDownStandard(
        shared_from_this(),
        [weak](rt::Event&) {
            // Before the first reload the number is 0, which means no request, so such a tap has
            // no effect.
            if (auto s = weak.lock()) s->notifyParentDetailChange = s->no_;
        },
        0.9);
}

// Achievement 3 shows BMP_OBJECTIVE_3 when achieved and BMP_NOTOBJECTIVE_3 otherwise. Without save
// data it counts as not achieved.
void ObjectiveIconMC::reloadIcon(int no) {
    no_ = no;
    SaveDataManager* s = pbook::save();
    const bool achieved = s && s->isObjective(no);
    bmpName_ = (achieved ? "BMP_OBJECTIVE_" : "BMP_NOTOBJECTIVE_") + std::to_string(no);
    auto m = Main::getInstance();
    auto data = m && m->bitmapDataMaster ? m->bitmapDataMaster->getGameBmp(bmpName_, 1) : nullptr;
    if (mc_icon) {
        // The bitmap child is made once and reused by later reloads.
        if (!bmp) {
            bmp = std::make_shared<rt::Bitmap>(nullptr, true);
            bmp->mouseEnabled = false;
            mc_icon->addChild(bmp);
        }
        bmp->setBitmapData(data);
        // Centring uses the size of the new picture, so it has to follow setBitmapData.
        bmp->x = -bmp->width() / 2;
        bmp->y = -bmp->height() / 2;
    }
    // An achieved icon implies save data, so s is not null where it is read here.
    if (mc_inp) mc_inp->visible = achieved && !s->isObjectiveConfirmations(no);
}

void ObjectiveIconMC::unselectedEnable() {
    if (mc_unselected) mc_unselected->visible = true;
}
void ObjectiveIconMC::unselectedDisable() {
    if (mc_unselected) mc_unselected->visible = false;
}

void ObjectiveIconMC::remove() {
    auto m = Main::getInstance();
    if (m && m->buttonManager) m->buttonManager->removeEventListenerSingle(shared_from_this());
    if (bmp) bmp->setBitmapData(nullptr);  // the cached bitmap outlives the icon
    bmp.reset();
    mc_icon.reset();
    mc_inp = mc_unselected = nullptr;
    McInBmpDisposer().deleteDisplayObject(shared_from_this());
}

// ---------------------------------------------------------------- panel

std::shared_ptr<ObjectiveMC> ObjectiveMC::create() {
    auto& lib = rt::Library::instance();
    registerObjectiveClasses();
    std::shared_ptr<ObjectiveMC> panel;
    if (lib.findSymbol(SYMBOL)) panel = lib.createAs<ObjectiveMC>(SYMBOL);
    // Without a usable library symbol a bare panel is made and construct is called by hand. Its
    // named parts are then missing, which is why the methods test each part before using it.
    if (!panel) {
        panel = std::make_shared<ObjectiveMC>();
        panel->construct();
    }
    return panel;
}

void ObjectiveMC::construct() {
    // Slot 0 stays empty, so an icon's index equals its achievement number.
    for (int i = 1; i <= Tables::OBJECTIVE_MAX; ++i)
        icons[i] = std::dynamic_pointer_cast<ObjectiveIconMC>(getChildByName("mc_objective" + std::to_string(i)));
    txt_objective = getChild<rt::TextField>("txt_objective");
    mc_sentence = getChildByName("mc_sentence");
    txt_sentence = childOf<rt::TextField>(mc_sentence, "txt_sentence");
    sentenceDefaultH = pbook::wrapNameField(txt_sentence);
    mc_gauge = getChildByName("mc_gauge");
    gaugeMask = childOf(mc_gauge, "mc_mask");
    // The full width must be read before any selection narrows the mask, as every later gauge
    // width is a share of it.
    if (gaugeMask) gaugeFullW = gaugeMask->width();
    txt_gauge = getChild<rt::TextField>("txt_gauge");
    for (const auto& p : {rt::DisplayObjectPtr(txt_objective), mc_sentence, mc_gauge, rt::DisplayObjectPtr(txt_gauge)})
        Tutility::toEnabled(p, false);
    for (const auto& f : {txt_objective, txt_sentence, txt_gauge})
        if (f) f->embedFonts = true;
    // Starts with nothing selected: no icon is dimmed and the explanation and gauge are hidden.
    select(0);
    for (int i = 1; i <= Tables::OBJECTIVE_MAX; ++i)
        if (icons[i]) icons[i]->reloadIcon(i);
}

// Handles at most one tapped icon per call; a request on another icon waits for a later call.
void ObjectiveMC::play_loop() {
    for (int i = 1; i <= Tables::OBJECTIVE_MAX; ++i) {
        auto& ic = icons[i];
        if (!ic || ic->notifyParentDetailChange == 0) continue;
        select(ic->number() > 0 ? ic->number() : i);
        // Selecting may have marked the achievement as seen, so the icons are reloaded after it to
        // take the badge away.
        for (int k = 1; k <= Tables::OBJECTIVE_MAX; ++k)
            if (icons[k]) icons[k]->reloadIcon(k);
        ic->notifyParentDetailChange = 0;
        break;
    }
}

// Selecting the same number again refreshes its text and gauge from the current play state, and
// marks the achievement as seen if it has been achieved since. With nothing selected the details
// stay hidden.
void ObjectiveMC::reloadObjective() {
    select(selected_);
    for (int k = 1; k <= Tables::OBJECTIVE_MAX; ++k)
        if (icons[k]) icons[k]->reloadIcon(k);
}

ObjectiveMC::Progress ObjectiveMC::progressOf(int no) {
    SaveDataManager* s = pbook::save();
    Tables* t = pbook::tables();
    // Without save data the current year is the base year, so the year gauges stand at 0.
    const int year = s ? s->getPeriod() : Tables::BASE_YEAR;
    const int years = year - Tables::BASE_YEAR;
    // With a target 10 years after the base year and the play 4 years in, the text gives 6 years
    // left and the fraction is 0.4. Past the target year the fraction exceeds 1; select clamps it.
    auto yearsLeft = [&](int target) {
        return Progress{"あと" + std::to_string(target - year) + "年",
                        static_cast<double>(years) / (target - Tables::BASE_YEAR)};
    };
    // 30 of 120 gives the text 30/120 and 0.25. The cast is needed, as an integer division would
    // give 0 until the maximum is reached.
    auto count = [](int n, int max) {
        return Progress{std::to_string(n) + "/" + std::to_string(max), static_cast<double>(n) / max};
    };
    switch (no) {
        case Tables::OBJECTIVE_NEW_OPEN: return yearsLeft(Tables::OBJECTIVE_NEW_OPEN_PERIOD);
        case Tables::OBJECTIVE_EXTENSION: return yearsLeft(Tables::OBJECTIVE_EXTENSION_PERIOD);
        case Tables::OBJECTIVE_FAMILY: return yearsLeft(Tables::OBJECTIVE_FAMILY_PERIOD);
        case Tables::OBJECTIVE_SILVER: return yearsLeft(Tables::OBJECTIVE_SILVER_PERIOD);
        // The total comes from the tables and is 0 without them, so this case tests it before
        // dividing.
        case Tables::OBJECTIVE_STORY_CLEAR: {
            const int rows = t ? t->getScenarioChronologyMax() : 0;
            const int watched = s ? s->scenarioWatchedNum() : 0;
            return Progress{std::to_string(watched) + "/" + std::to_string(rows),
                            rows > 0 ? static_cast<double>(watched) / rows : 0};
        }
        case Tables::OBJECTIVE_CUSTOMER_HURRY:
            return count(s ? s->customerTapNum() : 0, Tables::OBJECTIVE_CUSTOMER_HURRY_MAX);
        case Tables::OBJECTIVE_MASTER_HURRY:
            return count(s ? s->masterTapNum() : 0, Tables::OBJECTIVE_MASTER_HURRY_MAX);
        case Tables::OBJECTIVE_VISIT: return count(s ? s->visitNum() : 0, Tables::OBJECTIVE_VISIT_MAX);
        default: return Progress{"0/1", 0};  // the album and the piano: done in one step
    }
}

// Shows the details of one achievement and dims the other icons; 0 means no selection, which dims
// none and hides the details.
void ObjectiveMC::select(int no) {
    selected_ = no;
    for (int i = 1; i <= Tables::OBJECTIVE_MAX; ++i) {
        if (!icons[i]) continue;
        if (no == 0 || i == no) {
            icons[i]->unselectedDisable();
        } else {
            icons[i]->unselectedEnable();
        }
    }
    // Emptied and set back to the default height first, so that a short text does not inherit the
    // height of a longer one shown before.
    if (txt_sentence) {
        txt_sentence->setText("");
        txt_sentence->setBoxSize(txt_sentence->boxWidth(), sentenceDefaultH);
    }
    auto show = [](const rt::DisplayObjectPtr& p, bool v) {
        if (p) p->visible = v;
    };
    if (no == 0) {
        for (const auto& p :
             {mc_sentence, mc_gauge, rt::DisplayObjectPtr(txt_objective), rt::DisplayObjectPtr(txt_gauge)})
            show(p, false);
        return;
    }
    show(mc_sentence, true);
    show(txt_objective, true);
    SaveDataManager* s = pbook::save();
    Tables* t = pbook::tables();
    if (s && s->isObjective(no)) {
        // This changes only the save data; the icon's badge goes when the caller reloads the icons
        // afterwards.
        s->objectiveConfirmationsEnable(no);
        if (txt_objective) txt_objective->setText(t ? t->getObjectiveName(no) : "");
        if (txt_sentence) txt_sentence->setText(t ? t->getObjectiveExplanation(no) : "");
        show(mc_gauge, false);
        show(txt_gauge, false);
    } else {
        if (txt_objective) txt_objective->setText("???");
        if (txt_sentence) txt_sentence->setText("★解放条件★\r" + (t ? t->getObjectiveConditions(no) : std::string()));
        show(mc_gauge, true);
        show(txt_gauge, true);
        const Progress p = progressOf(no);
        if (txt_gauge) txt_gauge->setText(p.text);
        // Computed from the full width, not the current one, so repeated selections do not shrink
        // the gauge further. The clamp keeps the mask between empty and full.
        if (gaugeMask) gaugeMask->setWidth(gaugeFullW * std::clamp(p.fraction, 0.0, 1.0));
    }
    // Done last, because the width and height used for centring depend on the text just set.
    if (txt_sentence) {
        txt_sentence->x = -txt_sentence->width() / 2;
        txt_sentence->y = -txt_sentence->height() / 2;
    }
}

std::string ObjectiveMC::nameText() const { return txt_objective ? txt_objective->text() : ""; }
std::string ObjectiveMC::sentenceText() const { return txt_sentence ? txt_sentence->text() : ""; }
std::string ObjectiveMC::gaugeText() const { return txt_gauge ? txt_gauge->text() : ""; }
bool ObjectiveMC::gaugeShown() const { return mc_gauge && mc_gauge->visible; }
bool ObjectiveMC::sentenceShown() const { return mc_sentence && mc_sentence->visible; }
// Gives 0 without a mask or with a full width of 0, which also avoids dividing by 0.
double ObjectiveMC::gaugeFraction() const { return gaugeMask && gaugeFullW > 0 ? gaugeMask->width() / gaugeFullW : 0; }

void ObjectiveMC::remove() {
    // Each icon is removed through its own method, which takes its button listener off and
    // detaches the cached bitmap before the panel's subtree is torn down.
    for (auto& ic : icons) {
        if (ic) ic->remove();
        ic.reset();
    }
    for (const auto& f : {txt_objective, txt_sentence, txt_gauge})
        if (f) f->setText("");
    txt_objective.reset();
    txt_sentence.reset();
    txt_gauge.reset();
    mc_sentence = mc_gauge = gaugeMask = nullptr;
    McInBmpDisposer().deleteDisplayObject(shared_from_this());
}

// Ties the icon and panel classes to their symbols, so that the library can build the icons placed
// inside the panel as ObjectiveIconMC.
void registerObjectiveClasses() {
    auto& lib = rt::Library::instance();
    lib.registerClass<ObjectiveIconMC>(ObjectiveIconMC::SYMBOL);
    lib.registerClass<ObjectiveMC>(ObjectiveMC::SYMBOL);
}

}  // namespace game
