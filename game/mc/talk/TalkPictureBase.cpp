/*
 * Runs the moving parts of a story picture: persons and plates that fade, and a black or white
 * cover that closes over the scene and opens again. checkPrearrangedMc has to run first, since it
 * finds the placed children and builds the tables indexed by slot number. The start methods set up
 * a fade, and each call of play_loop carries it one step further. A cover goes first, then persons
 * leaving, then a pause, then persons arriving. scenarioSkipping jumps to the end of whatever is
 * running, and remove empties the tables.
 */
#include "mc/talk/TalkPictureBase.h"

#include "common/SplitText.h"
#include <algorithm>

#include "Main.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Tutility.h"
#include "mc/common/CookingMC.h"
#include "mc/talk/StorySound.h"

namespace game {

namespace {
// One more than the highest slot, so that the tables are indexed by the slot number itself; entry
// 0 stays unused.
constexpr int SLOTS = TalkPictureBase::KEY_PERSON_MAX + 1;
// Change of alpha per step: a cover needs about 50 steps to close and as many to open.
constexpr double COVER_STEP = 0.02;
}  // namespace

TalkPictureBase::TalkPictureBase() = default;
TalkPictureBase::~TalkPictureBase() = default;

void TalkPictureBase::construct() {
    main = Main::getInstance();
    Tutility::toEnabled(this, false);
}

int TalkPictureBase::fps() const {
    auto m = main.lock();
    // Falls back to 24 when the root object is gone or has no positive rate, so the fade lengths
    // derived from it are never zero.
    return m && m->fps > 0 ? m->fps : 24;
}

bool TalkPictureBase::hasSlot(int n) const {
    // tablesMade is tested first because the tables are empty before checkPrearrangedMc and after
    // remove, and indexing them then would be out of bounds.
    return tablesMade && n >= 1 && n <= KEY_PERSON_MAX && keyPersons[n] != nullptr;
}

rt::DisplayObjectPtr TalkPictureBase::keyPerson(int n) const {
    return tablesMade && n >= 1 && n <= KEY_PERSON_MAX ? keyPersons[n] : nullptr;
}
rt::DisplayObjectPtr TalkPictureBase::cook(int n) const {
    return tablesMade && n >= 1 && n <= KEY_PERSON_MAX ? cooks[n] : nullptr;
}
int TalkPictureBase::cookNo(int n) const { return tablesMade && n >= 1 && n <= KEY_PERSON_MAX ? cookNos[n] : 0; }

void TalkPictureBase::checkPrearrangedMc() {
    keyPersons.assign(SLOTS, nullptr);
    cooks.assign(SLOTS, nullptr);
    cookNos.assign(SLOTS, 0);
    charFadeFlgs.assign(SLOTS, ANIM_NONE);
    charaFadeSpeeds.assign(SLOTS, 0);
    charaFadeCnts.assign(SLOTS, 0);
    charaFadeMaxs.assign(SLOTS, 0);
    tablesMade = true;
    for (int n = 1; n <= KEY_PERSON_MAX; ++n) {
        keyPersons[n] = getChildByName("mc_keyPerson" + std::to_string(n));
        cooks[n] = getChildByName("mc_cook_" + std::to_string(n));
    }
    masterMC = getChildByName("mc_master");
    diradMC = getChildByName("mc_dirad");
    // The master and Dirad share the table with the key persons under their own numbers, so the
    // show, hide and fade methods work for them without special cases.
    if (masterMC) keyPersons[MASTER_NO] = masterMC;
    if (diradMC) keyPersons[DIRAD_NO] = diradMC;
    fadeBlackMC = getChildByName("mc_fadeBlack");
    fadeWhiteMC = getChildByName("mc_fadeWhite");
    spotlightMC = getChildByName("mc_spotlight");
    for (auto& c : {fadeBlackMC, fadeWhiteMC, spotlightMC})
        if (c) c->visible = false;
    // Hides the persons and plates as placed. The two calls after it bring back only those behind
    // the counter; the others wait for a later call to show them.
    keyPersonAllHide();
    changeKeyPersonDisp(MASTER_NO);
    changeKeyPersonDisp(DIRAD_NO);
}

void TalkPictureBase::changeKeyPersonDisp(int n) {
    if (!hasSlot(n)) return;
    keyPersons[n]->visible = true;
    if (cooks[n]) cooks[n]->visible = true;
}

void TalkPictureBase::setCookNo(int personNo, int cookNo) {
    // Dish number 0 means no dish, so the plate stays as it is, which after checkPrearrangedMc is
    // hidden.
    if (cookNo == 0 || !tablesMade || personNo < 1 || personNo > KEY_PERSON_MAX || !cooks[personNo]) return;
    if (auto plate = std::dynamic_pointer_cast<CookingMC>(cooks[personNo]))
        plate->changeCookEdgeBmpButtom(cookNo, COOK_SCALE);
    cookNos[personNo] = cookNo;
    cooks[personNo]->visible = true;
}

void TalkPictureBase::keyPersonAllDisp() {
    if (!tablesMade) return;
    for (int n = 1; n <= KEY_PERSON_MAX; ++n)
        if (keyPersons[n]) keyPersons[n]->setAlpha(1), keyPersons[n]->visible = true;
}

void TalkPictureBase::keyPersonAllHide() {
    if (!tablesMade) return;
    for (int n = 1; n <= KEY_PERSON_MAX; ++n) {
        if (keyPersons[n]) keyPersons[n]->setAlpha(1), keyPersons[n]->visible = false;
        if (cooks[n]) cooks[n]->setAlpha(1), cooks[n]->visible = false;
    }
}

void TalkPictureBase::keyPersonIndividualDisp(int n) {
    if (hasSlot(n)) keyPersons[n]->setAlpha(1), keyPersons[n]->visible = true;
}
void TalkPictureBase::keyPersonIndividualHide(int n) {
    if (hasSlot(n)) keyPersons[n]->setAlpha(1), keyPersons[n]->visible = false;
}

void TalkPictureBase::dispCook(int n) {
    if (tablesMade && n >= 1 && n <= KEY_PERSON_MAX && cooks[n]) cooks[n]->visible = true;
}
void TalkPictureBase::hideCook(int n) {
    if (tablesMade && n >= 1 && n <= KEY_PERSON_MAX && cooks[n]) cooks[n]->visible = false;
}
void TalkPictureBase::dispSpotlight() {
    if (spotlightMC) spotlightMC->visible = true;
}
void TalkPictureBase::hideSpotlight() {
    if (spotlightMC) spotlightMC->visible = false;
}

// Callers check hasSlot first, since n is used here without a test. The fade lasts one second: at
// 24 frames the alpha changes by 1/24 a step. A fade in starts from 0, a fade out from the current
// alpha.
void TalkPictureBase::startCharFade(int n, bool in) {
    const int len = fps();
    charFadeFlgs[n] = in ? ANIM_CHAR_DISP : ANIM_CHAR_HIDE;
    charaFadeMaxs[n] = len;
    charaFadeCnts[n] = 0;
    charaFadeSpeeds[n] = (in ? 1.0 : -1.0) / len;
    if (in) {
        keyPersons[n]->setAlpha(0);
        keyPersons[n]->visible = true;
    }
}

void TalkPictureBase::startCharExit(int n) {
    if (!hasSlot(n)) return;
    startCharFade(n, false);
    StorySound::playSE("SE_DOOR_OPEN");
}
void TalkPictureBase::startCharLeave(int n) {
    if (hasSlot(n)) startCharFade(n, false);
}
void TalkPictureBase::startCharEnterShop(int n) {
    if (!hasSlot(n)) return;
    startCharFade(n, true);
    // The door is not heard yet. play_loop sounds it when the fade in really begins, which may be
    // later if someone is still leaving; startCharExit sounds it at once.
    doorOpenEnterShopFlg = 1;
}
void TalkPictureBase::startCharSit(int n) {
    if (hasSlot(n)) startCharFade(n, true);
}

void TalkPictureBase::startFadeAnim(const std::string& tag) {
    const std::vector<std::string> parts = splitText(tag, '_');
    if (parts[0].find("fade") == std::string::npos) return;
    const std::string colour = parts.size() > 1 ? parts[1] : "";
    // "fade_b_3" picks the black cover and the number 3. With another colour, or if the picture
    // lacks that cover, there is nothing to draw, but the phases still run for their usual time.
    fadeAnimMC = colour == "w" ? fadeWhiteMC : colour == "b" ? fadeBlackMC : nullptr;
    fadeAlpha = 0;
    fadeRunning = true;
    if (fadeAnimMC) {
        fadeAnimMC->setAlpha(0);
        fadeAnimMC->visible = true;
    }
    fadeAnimNo = parts.size() > 2 ? std::atoi(parts[2].c_str()) : 0;
    animStat_ = ANIM_FADE_IN;
    // Called last, when the cover, the number and the phase are already set and can be read.
    fadeAnimStart();
}

void TalkPictureBase::fadeAnimEnd() {
    fadeAnimNo = 0;
    if (fadeAnimMC) {
        fadeAnimMC->setAlpha(1);
        fadeAnimMC->visible = false;
    }
    fadeAnimMC = nullptr;
    fadeRunning = false;
    animStat_ = ANIM_NONE;
}

void TalkPictureBase::play_loop() {
    if (animStat_ == ANIM_FADE_IN) {
        // Each cover phase returns early, so the persons' fades stand still until the cover has
        // gone.
        fadeAlpha = std::min(1.0, fadeAlpha + COVER_STEP);
        if (fadeAnimMC) fadeAnimMC->setAlpha(fadeAlpha);
        // The small tolerance absorbs rounding in the repeated additions of 0.02. The switch
        // happens here, once the cover is fully closed, so the change of scene is hidden behind
        // it.
        if (fadeAlpha >= 1 - 1e-9) {
            fadeAnimSwitching();
            fadeDelayCnt = 0;
            animStat_ = ANIM_FADE_DELAY;
        }
        return;
    }
    if (animStat_ == ANIM_FADE_DELAY) {
        // One and a half seconds: 36 steps at 24 frames.
        if (++fadeDelayCnt >= static_cast<int>(fps() * 1.5)) {
            fadeDelayCnt = 0;
            animStat_ = ANIM_FADE_OUT;
        }
        return;
    }
    if (animStat_ == ANIM_FADE_OUT) {
        fadeAlpha = std::max(0.0, fadeAlpha - COVER_STEP);
        if (fadeAnimMC) fadeAnimMC->setAlpha(fadeAlpha);
        if (fadeAlpha <= 1e-9) fadeAnimEnd();
        return;
    }
    if (!tablesMade) return;
    bool fadedOut = false;
    for (int n = 1; n <= KEY_PERSON_MAX; ++n) {
        if (charFadeFlgs[n] != ANIM_CHAR_HIDE || !keyPersons[n] || charaFadeMaxs[n] == 0) continue;
        fadedOut = true;
        // Set again on every step of a fade out, so the pause is counted from the end of the last
        // one: 36 steps at 24 frames.
        charDispDelay = static_cast<int>(fps() * 1.5);
        ++charaFadeCnts[n];
        if (cooks[n]) cooks[n]->setAlpha(std::clamp(cooks[n]->alpha() + charaFadeSpeeds[n], 0.0, 1.0));
        keyPersons[n]->setAlpha(std::clamp(keyPersons[n]->alpha() + charaFadeSpeeds[n], 0.0, 1.0));
        if (charaFadeCnts[n] >= charaFadeMaxs[n]) {
            // A length of 0 marks the slot as idle, and both loops skip it.
            charaFadeMaxs[n] = 0;
            if (cooks[n]) cooks[n]->setAlpha(1), cooks[n]->visible = false;
            keyPersons[n]->setAlpha(1);
            keyPersons[n]->visible = false;
            charFadeFlgs[n] = ANIM_NONE;
        }
    }
    // Arrivals wait while anyone is still leaving, so that a newcomer does not appear over the
    // person who goes.
    if (fadedOut) return;
    if (charDispDelay > 0) {
        --charDispDelay;
        return;
    }
    for (int n = 1; n <= KEY_PERSON_MAX; ++n) {
        if (charFadeFlgs[n] != ANIM_CHAR_DISP || !keyPersons[n] || charaFadeMaxs[n] == 0) continue;
        if (doorOpenEnterShopFlg == 1) {
            // Cleared at the first arrival, so several persons who enter together sound the door
            // once.
            doorOpenEnterShopFlg = 0;
            StorySound::playSE("SE_DOOR_OPEN");
        }
        ++charaFadeCnts[n];
        if (cooks[n]) cooks[n]->setAlpha(std::clamp(cooks[n]->alpha() + charaFadeSpeeds[n], 0.0, 1.0));
        keyPersons[n]->setAlpha(std::clamp(keyPersons[n]->alpha() + charaFadeSpeeds[n], 0.0, 1.0));
        if (charaFadeCnts[n] >= charaFadeMaxs[n]) {
            charaFadeMaxs[n] = 0;
            keyPersons[n]->setAlpha(1);
            charFadeFlgs[n] = ANIM_NONE;
        }
    }
}

void TalkPictureBase::scenarioSkipping() {
    if (tablesMade) {
        // Puts each running fade straight into its end state: those leaving are hidden together
        // with their plates, those arriving are fully shown. Alpha goes back to 1 in both cases,
        // so a later show does not find a half faded person.
        std::fill(charaFadeMaxs.begin(), charaFadeMaxs.end(), 0);
        charDispDelay = 0;
        doorOpenEnterShopFlg = 0;
        for (int n = 1; n <= KEY_PERSON_MAX; ++n) {
            if (charFadeFlgs[n] == ANIM_CHAR_HIDE) {
                if (keyPersons[n]) keyPersons[n]->setAlpha(1), keyPersons[n]->visible = false;
                if (cooks[n]) cooks[n]->setAlpha(1), cooks[n]->visible = false;
                charFadeFlgs[n] = ANIM_NONE;
            } else if (charFadeFlgs[n] == ANIM_CHAR_DISP) {
                if (keyPersons[n]) keyPersons[n]->setAlpha(1), keyPersons[n]->visible = true;
                charFadeFlgs[n] = ANIM_NONE;
            }
        }
    }
    if (animStat_ >= ANIM_FADE_IN && animStat_ <= ANIM_FADE_OUT) {
        // A cover cut short while closing has not switched the scene yet, so it is done here. In
        // the later phases this is a second call, which fadeAnimSwitching has to bear.
        fadeAnimSwitching();
        fadeAnimEnd();
    }
    animStat_ = ANIM_NONE;
    StorySound::stopSE("SE_DOOR_OPEN");
}

void TalkPictureBase::holdPlatesUntilServed() {
    heldPlates.clear();
    for (int n = 1; n < static_cast<int>(cooks.size()); ++n) {
        // Only visible plates are noted, so serveDish does not bring up a plate that had no dish.
        if (!cooks[n] || !cooks[n]->visible) continue;
        heldPlates.push_back(n);
        hideCook(n);
    }
}

void TalkPictureBase::serveDish() {
    for (int n : heldPlates) dispCook(n);
    // Emptied after serving, so a second plate effect changes nothing.
    heldPlates.clear();
}

void TalkPictureBase::effectPlayed(const std::string& tag) {
    if (tag == "SE_PLACE_PLATE") serveDish();
    // "SE_CAMERA" shows the child "mc_on_SE_CAMERA"; an effect without such a prop is ignored.
    if (auto prop = getChildByName("mc_on_" + tag)) prop->visible = true;
}

bool TalkPictureBase::isCharaHideAnim() const {
    if (animStat_ > ANIM_NONE) return true;
    if (!tablesMade) return false;
    for (int n = 1; n <= KEY_PERSON_MAX; ++n)
        if (charFadeFlgs[n] == ANIM_CHAR_HIDE || charFadeFlgs[n] == ANIM_CHAR_DISP) return true;
    return false;
}

void TalkPictureBase::remove() {
    if (tablesMade) {
        for (auto& c : cooks) {
            // A CookingMC plate has a remove of its own, so it is told apart from plain children,
            // which go to the disposer.
            if (auto plate = std::dynamic_pointer_cast<CookingMC>(c))
                plate->remove();
            else if (c)
                McInBmpDisposer().deleteDisplayObject(c);
        }
    }
    keyPersons.clear();
    cooks.clear();
    cookNos.clear();
    charFadeFlgs.clear();
    charaFadeSpeeds.clear();
    charaFadeCnts.clear();
    charaFadeMaxs.clear();
    // From here on the slot methods and play_loop do nothing until checkPrearrangedMc runs again.
    tablesMade = false;
    masterMC = diradMC = fadeBlackMC = fadeWhiteMC = spotlightMC = fadeAnimMC = nullptr;
    McInBmpDisposer().deleteDisplayObject(shared_from_this());
}

}  // namespace game
