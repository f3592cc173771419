/*
 * Shows one picture-book entry at a time, a dish or a guest, in two popups built alike: a change
 * method fills the dialog for a row, popOpen opens it, and play_loop handles the close press. Both
 * remember the row on show, so asking for it again does not rebuild the content. The guest popup
 * adds a scrolling list of stories under year headers and passes a chosen story to the owner
 * through parentNotifyStoryStart. _notifyParentAdActivate goes to 0 on opening and to 1 on the
 * close press.
 */
#include "pop/PictureBookDetailPops.h"

#include "Main.h"
#include "Tables.h"
#include "common/FitText.h"
#include "common/SplitText.h"
#include "lib/McInBmpDisposer.h"
#include "mc/common/CookingMC.h"
#include "mc/store/GuestWalkMC.h"
#include "lib/Tutility.h"
#include "mc/pop/PictureBookRows.h"
#include "pop/PopParts.h"
#include "pop/ScreenPops.h"
#include "system/BaseClass.h"
#include "system/MyScroll.h"

namespace game {

namespace {
// Callers must test the result, which is null unless the child exists as a text field. Mouse input
// is off so that the text does not take presses meant for what lies under it.
std::shared_ptr<rt::TextField> textIn(const rt::DisplayObjectPtr& in, const std::string& name) {
    auto f = childOf<rt::TextField>(in, name);
    if (f) f->embedFonts = true, f->mouseEnabled = false;
    return f;
}
}  // namespace

// ---------------------------------------------------------------- menu detail

std::shared_ptr<MenuDetailPop> MenuDetailPop::create() { return createPop<MenuDetailPop>(SYMBOL); }

void MenuDetailPop::construct() {
    registerPopTimeline();
    takeDialogAndBackground();
    std::weak_ptr<MenuDetailPop> self = std::static_pointer_cast<MenuDetailPop>(shared_from_this());
    addCloseButton(childOf(dialogMC, "button_close"), [self](rt::Event& e) {
        if (auto s = self.lock()) s->onClose(e);
    });
    mc_cook = childOf<CookingMC>(dialogMC, "mc_cook");
    Tutility::toEnabled(mc_cook, false);
    txt_no = textIn(childOf(dialogMC, "mc_no"), "txt_no");
    txt_name = textIn(dialogMC, "txt_name");
    txt_detail = textIn(dialogMC, "txt_detail");
    if (txt_detail) {
        txt_detail->multiline = txt_detail->wordWrap = true;
        txt_detail->setAutoSize(rt::AutoSize::Center);
    }
}

// row and menuNo are different keys: the number and the description go by row, the name and the
// picture by the menuNo that getMenuNo finds for it. Without tables the name and description are
// empty and menuNo is 0.
void MenuDetailPop::changeMenuDetail(int row) {
    if (row == shownRow_) return;
    shownRow_ = row;
    Tables* t = pbook::tables();
    const int menuNo = t ? t->getMenuNo(row) : 0;
    if (txt_no) txt_no->setText(pbook::twoDigits(row));
    if (txt_name) fittext::setFitted(*txt_name, t ? t->getMenuName(menuNo) : "", pbook::NAME_MIN_SIZE);
    pbook::showDish(mc_cook, menuNo, 0.85);
    if (txt_detail) txt_detail->setText(t ? t->getMenuDetail(row) : "");
}

void MenuDetailPop::popOpen() {
    if (openCommon()) _notifyParentAdActivate = 0;
}

void MenuDetailPop::play_loop() {
    // Read ahead of the early return, so that a press made while the popup is closed or its
    // timeline plays is taken but not acted on.
    const int code = takeButton();
    if (_stat == 0 || isPlaying()) return;
    if (code == BUTTON_CLOSE) {
        closeCommon();
        _notifyParentAdActivate = 1;
    }
}

std::string MenuDetailPop::numberText() const { return txt_no ? txt_no->text() : ""; }
std::string MenuDetailPop::nameText() const { return txt_name ? txt_name->text() : ""; }
std::string MenuDetailPop::detailText() const { return txt_detail ? txt_detail->text() : ""; }

void MenuDetailPop::remove() {
    if (mc_cook) mc_cook->remove();
    mc_cook.reset();
    txt_no.reset();
    txt_name.reset();
    txt_detail.reset();
    BasePop::remove();
}

// ---------------------------------------------------------------- person detail

std::shared_ptr<PeasonDetailPop> PeasonDetailPop::create() { return createPop<PeasonDetailPop>(SYMBOL); }

PeasonDetailPop::PeasonDetailPop() = default;
PeasonDetailPop::~PeasonDetailPop() = default;

void PeasonDetailPop::construct() {
    registerPopTimeline();
    takeDialogAndBackground();
    std::weak_ptr<PeasonDetailPop> self = std::static_pointer_cast<PeasonDetailPop>(shared_from_this());
    addCloseButton(childOf(dialogMC, "button_close"), [self](rt::Event& e) {
        if (auto s = self.lock()) s->onClose(e);
    });
    txt_no = textIn(childOf(dialogMC, "mc_no"), "txt_no");
    mc_guest = childOf<GuestWalkMC>(dialogMC, "mc_guest");
    Tutility::toEnabled(mc_guest, false);
    txt_name = textIn(dialogMC, "txt_name");
    txt_profile = textIn(dialogMC, "txt_profile");
    mc_mask = childOf(dialogMC, "mc_mask");
    mc_container = childOf<rt::DisplayObjectContainer>(dialogMC, "mc_container");
    mc_noData = childOf(dialogMC, "mc_noData");
    Tutility::toEnabled(mc_noData, false);
    if (mc_noData) mc_noData->visible = false;
    if (mc_container) {
        if (mc_mask) mc_container->setMask(mc_mask);
        listScroller = std::make_unique<MyScroll>(mc_container);
    }
}

// headers and stories are filled from index 1, so they need at least STORY_MAX + 1 slots. The loop
// covers the whole range whatever the counts say and skips empty slots.
void PeasonDetailPop::removeList() {
    for (int i = 1; i <= STORY_MAX; ++i) {
        if (headers[i]) headers[i]->remove();
        if (stories[i]) stories[i]->remove();
        headers[i].reset();
        stories[i].reset();
    }
    if (spacer) McInBmpDisposer().deleteDisplayObject(spacer);
    spacer = nullptr;
    headerCount_ = storyCount_ = 0;
}

void PeasonDetailPop::changePeasonDetail(int row) {
    if (row == shownRow_) {
        // Closing stops the figure, so showing the same row again has to restart it; the list is
        // kept as it stands.
        if (mc_guest) mc_guest->dispAnimStart();
        figureAnimating_ = true;
        return;
    }
    shownRow_ = row;
    Tables* t = pbook::tables();
    const int personNo = t ? t->getPersonReferenceNumber(row) : 0;
    const int year = t ? t->getPersonYear(personNo) : Tables::BASE_YEAR;
    if (txt_no) txt_no->setText(pbook::twoDigits(row));
    if (txt_name)
        fittext::setFitted(*txt_name, (t ? t->getPersonName(personNo) : "") + " " + std::to_string(year) + "年～",
                           pbook::NAME_MIN_SIZE);
    pbook::showWalker(mc_guest, personNo, year, true);
    figureAnimating_ = true;
    if (txt_profile) txt_profile->setText(t ? t->getPersonProfile(personNo) : "");

    removeList();
    if (mc_noData) mc_noData->visible = false;
    // An empty list, "-" and "none" all mean no story, and missing tables give "-", so each of
    // them ends with the no-data sign.
    const std::string list = t ? t->getPersonStory(personNo) : "-";
    if (list.empty() || list == "-" || list == "none") {
        if (mc_noData) mc_noData->visible = true;
        return;
    }
    std::vector<std::string> entries = splitText(list, ',');
    if (entries.size() > STORY_MAX) {
        // The list holds STORY_MAX rows; the data checker reports longer lists.
        BaseClass::logWarning("PeasonDetailPop", "changePeasonDetail() @ person " + std::to_string(personNo) + " has " +
                                                     std::to_string(entries.size()) +
                                                     " stories; the list shows the first " + std::to_string(STORY_MAX));
        entries.resize(STORY_MAX);
    }
    double y = 0;
    int prevYear = 0;
    bool placed = false, afterHeader = false;
    std::shared_ptr<ListStoryMC> last;
    for (const auto& entry : entries) {
        const int entryYear = Tables::toInt(entry.substr(0, entry.find('_')));
        // A header starts each run of equal years, not each distinct year: 1983, 1984, 1983 gives
        // three. An entry adds one header at most, and the entries were cut to STORY_MAX above, so
        // the slots suffice.
        if (entryYear != prevYear && headerCount_ < STORY_MAX) {
            prevYear = entryYear;
            auto h = ListStorySeparationMC::create();
            h->changeYear(entryYear);
            h->x = 49;
            y += placed ? 80 : h->height();
            h->y = y;
            if (mc_container) mc_container->addChild(h);
            headers[++headerCount_] = h;
            placed = afterHeader = true;
        }
        auto r = createStoryRow(entry.find("_sub") != std::string::npos, true);
        if (mc_container) mc_container->addChild(r);
        r->reloadStory(entry);
        // y runs on down the list, with a smaller gap next to a header. If a header is 60 high,
        // entries of 1983, 1983 and 1984 put the first header at 60, its stories at 140 and 240,
        // the next header at 320 and its story at 400.
        y += afterHeader ? 80 : 100;
        r->x = 0;
        r->y = y;
        stories[++storyCount_] = r;
        last = r;
        placed = true;
        afterHeader = false;
    }
    if (last) {
        spacer = createStoryPosAdjustment();
        // Rows and spacer are placed by their centres: a last row at 400, 90 high, and a spacer 40
        // high give 400 + 45 + 20 = 465, so the spacer begins where the row ends.
        spacer->y = last->y + last->height() / 2 + spacer->height() / 2;
        if (mc_container) mc_container->addChild(spacer);
    }
    // Comes after the rows and the spacer are in the container, so that the size check sees the
    // finished list.
    if (listScroller) {
        listScroller->checkMySize();
        listScroller->OrderDepth(1);
        listScroller->_start();
    }
}

void PeasonDetailPop::popOpen() {
    if (!openCommon()) return;
    _notifyParentAdActivate = 0;
    if (listScroller) listScroller->movementReset();
}

void PeasonDetailPop::play_loop() {
    const int code = takeButton();
    if (_stat == 0 || isPlaying()) return;
    if (listScroller) listScroller->play_loop();
    // While the list moves, a row's flag is left waiting. At rest one row is handled per step, the
    // lowest index first.
    if (!listScroller || !listScroller->isMoving()) {
        for (int i = 1; i <= storyCount_; ++i) {
            if (!stories[i] || stories[i]->parentNotifyLookFlg <= 0) continue;
            parentNotifyStoryStart = stories[i]->storyChronology;
            stories[i]->parentNotifyLookFlg = 0;
            break;
        }
    }
    if (code == BUTTON_CLOSE) {
        closeCommon();
        _notifyParentAdActivate = 1;
        if (mc_guest) mc_guest->dispAnimStop();
        figureAnimating_ = false;
    }
}

// Rechecks the rows in place; changePeasonDetail would not do it, as it returns early for the row
// on show.
void PeasonDetailPop::listReload() {
    for (int i = 1; i <= storyCount_; ++i)
        if (stories[i]) stories[i]->checkReleased();
}

std::string PeasonDetailPop::numberText() const { return txt_no ? txt_no->text() : ""; }
std::string PeasonDetailPop::nameText() const { return txt_name ? txt_name->text() : ""; }
std::string PeasonDetailPop::profileText() const { return txt_profile ? txt_profile->text() : ""; }

void PeasonDetailPop::remove() {
    removeList();
    if (mc_guest) mc_guest->remove();
    // The mask and the scroller are detached while the container is still held; both were tied to
    // it in construct.
    if (mc_container) mc_container->setMask(nullptr);
    if (listScroller) listScroller->_remove();
    listScroller.reset();
    mc_container.reset();
    mc_guest.reset();
    mc_mask = mc_noData = nullptr;
    txt_no.reset();
    txt_name.reset();
    txt_profile.reset();
    BasePop::remove();
}

}  // namespace game
