/*
 * Builds the rows of the picture book (dishes, people, year headings and stories) and the helpers
 * they share. A row is made by makeRow, which finds its named parts through construct, and is then
 * filled by row number, year or story tag: the tables give the texts and the save data decides
 * whether the entry is open. A tap opens nothing here; it only sets a notify field on the row.
 * Rows with a button must be ended with remove, which takes the listener off before the subtree is
 * disposed of.
 */
#include "mc/pop/PictureBookRows.h"

#include "Main.h"
#include "Tables.h"
#include "common/FitText.h"
#include "lib/BitmapDataMaster.h"
#include "lib/McInBmpDisposer.h"
#include "lib/SaveDataManager.h"
#include "lib/Tutility.h"
#include "mc/common/CookingMC.h"
#include "mc/store/GuestWalkMC.h"
#include "pop/PopParts.h"
#include "rt/library.h"
#include "system/ButtonManager.h"

namespace game {

namespace {

// The class is registered before the symbol is looked up, so that the library builds a T for it.
// If that yields nothing, a bare T is made and construct is called by hand; it has no named parts,
// so the rows test each part before use.
template <class T>
std::shared_ptr<T> makeRow(const char* symbol) {
    auto& lib = rt::Library::instance();
    lib.registerClass<T>(symbol);
    std::shared_ptr<T> row;
    if (lib.findSymbol(symbol)) row = lib.createAs<T>(symbol);
    if (!row) {
        row = std::make_shared<T>();
        row->construct();
    }
    return row;
}

// Gives null when the part or the field is missing. The text takes no pointer events, so it cannot
// catch a tap meant for the row or button under it.
std::shared_ptr<rt::TextField> field(const rt::DisplayObjectPtr& in, const std::string& name) {
    auto f = childOf<rt::TextField>(in, name);
    if (f) {
        f->embedFonts = true;
        f->mouseEnabled = false;
    }
    return f;
}

// A standard button (press scale 0.9) on the clip whose release runs fn.
void standardButton(const rt::DisplayObjectPtr& clip, std::function<void()> fn) {
    auto m = Main::getInstance();
    if (!clip || !m || !m->buttonManager) return;
    // The listener owns fn from here on, so the callers capture their row weakly; a strong pointer
    // would keep the row alive through its own button.
    m->buttonManager->addEventListenerDownUp(
        clip, [fn = std::move(fn)](rt::Event&) { fn(); }, 0.9);
}

}  // namespace

namespace pbook {

// The list and detail scales (0.15 and 0.85) are for dish pictures two and a half times the size of ours.
constexpr double DISH_ART_SCALE = 2.5;

// Null without a main instance, and also while the main instance has no tables; the callers test
// for it. The save data below works the same way.
Tables* tables() {
    auto m = Main::getInstance();
    return m ? m->dataTable.get() : nullptr;
}
SaveDataManager* save() {
    auto m = Main::getInstance();
    return m ? m->saveDataManager.get() : nullptr;
}

// Turns on wrapping and automatic height, then returns the box height. Callers take it once in
// construct and use it to reset the box before each new text.
double wrapNameField(const std::shared_ptr<rt::TextField>& f) {
    if (!f) return 0;
    f->multiline = f->wordWrap = true;
    f->setAutoSize(rt::AutoSize::Left);
    return f->boxHeight();
}

// 7 gives 07, 12 stays 12, and a negative number gets no zero.
std::string twoDigits(int n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

// The list scale of 0.15 becomes 0.15 x 2.5 = 0.375 for the picture that is fetched.
void showDish(const std::shared_ptr<CookingMC>& cook, int menuNo, double scale) {
    if (cook) cook->changeCookBmpCenter(menuNo, scale * DISH_ART_SCALE);
}

// The figure shown before is hidden first; without animation the new one is left standing still.
void showWalker(const std::shared_ptr<GuestWalkMC>& guest, int personNo, int year, bool animate) {
    if (!guest) return;
    guest->guestHide();
    guest->guestWalkDispOnly(personNo, year);
    if (!animate) guest->dispAnimStop();
}

// The box is reset while the field is empty, so the height of an earlier text is not carried over.
// The position comes last, since it depends on the size the new text gives.
void setCentred(const std::shared_ptr<rt::TextField>& f, double defaultHeight, const std::string& text) {
    if (!f) return;
    f->setText("");
    f->setBoxSize(f->boxWidth(), defaultHeight);
    f->setText(text);
    f->x = -f->width() / 2;
    f->y = -f->height() / 2;
}

void setFittedName(const std::shared_ptr<rt::TextField>& f, double defaultHeight, const std::string& text) {
    if (!f) return;
    // The automatic height set by wrapNameField is turned off here: the name has to be fitted into
    // a box of fixed height, not the box to the name.
    f->setAutoSize(rt::AutoSize::None);
    f->setBoxSize(f->boxWidth(), defaultHeight);
    fittext::setFitted(*f, text, NAME_MIN_SIZE);
    f->x = -f->width() / 2;
    f->y = -f->height() / 2;
}

void noInput(const rt::DisplayObjectPtr& part) { Tutility::toEnabled(part, false); }

}  // namespace pbook

// ---------------------------------------------------------------- menu row

std::shared_ptr<ListMenuMC> ListMenuMC::create() { return makeRow<ListMenuMC>(SYMBOL); }

void ListMenuMC::construct() {
    auto self = shared_from_this();
    auto mcNo = getChildByName("mc_no");
    txt_no = field(mcNo, "txt_no");
    mc_cook = std::dynamic_pointer_cast<CookingMC>(getChildByName("mc_cook"));
    mc_notOpenMenu = getChildByName("mc_notOpenMenu");
    auto mcName = getChildByName("mc_name");
    txt_name = field(mcName, "txt_name");
    // Taken before changeMenu puts any name in the field, so the default height is the one of the
    // untouched symbol.
    nameDefaultH = pbook::wrapNameField(txt_name);
    if (txt_name) txt_name->keepWords = true;  // a name takes a second line between its words only
    button_detail = getChildByName("button_detail");
    mc_notOpenDetail = getChildByName("mc_notOpenDetail");
    for (const auto& p : {mcNo, rt::DisplayObjectPtr(mc_cook), mc_notOpenMenu, mcName, mc_notOpenDetail})
        pbook::noInput(p);
    std::weak_ptr<ListMenuMC> weak = std::static_pointer_cast<ListMenuMC>(self);
    standardButton(button_detail, [weak] {
        // The request carries the row number, not the dish number; the two may differ, as
        // changeMenu looks the dish up by row.
        if (auto s = weak.lock()) s->notifyParentDetailOpen = s->rowNo_;
    });
}

// Fills the row for a dish, and may be called again to reuse the row for another one.
void ListMenuMC::changeMenu(int row) {
    rowNo_ = row;
    if (txt_no) txt_no->setText(pbook::twoDigits(row));
    if (txt_name) {
        txt_name->setText("");
        txt_name->setBoxSize(txt_name->boxWidth(), nameDefaultH);
    }
    // All state-dependent parts are hidden first and each branch shows its own, so nothing of an
    // earlier dish remains.
    for (const auto& p : {rt::DisplayObjectPtr(mc_cook), mc_notOpenMenu, button_detail, mc_notOpenDetail})
        if (p) p->visible = false;
    Tables* t = pbook::tables();
    SaveDataManager* s = pbook::save();
    const int menuNo = t ? t->getMenuNo(row) : 0;
    // A dish number of 0 counts as not released. A released dish needs both the save data and a
    // number from the tables, so t is not null in the branch below.
    released_ = s && menuNo > 0 && s->getMenuReleased(menuNo);
    if (released_) {
        pbook::showDish(mc_cook, menuNo, 0.15);
        if (mc_cook) mc_cook->visible = true;
        pbook::setFittedName(txt_name, nameDefaultH, t->getMenuName(menuNo));
        if (button_detail) button_detail->visible = true;
    } else {
        if (mc_notOpenMenu) mc_notOpenMenu->visible = true;
        pbook::setFittedName(txt_name, nameDefaultH, "???");
        if (mc_notOpenDetail) mc_notOpenDetail->visible = true;
    }
}

std::string ListMenuMC::nameText() const { return txt_name ? txt_name->text() : ""; }
std::string ListMenuMC::numberText() const { return txt_no ? txt_no->text() : ""; }

void ListMenuMC::remove() {
    auto m = Main::getInstance();
    if (m && m->buttonManager && button_detail) m->buttonManager->removeEventListenerSingle(button_detail);
    // The dish picture is removed before the row, because its own remove detaches the shared
    // bitmap data that the row's teardown must not reach.
    if (mc_cook) mc_cook->remove();
    if (txt_no) txt_no->setText("");
    if (txt_name) txt_name->setText("");
    mc_cook.reset();
    txt_no.reset();
    txt_name.reset();
    mc_notOpenMenu = mc_notOpenDetail = button_detail = nullptr;
    McInBmpDisposer().deleteDisplayObject(shared_from_this());
}

// ---------------------------------------------------------------- person cell

std::shared_ptr<ListPersonMC> ListPersonMC::create() { return makeRow<ListPersonMC>(SYMBOL); }

void ListPersonMC::construct() {
    auto mcNo = getChildByName("mc_no");
    txt_no = field(mcNo, "txt_no");
    txt_year = field(shared_from_this(), "txt_year");
    mc_guest = std::dynamic_pointer_cast<GuestWalkMC>(getChildByName("mc_guest"));
    mc_notOpen = getChildByName("mc_notOpen");
    auto mcName = getChildByName("mc_name");
    txt_name = field(mcName, "txt_name");
    nameDefaultH = pbook::wrapNameField(txt_name);
    if (txt_name) txt_name->keepWords = true;  // a name takes a second line between its words only
    for (const auto& p : {mcNo, rt::DisplayObjectPtr(mc_guest), mc_notOpen, mcName}) pbook::noInput(p);
    std::weak_ptr<ListPersonMC> weak = std::static_pointer_cast<ListPersonMC>(shared_from_this());
    // The whole cell is the button. The callback tests open_ as well, so a cell that is not open
    // raises no request even if an event gets through.
    standardButton(shared_from_this(), [weak] {
        if (auto s = weak.lock(); s && s->open_) s->notifyParentDetailOpen = s->rowNo_;
    });
}

// The row number is turned into a person number through the tables. The number and starting year
// are shown even for a person not yet met; the name and figure are not.
void ListPersonMC::changePerson(int row) {
    rowNo_ = row;
    Tables* t = pbook::tables();
    SaveDataManager* s = pbook::save();
    personNo_ = t ? t->getPersonReferenceNumber(row) : 0;
    const int year = t ? t->getPersonYear(personNo_) : Tables::BASE_YEAR;
    if (txt_no) txt_no->setText(pbook::twoDigits(row));
    if (txt_year) txt_year->setText(std::to_string(year) + "年～");
    // One visit is enough to open the cell. Opening needs a person number above 0, which only the
    // tables can give, so t is not null when the name is read at the end.
    open_ = s && personNo_ > 0 && s->getPersonVisits(personNo_) > 0;
    if (!open_) {
        if (mc_notOpen) mc_notOpen->visible = true;
        if (mc_guest) mc_guest->guestHide();
        if (mc_guest) mc_guest->visible = false;
        pbook::setFittedName(txt_name, nameDefaultH, "???");
        // Without input a closed cell cannot be pressed at all. The open branch has to switch it
        // on again, since the same cell may be refilled with another person.
        mouseEnabled = false;
        mouseChildren = false;
        return;
    }
    if (mc_notOpen) mc_notOpen->visible = false;
    if (mc_guest) mc_guest->visible = true;
    mouseEnabled = true;
    mouseChildren = false;  // the cell itself is the button
    pbook::showWalker(mc_guest, personNo_, year, false);
    pbook::setFittedName(txt_name, nameDefaultH, t->getPersonName(personNo_));
}

std::string ListPersonMC::nameText() const { return txt_name ? txt_name->text() : ""; }
std::string ListPersonMC::numberText() const { return txt_no ? txt_no->text() : ""; }
std::string ListPersonMC::yearText() const { return txt_year ? txt_year->text() : ""; }

void ListPersonMC::remove() {
    auto m = Main::getInstance();
    if (m && m->buttonManager) m->buttonManager->removeEventListenerSingle(shared_from_this());
    // The walking figure is ended through its own remove before the cell around it is disposed of.
    if (mc_guest) mc_guest->remove();
    for (const auto& f : {txt_no, txt_name, txt_year})
        if (f) f->setText("");
    mc_guest.reset();
    txt_no.reset();
    txt_name.reset();
    txt_year.reset();
    mc_notOpen = nullptr;
    McInBmpDisposer().deleteDisplayObject(shared_from_this());
}

// ---------------------------------------------------------------- year header and spacer

std::shared_ptr<ListStorySeparationMC> ListStorySeparationMC::create() {
    return makeRow<ListStorySeparationMC>(SYMBOL);
}

void ListStorySeparationMC::construct() {
    txt_year = field(shared_from_this(), "txt_year");
    // A heading is not a button, so it takes no input and has no listener to remove.
    Tutility::toEnabled(this, false);
}

void ListStorySeparationMC::changeYear(int year) {
    if (txt_year) txt_year->setText(std::to_string(year) + "年");
}

std::string ListStorySeparationMC::yearText() const { return txt_year ? txt_year->text() : ""; }

void ListStorySeparationMC::remove() {
    if (txt_year) txt_year->setText("");
    txt_year.reset();
    McInBmpDisposer().deleteDisplayObject(shared_from_this());
}

// Gives an empty sprite when the library has no spacer symbol, so the caller can add the result
// without a test.
rt::DisplayObjectPtr createStoryPosAdjustment() {
    auto& lib = rt::Library::instance();
    rt::DisplayObjectPtr spacer =
        lib.has("ListStoryPosAdjustmentMC") ? lib.create("ListStoryPosAdjustmentMC") : nullptr;
    if (!spacer) spacer = std::make_shared<rt::Sprite>();
    Tutility::toEnabled(spacer, false);
    return spacer;
}

// ---------------------------------------------------------------- story rows

void ListStoryMC::construct() {
    txt_title = field(shared_from_this(), "txt_title");
    mc_notReached = getChildByName("mc_notReached");
    pbook::noInput(mc_notReached);
    // An empty name makes the whole row the button; otherwise only the named child is. Both cases
    // share one callback, which raises the flag only while the row is enabled.
    const std::string look = lookButtonName();
    std::weak_ptr<ListStoryMC> weak = std::static_pointer_cast<ListStoryMC>(shared_from_this());
    auto flag = [weak] {
        if (auto s = weak.lock(); s && s->enabled_) s->parentNotifyLookFlg = 1;
    };
    if (look.empty()) {
        standardButton(shared_from_this(), flag);
    } else {
        button_look = getChildByName(look);
        standardButton(button_look, flag);
    }
}

// A tag such as 1985_3_sub is marked as a sub story and cut to 1985_3, which gives year 1985 and
// progress 3. A tag without an underscore is read as a year alone, with progress 0.
void ListStoryMC::reloadStory(const std::string& tag) {
    storyChronology = tag;
    std::string rest = tag;
    isSub = false;
    if (auto p = rest.find("_sub"); p != std::string::npos) {
        isSub = true;
        rest.erase(p, 4);
    }
    const auto cut = rest.find('_');
    storyYear = Tables::toInt(rest.substr(0, cut));
    storyProgress = cut == std::string::npos ? 0 : Tables::toInt(rest.substr(cut + 1));
    // Has to come last, as it uses the year, progress and sub mark just read.
    checkReleased();
}

// Sets whether the row can be tapped, what covers it and which title it shows, from the story tag
// and the save data. A main story opens only once it has been watched; a sub story also opens when
// the play has reached it.
void ListStoryMC::checkReleased() {
    Tables* t = pbook::tables();
    SaveDataManager* s = pbook::save();
    const int no = t ? t->getScenarioChronologyShortcutToNo(storyChronology) : 0;
    const bool watched = s && s->isScenarioWatches(no);
    bool reached = false;
    if (isSub && s) {
        const int year = s->getPeriod();
        // For year 1985 and progress 3, a save at 1985 with progress 2 is too early and one with
        // progress 3 is enough; in 1986 any progress will do.
        reached = storyYear < year || (storyYear == year && storyProgress <= s->yearlyProgress());
    }
    enabled_ = watched || reached;
    // The cover stays on a sub story that is reached but not yet watched, although that row can
    // already be tapped.
    if (mc_notReached) mc_notReached->visible = !watched;
    // In that case the look button is moved to the front, above the cover. Child indexes count
    // within one parent, so this is done only when both parts share it.
    if (!watched && reached && button_look && mc_notReached) {
        auto parent = button_look->parent();
        if (parent && parent.get() == mc_notReached->parentRaw())
            parent->setChildIndex(button_look, parent->numChildren() - 1);
    }
    // The tapped part (the look button, or the whole row) takes input only while the row is enabled.
    rt::DisplayObject* target = button_look ? button_look.get() : this;
    target->mouseEnabled = enabled_;
    // The children of a look button follow its state. When the whole row is the button, its
    // children never take input, so that events go to the row itself.
    if (auto c = dynamic_cast<rt::DisplayObjectContainer*>(target); c && button_look) c->mouseChildren = enabled_;
    if (!button_look) mouseChildren = false;
    // The title appears as soon as the row can be tapped, even before the story has been watched.
    if (txt_title) txt_title->setText(enabled_ && t ? t->getStageScenarioTitle(storyChronology) : "???");
}

bool ListStoryMC::notReachedShown() const { return mc_notReached && mc_notReached->visible; }
std::string ListStoryMC::titleText() const { return txt_title ? txt_title->text() : ""; }

// The listener is taken off the same object that construct put it on, so this has to happen before
// button_look is cleared.
void ListStoryMC::remove() {
    auto m = Main::getInstance();
    if (m && m->buttonManager)
        m->buttonManager->removeEventListenerSingle(button_look ? button_look : shared_from_this());
    if (txt_title) txt_title->setText("");
    txt_title.reset();
    mc_notReached = button_look = nullptr;
    McInBmpDisposer().deleteDisplayObject(shared_from_this());
}

// The two flags choose one of four row classes, each with its own symbol; the result is handled as
// a plain ListStoryMC.
std::shared_ptr<ListStoryMC> createStoryRow(bool sub, bool personDetail) {
    if (personDetail) {
        if (sub) return makeRow<PersonDetailStorySubMC>(PersonDetailStorySubMC::SYMBOL);
        return makeRow<PersonDetailStoryMainMC>(PersonDetailStoryMainMC::SYMBOL);
    }
    if (sub) return makeRow<ListStorySubMC>(ListStorySubMC::SYMBOL);
    return makeRow<ListStoryMainMC>(ListStoryMainMC::SYMBOL);
}

// makeRow registers a class when it makes a row; registering them all here also covers rows that
// the library builds inside other symbols.
void registerPictureBookRowClasses() {
    auto& lib = rt::Library::instance();
    lib.registerClass<ListMenuMC>(ListMenuMC::SYMBOL);
    lib.registerClass<ListPersonMC>(ListPersonMC::SYMBOL);
    lib.registerClass<ListStorySeparationMC>(ListStorySeparationMC::SYMBOL);
    lib.registerClass<ListStoryMainMC>(ListStoryMainMC::SYMBOL);
    lib.registerClass<ListStorySubMC>(ListStorySubMC::SYMBOL);
    lib.registerClass<PersonDetailStoryMainMC>(PersonDetailStoryMainMC::SYMBOL);
    lib.registerClass<PersonDetailStorySubMC>(PersonDetailStorySubMC::SYMBOL);
}

}  // namespace game
