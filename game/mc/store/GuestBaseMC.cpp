#include "mc/store/GuestBaseMC.h"

#include "Main.h"
#include "Tables.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "lib/SaveDataManager.h"
#include "rt/library.h"

namespace game {

void GuestBaseMC::construct() {
    while (numChildren() > 0) removeChildAt(0);
    anim = std::make_unique<AnimHelperManager>();
    mouseEnabled = false;
    mouseChildren = false;
    visible = false;
    animStat_ = ANIM_NONE;
    stop();
}

std::string GuestBaseMC::characterClipName(int guestNo, int guestYear, const std::string& kind,
                                           const std::function<bool(const std::string&)>& exists) {
    const std::string fallback = "CHAR_ANIM_2_1982" + kind;
    if (guestNo >= MOB_BORDER) {
        std::string own = "CHAR_ANIM_" + std::to_string(guestNo) + kind;
        if (exists(own)) return own;
    } else if (guestNo > 0) {
        // A year from the save data bounds the search; a year before 1982 (or far ahead) searches nothing.
        int from = std::min(guestYear, Tables::LAST_YEAR + 100);
        for (int y = from; y >= Tables::BASE_YEAR; --y) {
            std::string n = "CHAR_ANIM_" + std::to_string(guestNo) + "_" + std::to_string(y) + kind;
            if (exists(n)) return n;
        }
    }
    return exists(fallback) ? fallback : "";
}

bool GuestBaseMC::showClip(const std::string& name) {
    if (name.empty()) return false;
    auto it = animCharactars.find(name);
    if (it == animCharactars.end()) {
        auto& lib = rt::Library::instance();
        if (!lib.has(name)) return false;
        auto mc = lib.createAs<rt::MovieClip>(name);
        if (!mc) return false;
        // A figure meets a new guest every visit: over the years the cache would keep a clip (and its pixels) of
        // every character it ever showed. Past the bound the clips of earlier guests go.
        if (animCharactars.size() >= CLIP_CACHE_MAX) {
            for (auto& [n, c] : animCharactars) McInBmpDisposer{}.deleteDisplayObject(c);
            animCharactars.clear();
            shownName.clear();
        }
        mc->mouseEnabled = false;
        mc->mouseChildren = false;
        addChild(mc);
        it = animCharactars.emplace(name, mc).first;
    }
    hideAllClips();
    shownName = name;
    it->second->visible = true;
    return true;
}

bool GuestBaseMC::showGuestClip(const std::string& kind) {
    auto& lib = rt::Library::instance();
    return showClip(characterClipName(guestNo_, guestYear_, kind, [&](const std::string& n) { return lib.has(n); }));
}

std::shared_ptr<rt::MovieClip> GuestBaseMC::shownClip() const {
    auto it = animCharactars.find(shownName);
    return it == animCharactars.end() ? nullptr : it->second;
}

void GuestBaseMC::clipPlayFrom1() {
    if (auto c = shownClip()) c->gotoAndPlay(1);
}
void GuestBaseMC::clipShowFrame1() {
    if (auto c = shownClip()) c->gotoAndStop(1);
}
void GuestBaseMC::clipStep(int n) {
    if (auto c = shownClip()) c->stepFrame(n);
}
void GuestBaseMC::clipPlayLabel(const std::string& label) {
    if (auto c = shownClip()) {
        if (c->frameOfLabel(label) > 0)
            c->gotoAndPlay(label);
        else
            c->gotoAndPlay(1);  // a clip without the label plays from its start
    }
}
void GuestBaseMC::clipStop() {
    if (auto c = shownClip()) c->stop();
}
void GuestBaseMC::hideAllClips() {
    for (auto& [n, c] : animCharactars) {
        c->gotoAndStop(1);
        c->visible = false;
    }
}

void GuestBaseMC::remove() {
    try {
        if (anim) anim->remove();
        for (auto& [n, c] : animCharactars) McInBmpDisposer{}.deleteDisplayObject(c);
        animCharactars.clear();
        McInBmpDisposer{}.deleteDisplayObject(shared_from_this());
    } catch (...) {}
}

void GuestBaseMC::setGuestInfo(int seatNo) {
    guestSeatNo_ = seatNo;
    auto m = Main::getInstance();
    if (m && m->saveDataManager) {
        guestNo_ = m->saveDataManager->getSeatingGuestNo(seatNo);
        guestYear_ = m->saveDataManager->getSeatingGuestPeriod(seatNo);
        orderCook_ = m->saveDataManager->getSeatingGuestOrderCooking(seatNo);
    }
    guestDisp();
    hurryFlg = 0;
}

void GuestBaseMC::leavingSeat() {
    auto m = Main::getInstance();
    if (m && m->saveDataManager) {
        auto& s = *m->saveDataManager;
        // The save may have moved on without this figure (a year change clears the guests who had eaten while
        // their figures still eat): clear the seat only while it holds this very guest, served.
        if (guestSeatNo_ > 0 && s.getSeatingGuestNo(guestSeatNo_) == guestNo_ && guestNo_ > 0 &&
            s.getSeatingGuestEatedCooking(guestSeatNo_))
            s.resetGuestSeating(guestSeatNo_);
    }
    if (m && m->pro) m->pro->playGuestResetSe();
    guestHide();
}

void GuestBaseMC::guestHide() {
    visible = false;
    animStat_ = ANIM_NONE;
    hideAllClips();
}

void GuestBaseMC::guestDisp() {
    visible = true;
    scaleX = 1;
    scaleY = 1;
    mouseEnabled = false;
    mouseChildren = false;
}

double GuestBaseMC::getBallooneDispPosY() const {
    auto c = shownClip();
    if (!c) return 0;
    return y + c->getBounds(this).y;
}

// Plays the meal and marks the seat eating in the play state.
void GuestBaseMC::startEat() {
    animStat_ = ANIM_EAT;
    clipPlayFrom1();
    auto m = Main::getInstance();
    if (m && m->saveDataManager && guestSeatNo_ > 0) m->saveDataManager->setGuestEat(guestSeatNo_);
}

void GuestBaseMC::startEatKeyPerson() {
    auto m = Main::getInstance();
    if (m && m->saveDataManager && guestSeatNo_ > 0) m->saveDataManager->setGuestEat(guestSeatNo_);
}

}  // namespace game
