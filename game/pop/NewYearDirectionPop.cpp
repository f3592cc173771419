/*
 * Splits the banner into an arming call and a starting call: openMoveSet shows the clip, parks the
 * tag, picks the greeting and sets up the slide, and animStart writes the year and lets play_loop
 * run. play_loop goes from the slide through the greeting's fade-in to the wait for a tap and the
 * fade-out, which finishes in endStep. The click listener only sets tapFlg, and the owner learns
 * of the tap and of the end through two separate flags.
 */
#include "pop/NewYearDirectionPop.h"

#include "Main.h"
#include "Tables.h"
#include "common/MyUtil.h"
#include "lib/AnimHelper/AnimHelperManager.h"
#include "lib/McInBmpDisposer.h"
#include "lib/SaveDataManager.h"
#include "lib/SoundMaster.h"
#include "pop/PopParts.h"
#include "pop/ScreenPops.h"
#include "rt/library.h"
#include "system/MyClickManager.h"

namespace game {

namespace {
constexpr int OPENING_YEAR = 1982;
}

const std::string& NewYearDirectionPop::lastMsg() {
    static const std::string s = "開店してから@年目になりました。##あっという間でしたね。";
    return s;
}

const std::array<std::string, 5>& NewYearDirectionPop::randMsgs() {
    static const std::array<std::string, 5> a = {
        "開店してから@年目になりました。##今年はどんな1年になるでしょうか。",
        "開店してから@年目になりました。##今年も1年がんばりましょう。",
        "開店してから@年目になりました。##今年も1年よろしくお願いします。",
        "開店してから@年目になりました。##今年の目標は決まりましたか？",
        "開店してから@年目になりました。##1年ってあっという間ですね。",
    };
    return a;
}

// A pattern that lacks a mark keeps its text at that point. Level 3 turns "@年目##あっという間" into
// "3年目", a line break and "あっという間".
std::string NewYearDirectionPop::greetingFor(const std::string& pattern, int yearLevel) {
    std::string s = pattern;
    if (auto at = s.find("##"); at != std::string::npos) s.replace(at, 2, "\n");
    if (auto at = s.find('@'); at != std::string::npos) s.replace(at, 1, std::to_string(yearLevel));
    return s;
}

std::shared_ptr<NewYearDirectionPop> NewYearDirectionPop::create() {
    auto& lib = rt::Library::instance();
    lib.registerClass<NewYearDirectionPop>(SYMBOL);
    auto clip = lib.findSymbol(SYMBOL) ? lib.createAs<NewYearDirectionPop>(SYMBOL) : nullptr;
    // With no such symbol in the library a bare clip is made. construct uses shared_from_this, so
    // it has to run after make_shared and could not be called from the constructor.
    if (!clip) {
        clip = std::make_shared<NewYearDirectionPop>();
        clip->construct();
    }
    return clip;
}

NewYearDirectionPop::NewYearDirectionPop() = default;
NewYearDirectionPop::~NewYearDirectionPop() = default;

void NewYearDirectionPop::construct() {
    mc_tag = getChildByName("mc_tag");
    txt_eraName = childOf(mc_tag, "txt_eraName");
    txt_eraChristian = childOf(mc_tag, "txt_eraChristian");
    txt_msg = getChildByName("txt_msg");
    for (auto* t : {&txt_eraName, &txt_eraChristian, &txt_msg})
        if (*t) (*t)->mouseEnabled = false;
    if (mc_tag) defaultTagPosX = mc_tag->x;
    lastMsgStr = lastMsg();
    randMsgArr.assign(randMsgs().begin(), randMsgs().end());
    tagAnimHelper = std::make_unique<AnimHelperManager>();
    // endStep sets the rest state, hidden and opaque. It also raises parentAnimEnd, so that flag
    // is already 1 before a banner has run.
    endStep();
    if (auto m = Main::getInstance(); m && m->myClickManager) {
        std::weak_ptr<NewYearDirectionPop> self = std::static_pointer_cast<NewYearDirectionPop>(shared_from_this());
        m->myClickManager->addEventListener(shared_from_this(), [self](rt::Event&) {
            if (auto s = self.lock()) s->tapFlg = 1;
        });
    }
}

void NewYearDirectionPop::openMoveSet() {
    auto m = Main::getInstance();
    visible = true;
    x = 0;
    y = 0;
    if (mc_tag) mc_tag->x = TAG_PARK_X;
    if (txt_msg) txt_msg->visible = false;
    auto sd = m ? m->saveDataManager : nullptr;
    const int period = sd ? sd->getPeriod() : OPENING_YEAR;
    std::string pattern = lastMsgStr;
    // Years before Tables::LAST_YEAR draw a random greeting; from that year on the closing one
    // stays. With five greetings the index bounds are 0 and 4.
    if (period < Tables::LAST_YEAR && !randMsgArr.empty())
        pattern = randMsgArr[static_cast<size_t>(MyUtil::xGetRandom(0, static_cast<int>(randMsgArr.size()) - 1))];
    setFieldText(txt_msg, greetingFor(pattern, sd ? sd->yearLevel() : 0));
    // The move is only set up here. tagAnimHelper is stepped in ANIM_MOVE alone, so the tag stays
    // parked until animStart.
    if (mc_tag) tagAnimHelper->setMoveEasing(mc_tag, defaultTagPosX, mc_tag->y);
}

void NewYearDirectionPop::animStart() {
    // A running banner, its fade-out included, ignores a second start.
    if (isAnim()) return;
    animStat = ANIM_MOVE;
    auto m = Main::getInstance();
    const int period = m && m->saveDataManager ? m->saveDataManager->getPeriod() : OPENING_YEAR;
    setFieldText(txt_eraName, m && m->dataTable ? m->dataTable->getAdToEraName(period) : std::string());
    setFieldText(txt_eraChristian, std::to_string(period) + "年");
    if (m && m->soundMaster) m->soundMaster->playSE("SE_PAPER_FRIP");
}

void NewYearDirectionPop::play_loop() {
    // A tap is taken and cleared in each step, so it is lost unless the state is ANIM_TAP by then.
    const int tap = tapFlg;
    tapFlg = 0;
    auto m = Main::getInstance();
    const int fps = m ? m->fps : 24;
    switch (animStat) {
        case ANIM_MOVE:
            tagAnimHelper->play_loop();
            if (!tagAnimHelper->isMove()) {
                animDelayCnt = 0;
                fadeCnt = 0;
                if (txt_msg) {
                    txt_msg->visible = true;
                    txt_msg->setAlpha(0);
                }
                animStat = ANIM_TAP_DELAY;
            }
            break;
        case ANIM_TAP_DELAY:
            ++animDelayCnt;
            if (fadeCnt < GREETING_FADE_IN_FRAMES) ++fadeCnt;
            if (txt_msg) txt_msg->setAlpha(double(fadeCnt) / GREETING_FADE_IN_FRAMES);
            // Either condition can be the later one: at 24 fps the fade is done at step 20 and
            // taps count after step 24, while at 12 fps the 20-step fade decides.
            if (animDelayCnt >= fps && fadeCnt >= GREETING_FADE_IN_FRAMES) animStat = ANIM_TAP;
            break;
        case ANIM_TAP:
            if (tap == 1) {
                animStat = ANIM_CLOSE;
                fadeCnt = 0;
                // Raised at the tap, 20 steps ahead of parentAnimEnd, which waits for endStep.
                parentNotifyClose = 1;
            }
            break;
        case ANIM_CLOSE:
            ++fadeCnt;
            if (txt_msg) txt_msg->setAlpha(1 - double(fadeCnt) / GREETING_FADE_OUT_FRAMES);
            setAlpha(1 - double(fadeCnt) / BANNER_FADE_OUT_FRAMES);
            if (fadeCnt >= BANNER_FADE_OUT_FRAMES) endStep();
            break;
        default: break;
    }
}

void NewYearDirectionPop::endStep() {
    animStat = ANIM_END;
    visible = false;
    setAlpha(1);
    if (txt_msg) txt_msg->setAlpha(1);
    parentAnimEnd = 1;
}

std::string NewYearDirectionPop::greetingText() const { return fieldText(txt_msg); }
std::string NewYearDirectionPop::eraText() const { return fieldText(txt_eraName); }
std::string NewYearDirectionPop::yearText() const { return fieldText(txt_eraChristian); }

void NewYearDirectionPop::remove() {
    setFieldText(txt_eraName, "");
    setFieldText(txt_eraChristian, "");
    setFieldText(txt_msg, "");
    randMsgArr.clear();
    if (tagAnimHelper) tagAnimHelper->remove();
    tagAnimHelper.reset();
    mc_tag.reset();
    txt_eraName.reset();
    txt_eraChristian.reset();
    txt_msg.reset();
    auto m = Main::getInstance();
    // The listener registered in construct is taken off before the clip leaves the display;
    // without a disposer the parent drops the clip directly.
    if (m && m->myClickManager) m->myClickManager->removeEventListenerAll(shared_from_this(), true);
    if (m && m->mcInBmpDisposer)
        m->mcInBmpDisposer->deleteDisplayObject(shared_from_this());
    else if (auto p = parent())
        p->removeChild(this);
}

}  // namespace game
