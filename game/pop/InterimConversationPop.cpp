#include "pop/InterimConversationPop.h"

#include "Main.h"
#include "Tables.h"
#include "lib/SaveDataManager.h"
#include "lib/SoundMaster.h"
#include "rt/graphics.h"
#include "rt/library.h"

namespace game {

void InterimConversationPop::registerClass() { rt::Library::instance().registerClass<InterimConversationPop>(LINKAGE); }

void InterimConversationPop::construct() {
    cover_ = std::make_shared<rt::Shape>();
    cover_->graphics().beginFill(0x1d140e, 0.82);
    cover_->graphics().drawRect(-400, -200, 1440, 1520);
    cover_->graphics().endFill();
    addChild(cover_);
    title_ = std::make_shared<rt::TextField>();
    title_->setBoxSize(640, 80);
    title_->y = 520;
    rt::TextFormat f;
    f.font = "maru";
    f.size = 40;
    f.color = 0xf6e7cf;
    f.align = rt::TextAlign::Center;
    title_->setDefaultTextFormat(f);
    title_->mouseEnabled = false;
    addChild(title_);
}

void InterimConversationPop::loadScenario(const std::string& tag) {
    tag_ = tag;
    auto m = Main::getInstance();
    // The chapter counts as watched from its load, not from its end, so closing it early does not
    // undo the record.
    if (m && m->saveDataManager) m->saveDataManager->scenarioWatched(tag);
    // The year is looked for anywhere in the tag, and a match fades the music out over 2000 ms.
    if (tag.find(std::to_string(Tables::LAST_YEAR)) != std::string::npos && m && m->soundMaster)
        m->soundMaster->stopFadeBGM(2000);
}

void InterimConversationPop::popOpen(std::function<void()> endCallBack) {
    if (_stat > 0) return;
    endCallBackFunction = std::move(endCallBack);
    openDisp();
    if (title_) title_->setText("物語 " + tag_);
    state_ = FADE_IN;
    cnt_ = 0;
    // With _opFlg set the popup starts fully opaque and goes straight to the hold.
    setAlpha(_opFlg > 0 ? 1 : 0);
    if (_opFlg > 0) state_ = HOLD;
}

void InterimConversationPop::play_loop() {
    auto m = Main::getInstance();
    const int fps = m ? m->fps : 24;
    switch (state_) {
        case FADE_IN:
            setAlpha(double(++cnt_) / FADE_STEPS);
            if (cnt_ >= FADE_STEPS) {
                state_ = HOLD;
                cnt_ = 0;
            }
            break;
        case HOLD:
            // At 24 frames per second the hold lasts 24 * 1 = 24 calls.
            if (++cnt_ >= fps * HOLD_SECONDS) {
                // The chapter's text and closing picture are over.
                if (_replayFlg == 0) notifyParentStoryEnd = 1;
                state_ = FADE_OUT;
                cnt_ = 0;
                if (m && m->soundMaster && m->saveDataManager)
                    m->soundMaster->playFadeBGM("BGM_MAIN" + std::to_string(m->saveDataManager->musicNo()), 1000);
            }
            break;
        case FADE_OUT:
            setAlpha(1.0 - double(++cnt_) / FADE_STEPS);
            if (cnt_ >= FADE_STEPS) {
                state_ = IDLE;
                cnt_ = 0;
                const bool replay = _replayFlg > 0;
                frameEnd();
                if (!replay) notifyParentStoryCloseEnd = 1;
                _opFlg = 0;
                _replayFlg = 0;
                // The callback is moved out and the member cleared before the call, so a callback
                // that opens this popup again can store a new one without it being wiped here.
                auto cb = std::move(endCallBackFunction);
                endCallBackFunction = nullptr;
                if (cb) cb();
            }
            break;
        default: break;
    }
}

void InterimConversationPop::remove() {
    endCallBackFunction = nullptr;
    cover_.reset();
    title_.reset();
    BasePop::remove();
}

}  // namespace game
