/*
 * Runs the picture book and the prompt that offers a sub story for a video. construct builds the
 * rows, scrollers and achievements panel; after that everything moves through play_loop, called
 * once per step. Buttons, rows and child popups leave a flag or a tag, and play_loop picks it up,
 * clears it and acts on it. Child popups are created on first use, kept for reuse and stepped
 * ahead of the lists, so an open one holds back whatever lies below. A story to replay leaves
 * through parentNotifyStoryStart, at once for a main chapter and after a finished video for a sub
 * story.
 */
#include "pop/PictureBookPop.h"

#include <cmath>

#include "Main.h"
#include "Tables.h"
#include "lib/AnimHelper/AnimHelperManager.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "lib/SoundMaster.h"
#include "lib/Tutility.h"
#include "mc/common/CookingMC.h"
#include "mc/pop/ObjectiveMC.h"
#include "mc/store/GuestWalkMC.h"
#include "mc/store/RadioBubbleMC.h"
#include "mc/store/TitleMC.h"
#include "mc/pop/PictureBookRows.h"
#include "pop/AdFailurePop.h"
#include "pop/PictureBookDetailPops.h"
#include "pop/PopParts.h"
#include "pop/ScreenPops.h"
#include "pop/TestTimePop.h"
#include "rt/time.h"
#include "system/AdManager.h"
#include "system/Ad/VideoAdResult.h"
#include "system/ButtonManager.h"
#include "system/MyScroll.h"

namespace game {

namespace {
// Parts looked up by name may be absent from the artwork, so a null pointer is passed over here
// instead of at each call.
void show(const rt::DisplayObjectPtr& p, bool v) {
    if (p) p->visible = v;
}
// Shows a tab button as selected ("DISP") or not ("HIDE"). A clip without that label falls back to
// fixed frames: 1 for "HIDE", 2 for any other label. A button that is no movie clip is left as it
// is.
void tabFrame(const rt::DisplayObjectPtr& button, const char* label) {
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(button);
    if (!clip) return;
    if (clip->frameOfLabel(label) > 0) {
        clip->gotoAndStop(label);
    } else {
        clip->gotoAndStop(std::string(label) == "HIDE" ? 1 : 2);
    }
}
}  // namespace

// ---------------------------------------------------------------- sub-story prompt

std::shared_ptr<PictureBookSubStoryPop> PictureBookSubStoryPop::create() {
    return createPop<PictureBookSubStoryPop>(SYMBOL);
}

// The button handlers hold the popup weakly, since a strong capture would let the popup's own
// buttons keep it alive. They record what was pressed, and play_loop acts on it in the next step.
void PictureBookSubStoryPop::construct() {
    registerPopTimeline();
    takeDialogAndBackground();
    std::weak_ptr<PictureBookSubStoryPop> self = std::static_pointer_cast<PictureBookSubStoryPop>(shared_from_this());
    addCloseButton(childOf(dialogMC, "button_dontSee"), [self](rt::Event& e) {
        if (auto s = self.lock()) {
            s->onClose(e);
            s->notifyParentClose = 1;
        }
    });
    button_view = childOf(dialogMC, "button_view");
    addCodeButton(button_view, [self] {
        if (auto s = self.lock()) s->buttonFlg = BUTTON_VIEW;
    });
    // Walks over the addresses of the two members, so that one body both fills each pointer and
    // sets the field up; comparing the address tells which child name to look for.
    for (auto* f : {&txt_storyType, &txt_storyTitle}) {
        *f = childOf<rt::TextField>(dialogMC, f == &txt_storyType ? "txt_storyType" : "txt_storyTitle");
        if (!*f) continue;
        (*f)->multiline = true;
        (*f)->wordWrap = false;
        (*f)->setAutoSize(rt::AutoSize::Center);
        (*f)->embedFonts = true;
        (*f)->mouseEnabled = false;
    }
}

// Does nothing when openCommon refuses, so the tag and texts of the earlier opening stay. The tag
// is kept in storyTag_ because the book needs it again later, when the video starts and when its
// result arrives. Without tables both texts are set empty.
void PictureBookSubStoryPop::popOpen(const std::string& tag) {
    if (!openCommon()) return;
    _notifyParentAdActivate = 0;
    storyTag_ = tag;
    auto m = Main::getInstance();
    if (m && m->adManager) m->adManager->closeRectan();
    Tables* t = pbook::tables();
    if (txt_storyType) txt_storyType->setText(t ? t->getStageScenarioType(tag) : "");
    if (txt_storyTitle) txt_storyTitle->setText(t ? t->getStageScenarioTitle(tag) : "");
}

void PictureBookSubStoryPop::play_loop() {
    const int code = takeButton();
    if (_stat == 0 || isPlaying()) return;
    if (code == BUTTON_CLOSE) {
        closeCommon();
        _notifyParentAdActivate = 1;
    } else if (code == BUTTON_VIEW) {
        // The dialog stays disabled while the book handles the request; startSubStoryVideo enables
        // it again when no video can play, otherwise onSubStoryVideo does so when the result
        // comes.
        changeDialogEnabled(false);
        notifyParentSubView = 1;
    }
}

std::string PictureBookSubStoryPop::typeText() const { return txt_storyType ? txt_storyType->text() : ""; }
std::string PictureBookSubStoryPop::titleText() const { return txt_storyTitle ? txt_storyTitle->text() : ""; }

void PictureBookSubStoryPop::remove() {
    auto m = Main::getInstance();
    // The listener has to go while button_view still points at the button, because the pointer is
    // what the button manager is given to find it.
    if (m && m->buttonManager && button_view) m->buttonManager->removeEventListenerSingle(button_view);
    button_view = nullptr;
    txt_storyType.reset();
    txt_storyTitle.reset();
    BasePop::remove();
}

// ---------------------------------------------------------------- picture book

std::shared_ptr<PictureBookPop> PictureBookPop::create() { return createPop<PictureBookPop>(SYMBOL); }

// Defined here and not in the header, because the unique_ptr members point to MyScroll and
// AnimHelperManager, which the header only declares; destroying them needs the full types.
PictureBookPop::PictureBookPop() = default;
PictureBookPop::~PictureBookPop() = default;

// The order matters: the build methods fill the containers and use the scrollers made in step 2,
// and changeTab refreshes all rows and the objective panel, so it comes after them.
void PictureBookPop::construct() {
    registerPopTimeline();
    // 1. Dialog, background, close button, tween engine, the tab marker.
    takeDialogAndBackground();
    auto m = main.lock();
    std::weak_ptr<PictureBookPop> self = std::static_pointer_cast<PictureBookPop>(shared_from_this());
    addCloseButton(getChildByName("button_close"), [self](rt::Event& e) {
        if (auto s = self.lock()) s->onClose(e);
    });
    dialogAnimHelper = std::make_unique<AnimHelperManager>();
    mc_selectedTab = childOf(dialogMC, "mc_selectedTab");
    Tutility::toEnabled(mc_selectedTab, false);

    // 2. The tabs: buttons, masks, containers, scroll bars.
    for (int i = 1; i <= TAB_MAX; ++i) {
        const std::string n = std::to_string(i);
        Tab& tab = tabs[i];
        tab.button = childOf(dialogMC, "button_tab" + n);
        // The two inner clips stop offering their own children to the touch, so a press is
        // reported for the clip as a whole and not for some piece of its artwork.
        if (auto b = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(tab.button)) {
            for (const char* inner : {"mc_hide", "mc_disp"}) {
                auto part = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(b->getChildByName(inner));
                if (part) part->mouseChildren = false;
            }
        }
        if (tab.button && m && m->buttonManager)
            m->buttonManager->addEventListenerDownStandard(
                tab.button,
                [self, i](rt::Event&) {
                    // Tab numbers 1 to 4 share buttonFlg with the close button's code. i is
                    // captured by value, so each handler keeps its own tab number after the loop
                    // has moved on.
                    if (auto s = self.lock()) s->buttonFlg = i;
                },
                0.9, i);
        tab.mask = childOf(dialogMC, "mc_mask" + n);
        tab.container = childOf<rt::DisplayObjectContainer>(dialogMC, "mc_container" + n);
        tab.line = childOf(dialogMC, "mc_line" + n);
        tab.handler = childOf(dialogMC, "mc_handler" + n);
        // The first three tabs hold lists that scroll; the achievements tab gets no mask or
        // scroller here. Slot 0 of scrollers stays null, so the tab number serves as the index. A
        // bar is attached when both its handle and its line exist.
        if (i <= 3 && tab.container) {
            if (tab.mask) tab.container->setMask(tab.mask);
            scrollers[i] = std::make_unique<MyScroll>(tab.container);
            if (tab.handler && tab.line) scrollers[i]->toUseDepthMeter(tab.handler, tab.line);
        }
    }
    // 3. to 7. The lists and the achievements panel.
    buildMenuTab();
    badge = childOf(tabs[TAB_OBJECTIVE].button, "mc_inp");
    Tutility::toEnabled(badge, false);
    buildStoryTab();
    buildPersonTab();
    objective = ObjectiveMC::create();
    if (tabs[TAB_OBJECTIVE].container) tabs[TAB_OBJECTIVE].container->addChild(objective);
    // 8. The close button clears the band at the top of tall screens.
    if (closeButton && m && m->pro) closeButton->y -= m->pro->dispCorrectionY();
    // 9. Row visibility and scroll bars settled.
    for (int i = 1; i <= 3; ++i) {
        if (!scrollers[i]) continue;
        // A single step between start and stop brings each scroller to a settled state without
        // leaving it running; changeTab then starts the one that is needed.
        scrollers[i]->_start();
        scrollers[i]->play_loop();
        scrollers[i]->_stop();
    }
    // 10. The menu tab.
    changeTab(TAB_MENU);
    // 11. Every press and release on the popup is noted with its place and time.
    addEventListener(rt::Ev::MOUSE_DOWN, "pictureBookTouch", [self](rt::Event& e) {
        if (auto s = self.lock()) s->recordTouchDown({e.stageX, e.stageY}, static_cast<double>(rt::clock::getTimer()));
    });
    addEventListener(rt::Ev::MOUSE_UP, "pictureBookTouch", [self](rt::Event& e) {
        if (auto s = self.lock()) s->recordTouchUp({e.stageX, e.stageY}, static_cast<double>(rt::clock::getTimer()));
    });
}

void PictureBookPop::buildMenuTab() {
    Tables* t = pbook::tables();
    SaveDataManager* s = pbook::save();
    if (t) t->getMenuNo(1);  // parses the menu table, which sets the number of menu rows
    menuCount_ = s ? s->menuDispMax() : 0;
    // Slot 0 stays null so that a row's index equals its menu number. Rows stand 117 apart: 1 at y
    // 67, 2 at 184, 3 at 301.
    menuRows.assign(menuCount_ + 1, nullptr);
    auto& box = tabs[TAB_MENU].container;
    for (int i = 1; i <= menuCount_; ++i) {
        auto row = ListMenuMC::create();
        row->x = 0;
        row->y = 67 + (i - 1) * 117;
        if (box) box->addChild(row);
        row->changeMenu(i);
        menuRows[i] = row;
    }
    if (scrollers[TAB_MENU]) scrollers[TAB_MENU]->checkMySize();
}

// Lays out the chronology in table order, with a header wherever the year differs from that of the
// row before. Without tables rows is 0, so the loop never touches t. For years 1, 1, 2 and a
// header 80 high, y runs 80 (header), 180, 300, then 400 (header), 500: a row stands 100 below a
// header and 120 below another row, and a later header 100 below the last row.
void PictureBookPop::buildStoryTab() {
    Tables* t = pbook::tables();
    const int rows = t ? t->getScenarioChronologyMax() : 0;
    storyRows.assign(rows + 1, nullptr);
    // There can be at most one header per row, so rows + 1 slots are enough; headerCount_ tells
    // how many are filled, and the rest stay null.
    headers.assign(rows + 1, nullptr);
    auto& box = tabs[TAB_STORY].container;
    double y = 0;
    int prevYear = 0;
    bool placed = false, afterHeader = false;
    std::shared_ptr<ListStoryMC> last;
    for (int i = 1; i <= rows; ++i) {
        const int year = t->getScenarioChronologyYear(i);
        const std::string tag = t->getScenarioChronologyShortcut(i);
        if (year != prevYear) {
            prevYear = year;
            auto h = ListStorySeparationMC::create();
            h->changeYear(year);
            y += placed ? 100 : h->height();
            h->y = y;
            if (box) box->addChild(h);
            headers[++headerCount_] = h;
            placed = afterHeader = true;
        }
        // The "_sub" in the tag decides which kind of row is created; play_loop looks for the same
        // mark in tags that come from the person popup.
        auto row = createStoryRow(tag.find("_sub") != std::string::npos, false);
        if (box) box->addChild(row);
        row->reloadStory(tag);
        y += afterHeader ? 100 : 120;
        row->y = y;
        storyRows[++storyCount_] = row;
        last = row;
        placed = true;
        afterHeader = false;
    }
    if (last) {
        storySpacer = createStoryPosAdjustment();
        // Positions are centres, so half of each height puts the spacer's top edge on the last
        // row's bottom edge. With the row at 500 and 100 high and a spacer 60 high, it lands at
        // 500 + 50 + 30 = 580. It goes in before checkMySize so that it belongs to the list being
        // measured.
        storySpacer->y = last->y + last->height() / 2 + storySpacer->height() / 2;
        if (box) box->addChild(storySpacer);
    }
    if (scrollers[TAB_STORY]) scrollers[TAB_STORY]->checkMySize();
}

// Fills a grid of three columns, left to right and then down. Cell 5 has (5 - 1) % 3 = 1 and (5 -
// 1) / 3 = 1, which gives x 0 and y 480.
void PictureBookPop::buildPersonTab() {
    Tables* t = pbook::tables();
    personCount_ = t ? t->getPersonProfileMax() : 0;
    personCells.assign(personCount_ + 1, nullptr);
    auto& box = tabs[TAB_PERSON].container;
    for (int i = 1; i <= personCount_; ++i) {
        auto cell = ListPersonMC::create();
        cell->x = -170 + ((i - 1) % 3) * 170;
        cell->y = 160 + ((i - 1) / 3) * 320;
        if (box) box->addChild(cell);
        cell->changePerson(i);
        personCells[i] = cell;
    }
    if (scrollers[TAB_PERSON]) scrollers[TAB_PERSON]->checkMySize();
}

// Selecting the current tab again or a number outside 1 to 4 changes nothing, so the scroll
// position is kept. Otherwise everything is hidden and every scroller stopped and reset first,
// then the chosen tab alone is shown; no record of the previous tab is needed.
void PictureBookPop::changeTab(int t) {
    if (t == selectedTab_ || t < 1 || t > TAB_MAX) return;
    selectedTab_ = t;
    listUpdate();
    for (int i = 1; i <= TAB_MAX; ++i) {
        tabFrame(tabs[i].button, "HIDE");
        for (const auto& p : {tabs[i].mask, rt::DisplayObjectPtr(tabs[i].container), tabs[i].handler, tabs[i].line})
            show(p, false);
    }
    for (int i = 1; i <= 3; ++i) {
        if (!scrollers[i]) continue;
        scrollers[i]->_stop();
        scrollers[i]->movementReset();
    }
    Tab& tab = tabs[t];
    if (mc_selectedTab && tab.button) mc_selectedTab->x = tab.button->x;
    tabFrame(tab.button, "DISP");
    show(tab.mask, true);
    show(tab.container, true);
    if (t <= 3) {
        if (scrollers[t]) scrollers[t]->_start();
        // The bar appears when the list is taller than its mask. The heights are compared after
        // listUpdate has refreshed the rows.
        const bool longer = tab.mask && tab.container && tab.mask->height() < tab.container->height();
        show(tab.handler, longer);
        show(tab.line, longer);
    }
}

bool PictureBookPop::scrollBarShown(int tab) const {
    if (tab < 1 || tab > 3) return false;
    return tabs[tab].handler && tabs[tab].line && tabs[tab].handler->visible && tabs[tab].line->visible;
}

void PictureBookPop::recordTouchDown(rt::Point p, double ms) {
    touchDown = p;
    touchDownTime = ms;
}
void PictureBookPop::recordTouchUp(rt::Point p, double ms) {
    touchUp = p;
    touchUpTime = ms;
}

// Judges the last recorded press and release, so a drag that happens to end on a row does not open
// it. Both limits are exclusive: a press at (100, 200) released at (118, 224) moved exactly 30 and
// is refused, as is one held for 500 ms. The achievements tab has no scroller, so there just
// distance and time count.
bool PictureBookPop::tapCounts() const {
    if (selectedTab_ >= 1 && selectedTab_ <= 3 && scrollers[selectedTab_] && scrollers[selectedTab_]->isMoving())
        return false;
    if (std::hypot(touchUp.x - touchDown.x, touchUp.y - touchDown.y) >= MOVE_LENGTH) return false;
    if (touchUpTime - touchDownTime >= TIME_LENGTH) return false;
    return true;
}

bool PictureBookPop::badgeShown() const { return badge && badge->visible; }

// Moves a child popup to the top of the display list. Popups are reused, so one created early
// would otherwise open beneath those added later, such as the prompt beneath the person detail.
template <class T>
void PictureBookPop::raise(const std::shared_ptr<T>& child) {
    if (child && child->parentRaw() == this) setChildIndex(child, numChildren() - 1);
}

void PictureBookPop::openSubStoryPrompt(const std::string& tag) {
    if (!subStoryPop) {
        subStoryPop = PictureBookSubStoryPop::create();
        addChild(subStoryPop);
    }
    raise(subStoryPop);
    subStoryPop->popOpen(tag);
}

void PictureBookPop::openAdFailure(bool noStock) {
    if (!adFailurePop) {
        adFailurePop = AdFailurePop::create();
        addChild(adFailurePop);
    }
    raise(adFailurePop);
    if (noStock) {
        adFailurePop->popOpenNoStock();
    } else {
        adFailurePop->popOpenFailure();
    }
}

void PictureBookPop::startSubStoryVideo() {
    auto m = main.lock();
    if (!subStoryPop) return;
    // A missing main object or ad manager is treated like an ad that is not ready: the prompt
    // becomes usable again and the no-stock message opens over it.
    if (!m || !m->adManager || !m->adManager->isReadyRewardedAd()) {
        subStoryPop->changeDialogEnabled(true);
        openAdFailure(true);
        return;
    }
    Tables* t = pbook::tables();
    SaveDataManager* s = pbook::save();
    const std::string tag = subStoryPop->storyTag();
    // An already watched story is played under a different ad name. Without tables or save data it
    // counts as unwatched.
    const bool watched = t && s && s->isScenarioWatches(t->getScenarioChronologyShortcutToNo(tag));
    // The video may end after the picture book (or its café scene) has gone: the callback holds it weakly.
    std::weak_ptr<PictureBookPop> self = std::static_pointer_cast<PictureBookPop>(shared_from_this());
    m->adManager->playRewardedAd(watched ? "SubStoryReplay" : "SubStory", [self](const std::string& result) {
        if (auto p = self.lock()) p->onSubStoryVideo(result);
    });
}

// Runs when the video ends, which may be after remove has dropped the prompt; the result is then
// ignored. Only a finished video closes the prompt and hands over the tag. After a cancel or a
// failure the prompt stays open under the message, so the player can try again.
void PictureBookPop::onSubStoryVideo(const std::string& result) {
    if (!subStoryPop) return;
    subStoryPop->changeDialogEnabled(true);
    if (result == VideoAdResult::FINISHED) {
        subStoryPop->closeCommon();
        parentNotifyStoryStart = subStoryPop->storyTag();
        if (auto m = main.lock(); m && m->soundMaster) m->soundMaster->stopFadeBGM();
    } else if (result == VideoAdResult::CANCELED) {
        openAdFailure(false);
    } else {
        openAdFailure(true);  // "failed", and "timeout" like it
    }
}

// The dialog waits hidden, half its width to the left of its resting place at x 0, until openEnd
// shows it and starts the slide. Rows are refreshed here because progress may have changed since
// the last opening.
void PictureBookPop::popOpen() {
    if (!openCommon()) return;
    _notifyParentAdActivate = 0;
    if (dialogMC) {
        dialogMC->visible = false;
        dialogMC->x = -dialogMC->width() / 2;
    }
    show(closeButton, true);
    listUpdate();
    for (auto& sc : scrollers)
        if (sc) sc->movementReset();
}

void PictureBookPop::openEnd() {
    BasePop::openEnd();
    if (!dialogMC) return;
    dialogMC->visible = true;
    dialogAnimHelper->setMoveEasing(dialogMC, 0, dialogMC->y, 0.5);
    // From here play_loop drives the slide and handles neither the close button nor the tabs until
    // it has ended.
    animStat_ = ANIM_OPEN;
}

void PictureBookPop::play_loop() {
    // 1., 2. The pending button; the achievements badge, also while closed.
    int code = buttonFlg;
    // Cleared before any early return, so a press made during an animation or under a child popup
    // is dropped and does not take effect later.
    buttonFlg = 0;
    if (SaveDataManager* s = pbook::save(); badge && s) badge->visible = s->isObjectiveUnConfirmedEvenOne();
    // 3. Nothing more while the popup's own animation plays.
    if (isPlaying()) return;
    // 4. The selected list scrolls.
    if (selectedTab_ >= 1 && selectedTab_ <= 3 && scrollers[selectedTab_]) scrollers[selectedTab_]->play_loop();
    // The book's own close button shows only while no popup of its own lies over it (it would show through
    // their backgrounds beside their own close buttons).
    auto open = [](const std::shared_ptr<BasePop>& p) { return p && p->stat() > 0; };
    if (closeButton && _stat > 0)
        closeButton->visible =
            !(open(menuDetailPop) || open(peasonDetailPop) || open(subStoryPop) || open(adFailurePop));
    if (open(peasonDetailPop)) peasonDetailPop->showCloseButton(!(open(subStoryPop) || open(adFailurePop)));
    // 5. to 8. The child popups, modal in this order.
    if (menuDetailPop && menuDetailPop->stat() > 0) {
        menuDetailPop->play_loop();
        return;
    }
    if (adFailurePop && adFailurePop->stat() > 0) {
        adFailurePop->play_loop();
        return;
    }
    if (subStoryPop && subStoryPop->stat() > 0) {
        subStoryPop->play_loop();
        if (subStoryPop->notifyParentSubView > 0) {
            // Cleared before the video is requested, so one press asks for one video.
            subStoryPop->notifyParentSubView = 0;
            startSubStoryVideo();
        }
        return;
    }
    if (peasonDetailPop && peasonDetailPop->stat() > 0) {
        peasonDetailPop->play_loop();
        if (!peasonDetailPop->parentNotifyStoryStart.empty()) {
            // Copied before the clear, since the tag is still needed below. A tap that does not
            // count loses its tag here and is not tried again.
            const std::string tag = peasonDetailPop->parentNotifyStoryStart;
            peasonDetailPop->parentNotifyStoryStart.clear();
            if (selectedTab_ == TAB_PERSON && tapCounts()) {
                if (tag.find("_sub") != std::string::npos) {
                    openSubStoryPrompt(tag);
                } else {
                    parentNotifyStoryStart = tag;
                }
            }
        }
        return;
    }
    // 9. Menu rows.
    for (int i = 1; i <= menuCount_; ++i) {
        auto& row = menuRows[i];
        if (!row || row->notifyParentDetailOpen <= 0) continue;
        if (selectedTab_ == TAB_MENU && tapCounts()) {
            if (!menuDetailPop) {
                menuDetailPop = MenuDetailPop::create();
                addChild(menuDetailPop);
            }
            menuDetailPop->changeMenuDetail(row->rowNo());
            menuDetailPop->popOpen();
            show(closeButton, false);
        }
        row->notifyParentDetailOpen = 0;
        break;
    }
    // 10. Story rows.
    for (int i = 1; i <= storyCount_; ++i) {
        auto& row = storyRows[i];
        if (!row || row->parentNotifyLookFlg <= 0) continue;
        if (selectedTab_ == TAB_STORY && tapCounts()) {
            // Rebuilds the tag from the row's numbers: year 3 and progress 2 give "3_2", and a sub
            // story "3_2_sub".
            std::string tag = std::to_string(row->storyYear) + "_" + std::to_string(row->storyProgress);
            if (row->isSub) {
                openSubStoryPrompt(tag + "_sub");
            } else {
                parentNotifyStoryStart = tag;
            }
        }
        row->parentNotifyLookFlg = 0;
        break;
    }
    // 11. Person cells.
    for (int i = 1; i <= personCount_; ++i) {
        auto& cell = personCells[i];
        if (!cell || cell->notifyParentDetailOpen <= 0) continue;
        if (selectedTab_ == TAB_PERSON && tapCounts()) {
            if (!peasonDetailPop) {
                peasonDetailPop = PeasonDetailPop::create();
                addChild(peasonDetailPop);
            }
            peasonDetailPop->changePeasonDetail(cell->rowNo());
            peasonDetailPop->popOpen();
            show(closeButton, false);
        }
        cell->notifyParentDetailOpen = 0;
        break;
    }
    // 12. The achievements panel.
    if (selectedTab_ == TAB_OBJECTIVE && objective) objective->play_loop();
    // 13. The dialog slides in; presses wait for it.
    if (animStat_ == ANIM_OPEN) {
        dialogAnimHelper->play_loop();
        if (!dialogAnimHelper->isMove()) animStat_ = ANIM_NONE;
        return;
    }
    // 14. Close or change the tab.
    if (_stat == 0) return;
    if (code == BUTTON_CLOSE) {
        closeCommon();
        _notifyParentAdActivate = 1;
        show(dialogMC, false);
        show(closeButton, false);
    } else if (code >= 1 && code <= TAB_MAX) {
        changeTab(code);
    }
}

// Brings every list in line with the save data, on opening and on each change of tab. The story
// achievement is granted first, once as many scenarios are watched as the chronology has rows, so
// that reloadObjective further down already sees it.
void PictureBookPop::listUpdate() {
    Tables* t = pbook::tables();
    SaveDataManager* s = pbook::save();
    if (t && s && !s->isObjective(Tables::OBJECTIVE_STORY_CLEAR) &&
        s->scenarioWatchedNum() >= t->getScenarioChronologyMax())
        s->objectiveEnable(Tables::OBJECTIVE_STORY_CLEAR);
    for (int i = 1; i <= menuCount_; ++i)
        if (menuRows[i]) menuRows[i]->changeMenu(i);
    for (int i = 1; i <= storyCount_; ++i)
        if (storyRows[i]) storyRows[i]->checkReleased();
    for (int i = 1; i <= personCount_; ++i)
        if (personCells[i]) personCells[i]->changePerson(i);
    if (objective) objective->reloadObjective();
    if (peasonDetailPop) peasonDetailPop->listReload();
}

// Rows count from 1. A number outside the range gives null, as does every number after remove,
// which sets the counts to 0.
std::shared_ptr<ListMenuMC> PictureBookPop::menuRow(int i) const {
    return i >= 1 && i <= menuCount_ ? menuRows[i] : nullptr;
}
std::shared_ptr<ListPersonMC> PictureBookPop::personCell(int i) const {
    return i >= 1 && i <= personCount_ ? personCells[i] : nullptr;
}
std::shared_ptr<ListStoryMC> PictureBookPop::storyRow(int i) const {
    return i >= 1 && i <= storyCount_ ? storyRows[i] : nullptr;
}
std::shared_ptr<ListStorySeparationMC> PictureBookPop::header(int i) const {
    return i >= 1 && i <= headerCount_ ? headers[i] : nullptr;
}

// Takes the book apart from the inside out: the rows go before their containers, and masks and
// scrollers are released while the tab still holds its container. BasePop::remove comes last, when
// nothing here needs the dialog any more.
void PictureBookPop::remove() {
    removeEventListener(rt::Ev::MOUSE_DOWN, "pictureBookTouch");
    removeEventListener(rt::Ev::MOUSE_UP, "pictureBookTouch");
    if (dialogAnimHelper) dialogAnimHelper->remove();
    dialogAnimHelper.reset();
    if (objective) objective->remove();
    objective.reset();
    for (auto& r : menuRows)
        if (r) r->remove();
    for (auto& h : headers)
        if (h) h->remove();
    for (auto& r : storyRows)
        if (r) r->remove();
    for (auto& c : personCells)
        if (c) c->remove();
    menuRows.clear();
    headers.clear();
    storyRows.clear();
    personCells.clear();
    // The counts must fall together with the vectors, because the loops in play_loop and
    // listUpdate and the row getters rely on them as bounds.
    menuCount_ = storyCount_ = headerCount_ = personCount_ = 0;
    storySpacer = nullptr;
    auto m = main.lock();
    for (int i = 1; i <= TAB_MAX; ++i) {
        if (m && m->buttonManager && tabs[i].button) m->buttonManager->removeEventListenerSingle(tabs[i].button);
        if (tabs[i].container) tabs[i].container->setMask(nullptr);
        if (i <= 3 && scrollers[i]) {
            scrollers[i]->_remove();
            scrollers[i].reset();
        }
        tabs[i] = Tab{};
    }
    for (const auto& child :
         std::initializer_list<std::shared_ptr<BasePop>>{menuDetailPop, peasonDetailPop, subStoryPop, adFailurePop})
        if (child) child->remove();
    menuDetailPop.reset();
    peasonDetailPop.reset();
    subStoryPop.reset();
    adFailurePop.reset();
    mc_selectedTab = badge = nullptr;
    BasePop::remove();
}

// Ties the library symbols to their classes, including those the rows and child popups are built
// from. The book and its prompt are registered under the same SYMBOL their create methods pass to
// createPop, so this belongs before the first create.
void registerPictureBookClasses() {
    CookingMC::registerClass();
    GuestWalkMC::registerClass();
    registerPictureBookRowClasses();
    registerObjectiveClasses();
    registerTestTimeClasses();
    TitleMC::registerClass();  // the radio scene's year plate and bubbles
    RadioBubbleMC::registerClass();
    auto& lib = rt::Library::instance();
    lib.registerClass<PictureBookPop>(PictureBookPop::SYMBOL);
    lib.registerClass<PictureBookSubStoryPop>(PictureBookSubStoryPop::SYMBOL);
    lib.registerClass<MenuDetailPop>(MenuDetailPop::SYMBOL);
    lib.registerClass<PeasonDetailPop>(PeasonDetailPop::SYMBOL);
}

}  // namespace game
